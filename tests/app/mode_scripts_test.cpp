// The repeatable modes' shipped scripts played by the runner: inmates stream out and leave, multi-kill
// targets shoot the player, a Wanted target walks off and is replayed with the same spots, and a glider shot
// down over the crowd falls and leaves its wreck where it strikes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/app/RunKestrane.h"

namespace {

// ---- the chapter 1 mode stages: the same mode content as chapter 0's, from the same templates ----

TEST(ModeScripts, TheSecondChaptersWantedStageShowsItsCardPhotographsAndLetsTheTargetWalkOff) {
    const auto dir = TempDir("wanted-chapter1");
    RunResult run = PlayStage("Mission_01_Wanted_000", "wanted_chapter1.json", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto shown = Names(run, "screen_shown");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "UI_MissionTargetReport"), shown.end());
    EXPECT_EQ(Of(run, "capture").size(), 1u);
    EXPECT_FALSE(Of(run, "spots").empty());
    EXPECT_EQ(Of(run, "target_run_away").size(), 1u);
    EXPECT_EQ(run.output.find("no randomiser"), std::string::npos) << run.output;
    fs::remove_all(dir);
}

TEST(ModeScripts, TheSecondChaptersWaveStagesSpawnFromTheirRowsAndAskForNoBoss) {
    struct Case {
        const char* stage;
        const char* script;
    };
    for (const Case& c : {Case{"Mission_01_PrisonEscape_000", "prison_escape_chapter1.json"},
                          Case{"Mission_01_MultiKill_000", "multikill_chapter1.json"}}) {
        SCOPED_TRACE(c.stage);
        const auto dir = TempDir(std::string("waves-") + c.stage);
        RunResult run = PlayStage(c.stage, c.script, dir);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_FALSE(Of(run, "spawn").empty());
        const auto spots = Of(run, "spots");
        ASSERT_EQ(spots.size(), 1u);
        EXPECT_EQ(spots[0]["target"], -1);
        // The start flow triggers nothing on a boss the stage lacks.
        EXPECT_EQ(run.output.find("StartEscape"), std::string::npos) << run.output;
        fs::remove_all(dir);
    }
}

