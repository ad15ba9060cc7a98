// The mission selection script played by the runner on the folder a built-in first run leaves: the first
// rifle, the covered chapter 1 and back, the fourth stage started from the screen and cleared, then the
// Wanted tab that clear opened and its mission to the briefing; the device settings keep the last choices.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/RunKestrane.h"

namespace {

TEST(MissionSelectScript, PicksTheRifleStartsStageFourAndThenTheOpenedWantedMission) {
    const auto dir = TempDir("mission-select");
    const std::string data = " --data-dir '" + (dir / "data").string() + "'";
    ASSERT_EQ(RunKestrane(data, dir).exitCode, 0);
    RunResult run = RunKestrane("--script '" + std::string(KESTRANE_BUILD_DIR) + "/data/scripts/mission_select.json'" + data, dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto rifle = Of(run, "first_rifle");
    ASSERT_EQ(rifle.size(), 1u);
    EXPECT_EQ(rifle[0]["weaponKey"], "Key_SniperRifle_T0-6");

    // Chapter 0, covered chapter 1, chapter 0 again, then Wanted.
    std::vector<std::pair<int, bool>> chapters;
    for (const auto& s : Of(run, "mission_selection"))
        if (chapters.empty() || chapters.back() != std::make_pair(s["chapter"].get<int>(), s["open"].get<bool>()))
            chapters.emplace_back(s["chapter"].get<int>(), s["open"].get<bool>());
    EXPECT_EQ(chapters, (std::vector<std::pair<int, bool>>{{0, true}, {1, false}, {0, true}}));
    const auto last = Of(run, "mission_selection").back();
    EXPECT_EQ(last["missionType"], "Wanted");

    // The stage was judged before the start, with every requirement met by the chosen rifle.
    bool judged = false;
    for (const auto& r : Of(run, "requirements"))
        if (r["level"] == 3 && r["missionType"] == "Normal") {
            judged = true;
            for (const auto& v : r["verdicts"]) EXPECT_EQ(v.get<std::string>().find("_No"), std::string::npos) << v;
        }
    EXPECT_TRUE(judged);
    std::vector<std::string> missions;
    for (const auto& s : Names(run, "scene_loaded"))
        if (s.rfind("Mission_", 0) == 0) missions.push_back(s);
    EXPECT_EQ(missions, (std::vector<std::string>{"Mission_00_Normal_003", "Mission_00_Wanted_000"}));
    const auto results = Of(run, "mission_result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["state"], "Success");
    const auto modes = Of(run, "mode_progress");
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes[0]["missionType"], "Wanted");
    EXPECT_EQ(modes[0]["count"], 1);
    EXPECT_FALSE(Of(run, "energy").empty());

    std::ifstream file(dir / "data" / "cpuofzjACp.es");
    const nlohmann::json settings = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(settings.is_object());
    EXPECT_EQ(settings.value("LastSelectChapter", ""), "0");
    EXPECT_EQ(settings.value("LastSelectMissionType_0", ""), "3");
    EXPECT_EQ(settings.value("LastSelectLevel_0_Wanted", ""), "0");
    fs::remove_all(dir);
}

}  // namespace
