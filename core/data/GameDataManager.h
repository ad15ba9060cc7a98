#pragma once
// The device-settings store: what belongs to this device, never uploaded. Plain keys in "cpuofzjACp.es"
// (last lobby selections, options, the progress store's change list, first-time-flow marks) and the three
// sound and view options in the device preference store.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/GameDefine.h"
#include "core/data/StoreFile.h"
#include "engine/object/Component.h"
#include "engine/storage/PreferenceStore.h"

class GameDataManager : public engine::Component {
public:
    static constexpr const char* kSavePath = "cpuofzjACp.es";

    GameDataManager();

    const std::string& savePath() const { return store_.savePath; }

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    std::optional<std::string> GetData(const std::string& key);
    int32_t GetData(const std::string& key, int32_t intDefault);
    std::string GetData(const std::string& key, const std::string& stringDefault);
    void SetData(const std::string& key, const std::string& data);
    void SetData(const std::string& key, int32_t data);
    void Commit();

    int32_t GetLastSelectChapter();
    void SetLastSelectChapter(int32_t num);
    GameDefine::MissionType GetLastSelectMissionType(int32_t chapterNum);
    void SetLastSelectMissionType(int32_t chapterNum, GameDefine::MissionType missionType);
    int32_t GetLastSelectLevel(int32_t chapterNum, GameDefine::MissionType missionType);
    void SetLastSelectLevel(int32_t chapterNum, GameDefine::MissionType missionType, int32_t levelNum);
    int32_t GetGraphicLevel();
    void SetGraphicLevel(int32_t level);
    int32_t GetGameControlType();
    void SetGameControlType(int32_t type);
    int32_t GetAimMoveType();
    void SetAimMoveType(int32_t type);

    bool GetIsMusic();
    void SetIsMusic(bool isOK);
    bool GetIsSoundEffect();
    void SetIsSoundEffect(bool isOK);
    bool GetIsYAxisInvert();
    void SetIsYAxisInvert(bool isOK);

    // Wipes the device: every preference, the content download cache and every save file of the game.
    void ResetDatas();

    // The device preference store of this device's data folder, shared by every service of the core
    // object (one instance, so no service overwrites another's keys). Opened on first use.
    engine::PreferenceStore& Preferences();

    StoreFile& Store() { return store_; }

private:
    StoreFile store_;
    std::unique_ptr<engine::PreferenceStore> prefs_;
    std::string prefsFolder_;
};