TEST(ModeScripts, InmatesSpawnInTicksAndEachLeavesAtItsPathsEnd) {
    const auto dir = TempDir("prison-escape-waves");
    RunResult run = PlayStage("Mission_00_PrisonEscape_000", "prison_escape.json", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto spawns = Of(run, "spawn");
    ASSERT_FALSE(spawns.empty());
    std::set<int> ticks;
    for (const auto& s : spawns) ticks.insert(s["tick"].get<int>());
    EXPECT_GT(ticks.size(), 1u);
    EXPECT_EQ(Of(run, "despawn").size(), spawns.size());
    size_t runs = 0;
    for (const auto& m : Of(run, "actor_move")) runs += m["move"] == "run_away";
    EXPECT_EQ(runs, spawns.size());
    const auto waves = Of(run, "wave");
    ASSERT_FALSE(waves.empty());
    EXPECT_EQ(waves[0]["index"], 0);
    EXPECT_EQ(waves[0]["state"], "InProgress");
    fs::remove_all(dir);
}

TEST(ModeScripts, MultiKillTargetsAtTheirSpotsShootThePlayerAndTheMissionFails) {
    const auto dir = TempDir("multikill-shot-back");
    RunResult run = PlayStage("Mission_00_MultiKill_000", "multikill_shot_back.json", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(Of(run, "spawn").empty());
    const auto results = Of(run, "mission_result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["state"], "Fail");
    EXPECT_EQ(results[0]["reason"], 1);
    fs::remove_all(dir);
}

TEST(ModeScripts, TheWantedTargetWalksOffAndTheReplayKeepsItsSpots) {
    const auto dir = TempDir("wanted-escape");
    RunResult run = PlayStage("Mission_00_Wanted_000", "wanted_escape.json", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Of(run, "target_run_away").size(), 1u);
    const auto results = Of(run, "mission_result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["reason"], 2);
    // The layout the first play ended on (the card's draw, then the rig's) is the replay's, every draw of it.
    const auto starts = Of(run, "mission_start");
    ASSERT_FALSE(starts.empty());
    nlohmann::json played;
    std::vector<nlohmann::json> replayed;
    for (const auto& s : Of(run, "spots")) {
        if (s["frame"] < starts[0]["frame"]) played = s;
        if (s["frame"] > results[0]["frame"]) replayed.push_back(s);
    }
    ASSERT_FALSE(played.is_null());
    ASSERT_FALSE(replayed.empty());
    for (const auto& s : replayed) {
        EXPECT_EQ(s["player"], played["player"]);
        EXPECT_EQ(s["target"], played["target"]);
    }
    fs::remove_all(dir);
}

TEST(ModeScripts, AShotDownGliderFallsAndLeavesItsWreckWhereItStrikes) {
    const auto dir = TempDir("glider-crash");
    RunResult run = PlayStage("Mission_01_MultiKill_000", "glider_crash.json", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json dead;
    for (const auto& d : Of(run, "actor_dead"))
        if (d["actor"] == "HangGlider_01") dead = d;
    ASSERT_FALSE(dead.is_null());
    // It flies on without a contact until it is shot; then one contact, with the ground, a fall later.
    const auto contacts = Of(run, "contact");
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0]["object"], "HangGlider_01");
    EXPECT_EQ(contacts[0]["other"], "Ground");
    EXPECT_EQ(contacts[0]["created"], "GliderWreck");
    EXPECT_GT(contacts[0]["time"].get<double>(), dead["time"].get<double>() + 1.0);
    fs::remove_all(dir);
}

}  // namespace

// The chapter's scripted scenes played by the runner: a hostage shot when time runs out, a building
// blown up by a bomber, and a rooftop sniper who kills the player unless he is shot first.
namespace {

int EndFlowEvents(const RunResult& run, const std::string& name) {
    int n = 0;
    for (const auto& e : Of(run, "graph_event")) n += e["object"] == "MissionFlow_End" && e["name"] == name;
    return n;
}

RunResult PlayScene(const std::string& mission, const std::string& script, const fs::path& dir) {
    RunResult run = PlayStage(mission, script, dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const auto results = Of(run, "mission_result");
    EXPECT_EQ(results.size(), 1u);
    return run;
}

TEST(StageScenesScripts, EachThreatLeftAloneEndsTheMissionByItsOwnEvent) {
    struct Row { const char* mission; const char* script; const char* endEvent; };
    const Row rows[] = {
        {"Mission_00_Normal_003", "hostage.json", "OnGameOverTimer_KillCitizen"},
        {"Mission_00_Normal_004", "bomb.json", "OnKillCitizen"},
        {"Mission_00_Normal_005", "sniper_shoots.json", "OnPlayerDead"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.script);
        const auto dir = TempDir(std::string("stage-scene-") + row.script);
        RunResult run = PlayScene(row.mission, row.script, dir);
        ASSERT_FALSE(Of(run, "mission_result").empty());
        EXPECT_EQ(Of(run, "mission_result")[0]["state"], "Fail");
        EXPECT_GE(EndFlowEvents(run, row.endEvent), 1);
        for (const char* other : {"OnGameOverTimer_KillCitizen", "OnKillCitizen", "OnPlayerDead"}) {
            if (std::string(other) != row.endEvent) {
                EXPECT_EQ(EndFlowEvents(run, other), 0) << other;
            }
        }
        fs::remove_all(dir);
    }
}

TEST(StageScenesScripts, TheSnipersWarningRisesBeforeHisShot) {
    const auto dir = TempDir("stage-scene-sniper-warning");
    RunResult run = PlayScene("Mission_00_Normal_005", "sniper_shoots.json", dir);
    std::vector<std::string> levels;
    for (const auto& n : Of(run, "danger_notice")) levels.push_back(n["level"]);
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(levels[0], "Level_1");
    EXPECT_EQ(levels[1], "Level_2");
    fs::remove_all(dir);
}

TEST(StageScenesScripts, TheSniperShotFirstLeavesTheTargetToWinOn) {
    const auto dir = TempDir("stage-scene-sniper-find");
    RunResult run = PlayScene("Mission_00_Normal_005", "sniper_find.json", dir);
    ASSERT_FALSE(Of(run, "mission_result").empty());
    EXPECT_EQ(Of(run, "mission_result")[0]["state"], "Success");
    std::set<std::string> dead;
    for (const auto& d : Of(run, "actor_dead")) dead.insert(d["actor"]);
    EXPECT_EQ(dead, (std::set<std::string>{"Sniper_01", "Target_Boss"}));
    EXPECT_EQ(EndFlowEvents(run, "OnPlayerDead"), 0);
    fs::remove_all(dir);
}

}  // namespace
