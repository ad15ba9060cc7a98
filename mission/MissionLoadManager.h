#pragma once
// The lobby's mission selection and its load, and the mission table the lobby's checks read.
#include <cstdint>
#include <optional>
#include <string>

#include "core/GameDefine.h"
#include "core/data/DataMission.h"
#include "engine/object/Component.h"

class MissionLoadManager : public engine::Component {
public:
    GameDefine::MissionType currentMissionType = GameDefine::MissionType::None;
    GameDefine::MissionType prevMissionType = GameDefine::MissionType::None;
    int32_t currentLevel = 0;
    int32_t maxLevel = 35;
    int32_t currentChapter = 0;
    int32_t maxChapter = 3;

    // Restores the selection from the device settings.
    void Init();
    void SetMaxCount();
    // Loads the selected stage's scene; false (nothing loaded) when CanLoad refuses it.
    bool Load();
    // Whether the selected stage's scene can be read; when not, the player stays in the lobby with the
    // notice "UI_PopUp_StageUnavailable" and the event `stage_unavailable` is written.
    bool CanLoad() const;
    void SetMission(int chapter, GameDefine::MissionType missionType, int level);

    // "Mission_{chapter:00}_{type}_{level:000}"; the repeatable modes (and every other type) use "000".
    static std::string SceneName(int chapter, GameDefine::MissionType missionType, int level);
    static std::string CountTo00(int count);
    static std::string CountTo000(int count);
};

class MissionNeedPowerCheckManager : public engine::Component {
public:
    std::optional<DataMission> dataMission;

    // The balance entry "Chapter{0}_Mode{1}"; `missionNum` is not read (the table covers every stage).
    std::optional<DataMission> GetNeedPowerMission(int chapterNum, int missionType, int missionNum = 0);
    void Test_LoadMission();
};
