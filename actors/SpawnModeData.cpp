/*
 * Decides which balance row the spawning waves use. SetData comes first: it keeps the mission and
 * turns the level in the mode progress into spawnKey. SetSpawnData then reads the rows under that
 * key and draws one through ModeProgressDraw. The state is static and the draws have a random
 * source of their own; a reset hook puts both back to their start.
 */
#include "actors/SpawnModeData.h"

#include "actors/ModeProgressDraw.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"
#include "engine/time/FrameHooks.h"
#include "mission/Mission_X.h"
#include "screens/MissionScreens.h"

std::string SpawnModeData::spawnKey;
bool SpawnModeData::test = false;
float SpawnModeData::TickDelayTime = 0;
float SpawnModeData::TickTargetCount = 0;
std::optional<DataMission> SpawnModeData::dataMission;

namespace {
// A local static is built on first use, so it does not depend on the order in which the file's
// other statics are set up.
engine::Random& Draws() {
    static engine::Random random(engine::LaunchSeed(0x5A17D47Aull));
    return random;
}
// A fresh world (a test's reset) is a fresh process for this state.
[[maybe_unused]] const int kResetHook = engine::FrameHooks::AddReset([] {
    SpawnModeData::spawnKey.clear();
    SpawnModeData::test = false;
    SpawnModeData::TickDelayTime = 0;
    SpawnModeData::TickTargetCount = 0;
    SpawnModeData::dataMission.reset();
    // Seeded with the plain constant, not through LaunchSeed, so the draws after each reset repeat
    // the same sequence.
    Draws().Seed(0x5A17D47Aull);
});
}  // namespace

void SpawnModeData::SetData(const DataMission& mission) {
    dataMission = mission;
    const DataModeProgress record = ModeProgressDraw::Read();
    // The sign is tested before the cast: a level of -1 would turn into a huge index.
    const std::string* key =
        record.MissionDataIndex >= 0 ? DataMission::At(mission.SpawnKey, static_cast<size_t>(record.MissionDataIndex)) : nullptr;
    spawnKey = key ? *key : "";
    if (!key)
        engine::Log::Warn("SpawnModeData: the mission table has no spawn key at level " +
                          std::to_string(record.MissionDataIndex) + "; its waves spawn nothing");
    Mission_X* m = Mission_X::Instance();
    if (UI_MissionInfoMenu* briefing = m ? m->ui_MissionInfoMenu.Get() : nullptr) briefing->SetView_MissionData(mission);
}

std::vector<SpawnModeData::Data_Spawn> SpawnModeData::Rows(const std::string& key) {
    MainCore* core = MainCore::Instance();
    BalanceDataManager_v2* balance = core ? core->balanceDataManager_v2 : nullptr;
    auto text = balance && !key.empty() ? balance->GetData(key) : std::nullopt;
    std::vector<Data_Spawn> rows;
    std::string error;
    // A failed read returns a new empty list, so rows filled in before the error do not get out.
    if (!text || !engine::json::Read(*text, rows, &error)) {
        engine::Log::Warn("SpawnModeData: no spawn rows under '" + key + "'" + (error.empty() ? "" : ": " + error));
        return {};
    }
    return rows;
}

std::optional<SpawnModeData::Data_Spawn> SpawnModeData::SetSpawnData() {
    const std::vector<Data_Spawn> rows = Rows(spawnKey);
    // The draw gives an index, not a row; a negative one means there is nothing to spawn by.
    const int i = ModeProgressDraw::Draw(static_cast<int>(rows.size()), GameDefine::DataModeProgressIndexType::SpawnDataIndex,
                                         Draws(), "spawn rows");
    if (i < 0) return std::nullopt;
    return rows[static_cast<size_t>(i)];
}

void SpawnModeData::testSetter(bool isTest, float tickDelay, float tickCount) {
    test = isTest;
    TickDelayTime = tickDelay;
    TickTargetCount = tickCount;
}
