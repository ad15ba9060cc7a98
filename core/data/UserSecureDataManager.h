#pragma once
// The player's progress store: text values under store keys in "arbszPsOCg.es" (file key "USD_" + key),
// a cache of texts, and the list of keys changed since the last upload.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/GameDefine.h"
#include "core/data/StoreFile.h"
#include "net/DefineType.h"
#include "engine/object/Component.h"

class UserSecureDataManager : public engine::Component {
public:
    static constexpr const char* kSavePath = "arbszPsOCg.es";
    static constexpr const char* kKeyPrefix = "USD_";
    static constexpr const char* kUpdateKeyListKey = "updateKeyList";

    UserSecureDataManager();

    const std::string& savePath() const { return store_.savePath; }
    // Every store key written since the last upload, once each, in the order of first write; not present
    // until loaded.
    std::optional<std::vector<std::string>> updateKeyList;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    std::optional<std::string> GetData(const std::string& key);
    int64_t GetData(const std::string& key, int64_t longDefault);
    void SetData(const std::string& key, const std::string& data);
    void SetData(const std::string& key, int64_t data);

    void AddUpdateKeyList(const std::string& key);
    void ClearUpdateKeyList();
    // Loads the change list from the device-settings store when it is not loaded.
    void Init();
    // Writes the save file to the disk.
    void Commit();
    // Deletes all progress (file and cache); the change list stays.
    void ResetAllData();
    // Uploads the changed keys (one user-data request) and empties the change list at once.
    void CommitToServer();
    void Test_CommitToServer();

    // The reply to an upload: SessionFail shows the duplicate-login screen, Success commits every store.
    void OnUserDataReply(DefineType::ResponseCode rCode, const std::string& rDataStr);

    // Stage progress readers: the highest cleared stage of a type in a chapter, and the highest fully
    // cleared chapter of a type; -1 when none.
    int32_t GetUserMaxStage(GameDefine::MissionType type, int chapter);
    int32_t GetMaxClearChapter(GameDefine::MissionType type);

    StoreFile& Store() { return store_; }

private:
    StoreFile store_;
};
