// The mission screens' shipped scripts, played by the runner one after the other on the data folder the
// built-in first run leaves: the supplies diamonds, profile, shop and settings, a stage started from its
// warning, paused, continued, retried and ended, the quit dialog cancelled; a Wanted target's card, its
// escape and the skip; a Special stage's clear and its path back to the lobby.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/RunKestrane.h"

namespace {

bool Shown(const RunResult& run, const std::string& screen) {
    const auto names = Names(run, "screen_shown");
    return std::find(names.begin(), names.end(), screen) != names.end();
}

std::vector<std::string> Amounts(const RunResult& run, const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& c : Of(run, "currency"))
        if (c["kind"] == kind) out.push_back(c["amount"]);
    return out;
}

TEST(MissionScreensScripts, TheScreensOfALobbyAMissionAWantedCardAndASpecialPath) {
    const auto dir = TempDir("mission-screens");
    const std::string data = " --data-dir '" + (dir / "data").string() + "'";
    auto script = [](const char* name) {
        return " --script '" + std::string(KESTRANE_BUILD_DIR) + "/data/scripts/" + name + "'";
    };
    // The first run takes the supplies introduction and its diamonds, as a new player does.
    RunResult first = RunKestrane(data, dir);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto supplies = Of(first, "supplies");
    ASSERT_GE(supplies.size(), 2u);
    EXPECT_EQ(supplies[0]["getEventNum"], 0);
    EXPECT_TRUE(supplies[0]["isGet"].get<bool>());
    EXPECT_EQ(supplies[1]["getEventNum"], 1);
    EXPECT_EQ(supplies[1]["ticks"], Of(first, "notice_saved").at(0)["showTime"]);
    const auto diamonds = Amounts(first, "Diamond");
    ASSERT_FALSE(diamonds.empty());

    RunResult lobby = RunKestrane(data + script("mission_screens.json"), dir);
    ASSERT_EQ(lobby.exitCode, 0) << lobby.output;
    const auto setting = Of(lobby, "setting");
    ASSERT_EQ(setting.size(), 1u);
    EXPECT_EQ(setting[0]["name"], "IsMusic");
    EXPECT_EQ(setting[0]["value"], false);
    for (const char* s : {"UI_UserInfoMenu", "UI_ShopMenu_1", "UI_SettingMenu", "UI_PopUp_MissionWarning_Armory",
                          "UI_MissionPauseMenu", "UI_PopUp_GameEnd"})
        EXPECT_TRUE(Shown(lobby, s)) << s;
    const auto scenes = Names(lobby, "scene_loaded");
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "Mission_00_Normal_003"), 2);
    EXPECT_FALSE(Of(lobby, "time_scale").empty());

    RunResult wanted = RunKestrane(data + " --mission Mission_00_Wanted_000" + script("wanted_card.json"), dir);
    ASSERT_EQ(wanted.exitCode, 0) << wanted.output;
    EXPECT_TRUE(Shown(wanted, "UI_MissionTargetReport"));
    const auto results = Of(wanted, "mission_result");
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results[0]["reason"], 2);
    std::vector<std::string> states;
    for (const auto& p : Of(wanted, "mode_progress")) states.push_back(p["state"]);
    EXPECT_NE(std::find(states.begin(), states.end(), "Fail"), states.end());
    const auto coins = Amounts(wanted, "Coin");
    ASSERT_FALSE(coins.empty());

    RunResult special = RunKestrane(data + " --mission Mission_00_Special_000" + script("special_path.json"), dir);
    ASSERT_EQ(special.exitCode, 0) << special.output;
    EXPECT_TRUE(Shown(special, "UI_SpecialMission"));
    ASSERT_EQ(Of(special, "special_path").size(), 1u);
    EXPECT_EQ(Of(special, "special_path")[0]["cleared"], 0);
    const auto loaded = Names(special, "scene_loaded");
    EXPECT_EQ(loaded.back(), "04_MainMenu");
    fs::remove_all(dir);
}

}  // namespace
