// The progress store's statistics, achievement marks, mode progress records, seen guides, saved notices and
// the supplies event record.
#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/GameUtils.h"
#include "core/data/RecordJson.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/data/Json.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"

using GameDefine::MissionType;

namespace {

// A statistic that was never written reads as 0, and a stored value beyond 32 bits is pinned to
// the nearest limit.
int32_t ReadCount(UserSecureDataManager& s, const std::string& key) {
    return static_cast<int32_t>(std::clamp<int64_t>(s.GetData(key, int64_t{0}),
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A repeatable mode and a record's state as the mission menu names them.
std::string ModeName(MissionType type) {
    // These texts go only into the readable event line. Storage keys use GameDefine::ToString, so
    // rewording a name here does not touch saved data.
    switch (type) {
        case MissionType::PrisonEscape: return "Prison escape";
        case MissionType::MultiKill: return "Multi-kill";
        default: return GameDefine::ToString(type);
    }
}
std::string StateName(GameDefine::GamePlayState state) {
    using S = GameDefine::GamePlayState;
    switch (state) {
        case S::Ready: return "ready";
        case S::Play: return "playing";
        case S::Fail: return "failed";
        case S::Success: return "cleared";
        default: return "not started";
    }
}

// Counts only grow by what a clear adds; the sum is pinned at the 32-bit range instead of wrapping negative.
void AddCount(UserSecureDataManager& s, const std::string& key, int32_t count) {
    // Adding with 64 bits leaves room for the overflow to be seen: 2147483647 plus 1 is 2147483648
    // here, which the clamp brings back to 2147483647.
    const int64_t sum = static_cast<int64_t>(ReadCount(s, key)) + count;
    s.SetData(key, std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

bool IsTrue(UserSecureDataManager& s, const std::string& key) {
    // A missing key is an empty optional and never equals the text, so it reads as false, as does
    // any stored text other than exactly true.
    return s.GetData(key) == std::optional<std::string>("true");
}
void SetTrue(UserSecureDataManager& s, const std::string& key) { s.SetData(key, std::string("true")); }

std::string ModeKey(int chapter, MissionType type) {
    // The chapter goes into the key as passed, counted from 0, whereas the readable event line
    // shows it plus one: the record of chapter 2 is printed as chapter 3.
    return "ModeProgressData_" + std::to_string(chapter) + "_" + GameDefine::ToString(type);
}

}  // namespace

// Statistics

int32_t UserSecureDataManager::GetKillEnemyCount(GameDefine::KillType killType) {
    return ReadCount(*this, "KillEnemyCount_" + GameDefine::ToString(killType));
}
// Adds `count` to the stored total despite its name: with 10 stored, passing 3 leaves 13. Passing
// a new total would count the earlier kills twice. SetAccuracyRate and SetMissionClearCount work
// the same way.
void UserSecureDataManager::SetKillEnemyCount(GameDefine::KillType killType, int32_t count) {
    AddCount(*this, "KillEnemyCount_" + GameDefine::ToString(killType), count);
}
int32_t UserSecureDataManager::GetAccuracyRate(GameDefine::AccuracyType accuracyType) {
    // What comes back is a plain count for one accuracy type; a rate has to be worked out by the
    // caller from several of them.
    return ReadCount(*this, "AccuracyRateCount_" + GameDefine::ToString(accuracyType));
}
void UserSecureDataManager::SetAccuracyRate(GameDefine::AccuracyType accuracyType, int32_t count) {
    AddCount(*this, "AccuracyRateCount_" + GameDefine::ToString(accuracyType), count);
}
int32_t UserSecureDataManager::GetMissionClearCount(MissionType missionType) {
    return ReadCount(*this, "MissionClearCount_" + GameDefine::ToString(missionType));
}
void UserSecureDataManager::SetMissionClearCount(MissionType missionType, int32_t count) {
    AddCount(*this, "MissionClearCount_" + GameDefine::ToString(missionType), count);
}

// Achievement marks

bool UserSecureDataManager::GetChapterAchievement(int chapter) {
    return IsTrue(*this, "ChapterAchievement_" + std::to_string(chapter));
}
// Marks are only ever set in this group, never cleared, so setting one again changes nothing.
void UserSecureDataManager::SetChapterAchievement(int chapter) {
    SetTrue(*this, "ChapterAchievement_" + std::to_string(chapter));
}
bool UserSecureDataManager::GetKillAchievement(GameDefine::KillType killType, int count) {
    // The count is part of the key, so each threshold is its own mark: setting the one for 100
    // kills does not set the one for 50.
    return IsTrue(*this, "KillAchievement_" + GameDefine::ToString(killType) + "_" + std::to_string(count));
}
void UserSecureDataManager::SetKillAchievement(GameDefine::KillType killType, int count) {
    SetTrue(*this, "KillAchievement_" + GameDefine::ToString(killType) + "_" + std::to_string(count));
}
bool UserSecureDataManager::GetBuyGunAchievement(GameDefine::GunType gunType, int count) {
    return IsTrue(*this, "BuyGunAchievement_" + GameDefine::ToString(gunType) + "_" + std::to_string(count));
}
void UserSecureDataManager::SetBuyGunAchievement(GameDefine::GunType gunType, int count) {
    SetTrue(*this, "BuyGunAchievement_" + GameDefine::ToString(gunType) + "_" + std::to_string(count));
}

// Mode progress

DataModeProgress UserSecureDataManager::GetModeProgressData(int chapter, MissionType missionType) {
    // This getter may write. A missing or unreadable record is replaced by a fresh one that is
    // saved before it is returned, so the next call finds it and an unreadable text is reported
    // once instead of on every read.
    if (auto text = GetData(ModeKey(chapter, missionType))) {
        if (auto record = DataModeProgress::Deserialize(*text)) return *record;
        engine::Log::Warn("mode progress " + ModeKey(chapter, missionType) +
                          " is unreadable; starting anew: " + *text);
    }
    // The arguments are positional and mostly plain integers, so the compiler would not notice two
    // of them swapped; check them against the constructor when a field is added.
    DataModeProgress fresh(0, 0, -1, -1, -1, 0, 0, GameDefine::GamePlayState::Ready, 0);
    SetModeProgressData(chapter, missionType, fresh);
    return fresh;
}

void UserSecureDataManager::SetModeProgressData(int chapter, MissionType missionType,
                                                const DataModeProgress& data) {
    // The whole record is replaced. To change one field, start from GetModeProgressData as the two
    // setters below do, or the other fields are lost.
    SetData(ModeKey(chapter, missionType), DataModeProgress::Serialize(data));
    // A briefing rewrites the record several times as it draws spots; the line is printed once it rests.
    const std::string key = "mode_progress " + std::to_string(chapter) + " " + GameDefine::ToString(missionType);
    // The key holds chapter and mission type, so rewrites of one record settle together and do not
    // hold back or replace the line of another.
    engine::EventLog::EmitSettled(key, "mode_progress",
                                  {{"chapter", chapter}, {"missionType", GameDefine::ToString(missionType)},
                                   {"state", GameDefine::ToString(data.GamePlayState)}, {"count", data.ModeCount},
                                   {"infoIndex", data.MissionInfoIndex}, {"dataIndex", data.MissionDataIndex}},
                                  ModeName(missionType) + " mission " + std::to_string(data.ModeCount) +
                                      " of chapter " + std::to_string(chapter + 1) + ": " +
                                      StateName(data.GamePlayState));
}

void UserSecureDataManager::SetIndexModeProgressData(int chapter, MissionType missionType,
                                                     GameDefine::DataModeProgressIndexType type,
                                                     int32_t index) {
    using T = GameDefine::DataModeProgressIndexType;
    // For a chapter and type with no record yet, this read creates the fresh one, so an index can
    // be set without preparing anything first.
    DataModeProgress data = GetModeProgressData(chapter, missionType);
    switch (type) {
        case T::SpawnDataIndex:
            data.SpawnDataIndex = index;
            break;
        case T::PlayerPositionIndex:
            data.PlayerPositionIndex = index;
            break;
        case T::TargetPositionIndex:
            data.TargetPositionIndex = index;
            break;
        // Any other index type leaves the record as read; it is still written back below.
        default:
            break;  // the drawn mission indices change only with a whole new record
    }
    SetModeProgressData(chapter, missionType, data);
}

void UserSecureDataManager::SetPlayStateModeProgressData(int chapter, MissionType missionType,
                                                         GameDefine::GamePlayState gamePlayState) {
    GameUtils::Log("DataModeProgress PlayState : " + GameDefine::ToString(gamePlayState));
    // Reading first keeps the indices and the count; only the state is replaced. No order of
    // states is enforced, so a record can go from any state to any other.
    DataModeProgress data = GetModeProgressData(chapter, missionType);
    data.GamePlayState = gamePlayState;
    SetModeProgressData(chapter, missionType, data);
}

// Guides, notices and the supplies event

std::vector<std::string> UserSecureDataManager::GetTutorialPopUp() {
    auto text = GetData("TutorialPopUp");
    if (!text) return {};
    // The list is moved out of the optional instead of copied. An unreadable value falls through
    // to the warning and counts as no guides seen.
    if (auto list = recordjson::TextList(recordjson::Parse(*text))) return std::move(*list);
    engine::Log::Warn("progress value TutorialPopUp is not a list of texts: " + *text);
    return {};
}

// Replaces the stored list. To mark one more guide as seen, pass the names from GetTutorialPopUp
// with the new one added.
void UserSecureDataManager::SetTutorialPopUp(const std::vector<std::string>& tutorialNames) {
    SetData("TutorialPopUp", nlohmann::json(tutorialNames).dump());
}

std::vector<UserSecureData_LocalNotification> UserSecureDataManager::GetLocalNotificationList() {
    std::vector<UserSecureData_LocalNotification> list;
    auto text = GetData("LocalNotificationList");
    if (!text) return list;
    std::string error;
    if (!engine::json::Read(*text, list, &error)) {
        engine::Log::Warn("progress value LocalNotificationList is unreadable (" + error + "): " + *text);
        // Returns a new empty list rather than `list`, so entries filled in before the read failed
        // cannot reach the caller.
        return {};
    }
    return list;
}

void UserSecureDataManager::SetLocalNotificationList(
    const std::vector<UserSecureData_LocalNotification>& itemList) {
    // An empty list is stored as such, which is how all saved notices are dropped; the getter then
    // returns no entries.
    SetData("LocalNotificationList", engine::json::Write(itemList));
}

UserSecureData_Supplies UserSecureDataManager::GetSuppliesEvent() {
    UserSecureData_Supplies data;
    auto text = GetData("SuppliesEvent");
    // Without a stored event the caller gets a default-constructed record, the same as for an
    // unreadable one, but with no warning logged.
    if (!text) return data;
    std::string error;
    if (!engine::json::Read(*text, data, &error)) {
        engine::Log::Warn("progress value SuppliesEvent is unreadable (" + error + "): " + *text);
        // A new record is built because `data` may hold some fields from the failed read, and a
        // mix of read and default fields would pass for a real event.
        return UserSecureData_Supplies{};
    }
    return data;
}

void UserSecureDataManager::SetSuppliesEvent(const UserSecureData_Supplies& data) {
    SetData("SuppliesEvent", engine::json::Write(data));
}
