/*
 * Converts the progress record to and from JSON and looks up the limits for its indices in the
 * balance table. The lookups reach the table through the core on every call and store no result
 * here. Each bound method reports -1 when the core, the table, the key or a usable value is
 * lacking, so callers must check for it before they draw.
 */
#include "core/data/DataModeProgress.h"


#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/DataMission.h"
#include "core/data/RecordJson.h"
#include "engine/data/Json.h"

// Passing a count of 4 stores 5, so callers hand over the previous record's count, not one already
// raised.
DataModeProgress::DataModeProgress(int32_t missionInfoIndex, int32_t missionDataIndex, int32_t spawnDataIndex,
                                   int32_t playerPositionIndex, int32_t targetPositionIndex,
                                   int32_t targetNameLocalizationIndex, int32_t targetLocationLocalizationIndex,
                                   GameDefine::GamePlayState gamePlayState, int32_t modeCount)
    : MissionInfoIndex(missionInfoIndex),
      MissionDataIndex(missionDataIndex),
      SpawnDataIndex(spawnDataIndex),
      PlayerPositionIndex(playerPositionIndex),
      TargetPositionIndex(targetPositionIndex),
      TargetNameLocalizationIndex(targetNameLocalizationIndex),
      TargetLocationLocalizationIndex(targetLocationLocalizationIndex),
      GamePlayState(gamePlayState),
      ModeCount(modeCount + 1) {}

std::string DataModeProgress::Serialize(const DataModeProgress& data) { return engine::json::Write(data); }

std::optional<DataModeProgress> DataModeProgress::Deserialize(std::string_view json) {
    GameUtils::Log("DataModeProgress json : " + std::string(json));
    DataModeProgress d;
    // The fields go into a fresh record, so a failed read hands out no partly filled one.
    if (!engine::json::Read(json, d)) return std::nullopt;
    return d;
}

bool DataModeProgress::CheckClear(const DataModeProgress& key) {
    // A failed stage counts as finished just like a won one; None, the default state, does not.
    return key.GamePlayState == GameDefine::GamePlayState::Fail ||
           key.GamePlayState == GameDefine::GamePlayState::Success;
}

namespace {

BalanceDataManager_v2* Balance() {
    MainCore* core = MainCore::Instance();
    return core ? core->balanceDataManager_v2 : nullptr;
}

// A balance value read as one JSON integer; -1 when absent or not an integer.
int32_t BalanceInt(const std::string& key) {
    BalanceDataManager_v2* balance = Balance();
    if (!balance) return -1;
    auto text = balance->GetData(key);
    if (!text) return -1;
    auto v = recordjson::Parse(*text);
    // Only a bare integer passes: 12 is accepted, while 12 in quotes or 12.0 gives -1.
    if (!v.is_number_integer()) return -1;
    return static_cast<int32_t>(v.get<int64_t>());
}

}  // namespace

int32_t DataModeProgress_Max::MissionInfoIndex_Max(int chapter, GameDefine::MissionType missionType) {
    BalanceDataManager_v2* balance = Balance();
    if (!balance) return -1;
    auto text = balance->GetData("ChapterModeRandomText");
    if (!text) return -1;
    auto rows = recordjson::Parse(*text);
    const int type = GameDefine::ToInt(missionType);
    // With two rows, chapter 1 is the last one accepted and 2 gives -1. Rows may differ in length,
    // so the type is checked against its own row below.
    if (!rows.is_array() || chapter < 0 || static_cast<size_t>(chapter) >= rows.size()) return -1;
    const auto& row = rows[static_cast<size_t>(chapter)];
    if (!row.is_array() || type < 0 || static_cast<size_t>(type) >= row.size() || !row[type].is_number_integer())
        return -1;
    return static_cast<int32_t>(row[type].get<int64_t>());
}

int32_t DataModeProgress_Max::MissionDataIndex_Max(int chapter, GameDefine::MissionType missionType) {
    BalanceDataManager_v2* balance = Balance();
    if (!balance) return -1;
    // Chapter 2 with mission type number 3 reads "Chapter2_Mode3"; the chapter number goes in as
    // given, with no shift.
    auto text = balance->GetData("Chapter" + std::to_string(chapter) + "_Mode" +
                                 std::to_string(GameDefine::ToInt(missionType)));
    if (!text) return -1;
    GameUtils::Log("DataModeProgress_Max jsonData : " + *text);
    std::optional<DataMission> mission;
    // Deserialize has to run first, because mission is empty until it succeeds. A UseEnergy list
    // with no entries yields 0, not -1.
    if (!DataMission::Deserialize(*text, mission) || !mission->UseEnergy) return -1;
    return static_cast<int32_t>(mission->UseEnergy->size());
}

int32_t DataModeProgress_Max::TargetNameLocalizationIndex_Max(int, GameDefine::MissionType) {
    // One bound serves all chapters and mission types, so both parameters are left unnamed.
    const int32_t v = BalanceInt("ChapterMode3_Random_TargetName");
    GameUtils::Log("TargetNameLocalizationIndex_Max : " + std::to_string(v));
    return v;
}

int32_t DataModeProgress_Max::TargetLocationLocalizationIndex_Max(int, GameDefine::MissionType) {
    const int32_t v = BalanceInt("ChapterMode3_Random_TargetLocation");
    GameUtils::Log("TargetLocationLocalizationIndex_Max : " + std::to_string(v));
    return v;
}

// Here -1 is a fixed answer and does not mean that a lookup failed.
int32_t DataModeProgress_Max::SpawnDataIndex_Max(int, GameDefine::MissionType) { return -1; }
int32_t DataModeProgress_Max::PlayerPositionIndex_Max(int, GameDefine::MissionType) { return -1; }
int32_t DataModeProgress_Max::TargetPositionIndex_Max(int, GameDefine::MissionType) { return -1; }
