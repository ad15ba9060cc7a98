// The shipped scripts of the shots and the rig's path, played by the runner as a player would: a shotgun's
// volleys on the first stage, one piercing bullet through two targets, a stage whose second wave walks the
// rig to another roof, and the multi-kill's gunmen shot one by one.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/RunKestrane.h"

namespace {

struct ScriptRow {
    const char* script;
    const char* args;
    const char* strategy;
    int shots;       // shot events
    int minRays;     // rays of the first shot, at least
    size_t pierced;  // actors the first shot passed through
    std::vector<bool> walks;  // player_move, in order
    size_t deaths;            // actor_dead
};

class ShotScripts : public ::testing::TestWithParam<ScriptRow> {};

TEST_P(ShotScripts, PlayToSuccess) {
    const ScriptRow& row = GetParam();
    const fs::path dir = TempDir(row.script);
    // The spread of a shotgun's pellets is drawn: a fixed seed lets every run meet the same hits.
    fs::create_directories(dir);
    std::ofstream(dir / "seed.json") << R"({"random.seed": "1"})";
    const RunResult run = RunKestrane(std::string(row.args) + " --script " KESTRANE_BUILD_DIR "/data/scripts/" +
                                          row.script + ".json --data-dir " + Quote(dir / "data") + " --settings " +
                                          Quote(dir / "seed.json"),
                                      dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto shots = Of(run, "shot");
    ASSERT_EQ(shots.size(), static_cast<size_t>(row.shots));
    EXPECT_EQ(shots[0].value("strategy", ""), row.strategy);
    EXPECT_GE(shots[0].value("rays", 0), row.minRays);
    EXPECT_EQ(shots[0]["pierced"].size(), row.pierced);
    std::vector<bool> walks;
    for (const auto& e : Of(run, "player_move")) walks.push_back(e.value("moving", false));
    EXPECT_EQ(walks, row.walks);
    EXPECT_EQ(Of(run, "actor_dead").size(), row.deaths);
    const auto results = Of(run, "mission_result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].value("state", ""), "Success");
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ShotScripts,
    ::testing::Values(
        ScriptRow{"shotgun_stage", "--grant weapon=Key_ShotGun_T0-0 --mission Mission_00_Normal_000", "Buckshot", 2, 2, 0,
                  {}, 1},
        // The stage asks for an attack of 145; the starter rifle would leave both standing.
        ScriptRow{"pierce_two", "--grant weapon=Key_SniperRifle_T1-1 --mission Mission_00_Normal_004", "Penetration", 1,
                  1, 2, {}, 2},
        // The first wave's target from the tower; the second wave walks the rig to the other roof.
        ScriptRow{"path_stage", "--mission Mission_00_Special_000", "Normal", 2, 1, 0, {true, false}, 2},
        // Five gunmen one by one, most of them on the run; the last one takes the final kill.
        ScriptRow{"multikill", "--mission Mission_00_MultiKill_000", "Normal", 5, 1, 0, {}, 5}),
    [](const auto& info) { return std::string(info.param.script); });

}  // namespace

namespace {
TEST(WeaponGrant, AWeaponTheTableLacksIsRefusedAndTheRunFails) {
    const fs::path dir = TempDir("grant-weapon");
    const RunResult run =
        RunKestrane("--grant weapon=Key_ShotGun_T9-9 --mission Mission_00_Normal_000 --seconds 2 --data-dir " +
                        Quote(dir / "data"),
                    dir);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("no weapon 'Key_ShotGun_T9-9' in the balance table"), std::string::npos) << run.output;
    fs::remove_all(dir);
}
}  // namespace
