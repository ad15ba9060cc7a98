#pragma once
// The saved progress of a repeatable mode in one chapter, and the bounds of its drawn indices.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/GameDefine.h"
#include "engine/data/Json.h"

class DataModeProgress {
public:
    int32_t MissionInfoIndex = 0;
    int32_t MissionDataIndex = 0;
    int32_t SpawnDataIndex = 0;
    int32_t PlayerPositionIndex = 0;
    int32_t TargetPositionIndex = 0;
    int32_t TargetNameLocalizationIndex = 0;
    int32_t TargetLocationLocalizationIndex = 0;
    GameDefine::GamePlayState GamePlayState = GameDefine::GamePlayState::None;
    int32_t ModeCount = 0;

    DataModeProgress() = default;
    // Every record made this way counts one more drawn stage: ModeCount is modeCount + 1.
    DataModeProgress(int32_t missionInfoIndex, int32_t missionDataIndex, int32_t spawnDataIndex,
                     int32_t playerPositionIndex, int32_t targetPositionIndex, int32_t targetNameLocalizationIndex,
                     int32_t targetLocationLocalizationIndex, GameDefine::GamePlayState gamePlayState,
                     int32_t modeCount);

    // The nine fields as members in declaration order, numbers as JSON integers.
    static std::string Serialize(const DataModeProgress& data);
    // nullopt when the text is not such an object; a missing member keeps its default.
    static std::optional<DataModeProgress> Deserialize(std::string_view json);
    // The last drawn stage has been played to its end.
    static bool CheckClear(const DataModeProgress& key);
};

ENGINE_JSON_FIELDS(DataModeProgress, MissionInfoIndex, MissionDataIndex, SpawnDataIndex, PlayerPositionIndex,
                   TargetPositionIndex, TargetNameLocalizationIndex, TargetLocationLocalizationIndex, GamePlayState,
                   ModeCount)

// Upper bounds (exclusive) of the mode progress draws, read from the balance table.
class DataModeProgress_Max {
public:
    // Entry [chapter][mission type number] of "ChapterModeRandomText"; -1 when it is not there.
    static int32_t MissionInfoIndex_Max(int chapter, GameDefine::MissionType missionType);
    // Number of levels (entries of UseEnergy) of "Chapter{0}_Mode{1}"; -1 when it is not there.
    static int32_t MissionDataIndex_Max(int chapter, GameDefine::MissionType missionType);
    static int32_t TargetNameLocalizationIndex_Max(int chapter, GameDefine::MissionType missionType);
    static int32_t TargetLocationLocalizationIndex_Max(int chapter, GameDefine::MissionType missionType);
    // No bound is kept for these: the mission chooses them.
    static int32_t SpawnDataIndex_Max(int chapter, GameDefine::MissionType missionType);
    static int32_t PlayerPositionIndex_Max(int chapter, GameDefine::MissionType missionType);
    static int32_t TargetPositionIndex_Max(int chapter, GameDefine::MissionType missionType);
};
