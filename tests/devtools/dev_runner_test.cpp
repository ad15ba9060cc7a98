// The runner's debug options panel: present with --dev, refused without it, logged in the events file.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/app/RunKestrane.h"

namespace {
// Writes a script that first waits for the start menu, which makes the caller's first step number
// 2 in the runner's messages. `steps` is one or more JSON objects joined by commas, without
// brackets. The temporary stream closes at the end of its statement, so the file is complete
// before its quoted path goes on a command line.
std::string Script(const fs::path& path, const std::string& steps) {
    std::ofstream(path) << R"({"steps":[{"expect_scene":"03_StartMenu","timeout":30},)" << steps << "]}";
    return Quote(path);
}
}  // namespace

TEST(DevRunner, ThePanelRunsActionsAndSetsPropertiesOnlyWithDev) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_dev_runner_");
    const std::string data = " --data-dir " + Quote(dir / "data");
    const std::string script =
        Script(dir / "dev.json", R"({"dev_action":"ShowMeTheMoney"},)"
                                 R"({"dev_property":"PrisonEscapeMode_TickDelayTime","value":1.5},)"
                                 R"({"dev_property":"PrisonEscapeMode_TickTargetCount","value":4})");
    RunResult run = RunKestrane("--dev --script " + script + data, dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The panel lists every action in its order, and both properties with their starting values.
    auto panel = Of(run, "dev_panel");
    // The panel is logged once per run, however many dev steps the script has.
    ASSERT_EQ(panel.size(), 1u);
    // Compares order as well as names, so an action added to the panel has to be added here at the
    // same place.
    EXPECT_EQ(panel[0]["actions"].get<std::vector<std::string>>(),
              (std::vector<std::string>{"ShowTutorial_UI_PopUp_Tutorial_CompletedMission10_Guide",
                                        "ShowTutorial_UI_PopUp_Tutorial_PrisonBreaker_Guide",
                                        "ShowTutorial_UI_PopUp_Tutorial_SpecialOperations_Guide",
                                        "ShowTutorial_UI_PopUp_Tutorial_StartPack_Guide",
                                        "ShowTutorial_UI_PopUp_Tutorial_Wanted_Guide",
                                        "SendJandiAppEvent_ON",
                                        "SendJandiAppEvent_OFF",
                                        "Test_UI_PopUp_ArmoryMenu_BuyComplete",
                                        "RequestRewardBasedVideo",
                                        "ShowVideo",
                                        "UnlockAchievement",
                                        "AddScoreToLeaderboard",
                                        "ShowAchievementsUI",
                                        "SetStageAllOpen",
                                        "ShowLeaderboardUI",
                                        "Play_PrisonEscapeMode",
                                        "SkipTutorial",
                                        "SkipTutorial_ToChapter1",
                                        "ShowMeTheMoney",
                                        "ResetMoney",
                                        "RecoveryBattleEnergy",
                                        "GetSpecialGuns",
                                        "RankingUp",
                                        "GetPost",
                                        "TestTimeSync",
                                        "SendProtocol_ServerTime",
                                        "OpenWebBrowser",
                                        "OpenFacebook"}));
    // The script sets 1.5 and 4, yet 5.0 and 2 are expected here: the event carries the values
    // from before any step changed them.
    EXPECT_EQ(panel[0]["properties"],
              nlohmann::json::parse(R"([{"name":"PrisonEscapeMode_TickDelayTime","value":5.0},)"
                                    R"({"name":"PrisonEscapeMode_TickTargetCount","value":2}])"));
    auto actions = Of(run, "dev_action");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]["name"], "ShowMeTheMoney");
    auto properties = Of(run, "dev_property");
    // One event for each property step, in script order: the delay first, then the count.
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0]["value"], 1.5);
    EXPECT_EQ(properties[1]["name"], "PrisonEscapeMode_TickTargetCount");
    EXPECT_EQ(properties[1]["value"], 4);

    // Without --dev there is no panel: the script is refused before the game starts.
    run = RunKestrane("--script " + script + data, dir);
    EXPECT_EQ(run.exitCode, 1);
    // The same script file as above, so the missing option alone makes the difference. Step 2 is
    // its dev_action, after the scene wait that Script puts first.
    EXPECT_NE(run.output.find("script step 2: dev_action steps need --dev"), std::string::npos) << run.output;
    EXPECT_TRUE(Of(run, "dev_action").empty());

    // A wrong name or value fails its step by name, and nothing is logged for it.
    for (const char* bad : {R"({"dev_action":"NoSuchAction"})",
                            R"({"dev_property":"PrisonEscapeMode_TickTargetCount","value":2.5})"}) {
        // The count starts at 2 and took 4 above, but 2.5 is refused for it, though the delay
        // property accepted 1.5.
        SCOPED_TRACE(bad);
        run = RunKestrane("--dev --script " + Script(dir / "bad.json", bad) + data, dir);
        EXPECT_EQ(run.exitCode, 1);
        // The opening bracket sets this apart from the refusal for a missing --dev, and stopping
        // after "dev_" lets one text cover both an action and a property.
        EXPECT_NE(run.output.find("script step 2 (dev_"), std::string::npos) << run.output;
        EXPECT_TRUE(Of(run, "dev_action").empty());
        EXPECT_TRUE(Of(run, "dev_property").empty());
    }
}

TEST(DevRunner, TheShippedScriptTopsUpResetsAndSkipsToChapterOne) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_dev_runner_");
    // KESTRANE_BUILD_DIR is joined to its neighbours as adjacent string literals, so it must stay
    // a quoted literal.
    RunResult run =
        RunKestrane("--dev --script " KESTRANE_BUILD_DIR "/data/scripts/dev_options.json --data-dir " +
                        Quote(dir / "data"),
                    dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The whole sequence is compared, so an edit to the shipped script's actions needs the same
    // edit here.
    EXPECT_EQ(
        Names(run, "dev_action"),
        (std::vector<std::string>{"SendJandiAppEvent_ON", "ShowMeTheMoney", "ResetMoney", "ShowMeTheMoney",
                                  "SkipTutorial_ToChapter1", "GetSpecialGuns", "RecoveryBattleEnergy",
                                  "Test_UI_PopUp_ArmoryMenu_BuyComplete", "GetPost"}));
    EXPECT_EQ(Of(run, "dev_property").size(), 2u);
    auto progress = Of(run, "progress");
    // Both entries are read by position below: [0] is the state before the skip and [1] the one
    // after it.
    ASSERT_EQ(progress.size(), 2u);
    // What the lobby's top bar shows after reset and top-up, and chapter 0's stage 2 cleared.
    EXPECT_EQ(progress[1]["coins"], "500000") << progress[1].dump();
    // Shows that stage 2 was not already cleared, so the next check can be put down to the skip.
    EXPECT_LT(progress[0]["stage"].get<int>(), 2) << progress[0].dump();
    EXPECT_EQ(progress[1]["stage"], 2) << progress[1].dump();
    bool obtained = false;
    // One matching screen is enough; the others shown during the run don't matter.
    for (const auto& e : Of(run, "screen_shown")) obtained |= e["name"] == "UI_PopUp_ArmoryMenu_BuyComplete";
    EXPECT_TRUE(obtained);
    // The server took the test post.
    bool posted = false;
    // Replies without these fields fall back to "" and -1, so a missing rCode can't pass for the 0
    // looked for here.
    for (const auto& e : Of(run, "reply"))
        posted |= e.value("protocol", "") == "Protocol_Post" && e.value("rCode", -1) == 0;
    EXPECT_TRUE(posted) << run.output;
    // With the team-chat copy on, the top-ups' analytics events reach the webhook.
    EXPECT_FALSE(Of(run, "webhook_posted").empty());
}

TEST(DevRunner, TheToolSceneWritesBothTablesIntoTheOutputFolder) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_dev_runner_");
    const fs::path out = dir / "project";
    // Redirects the tables into this test's own folder. Nothing here creates `out`, so the run has
    // to make the folders it writes to.
    std::ofstream(dir / "settings.json") << nlohmann::json{{"tools.tableOutputFolder", out.string()}}.dump();
    // No script is given; the run is bounded by --seconds instead.
    RunResult run = RunKestrane("--scene Tool_MakeEasySaveDatas --seconds 5 --settings " +
                                    Quote(dir / "settings.json") + " --data-dir " + Quote(dir / "data"),
                                dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> tables;
    // Each event's path is checked on disk too, so logging a table without writing it fails.
    for (const auto& e : Of(run, "table_written")) {
        tables.push_back(e["table"]);
        EXPECT_TRUE(fs::exists(e["path"].get<std::string>())) << e.dump();
        EXPECT_EQ(fs::path(e["path"].get<std::string>()).parent_path(), out / "00_Orvane" / "Resources");
    }
    // Sorted because the order of writing doesn't matter; the comparison still catches a missing,
    // extra or repeated table.
    std::sort(tables.begin(), tables.end());
    EXPECT_EQ(tables, (std::vector<std::string>{"balance", "localization"}));
}

TEST(DevRunner, ARepaintOfTheTestSceneLogsItsDrawings) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_dev_runner_");
    // Written directly instead of through Script, whose first step would wait for the start menu,
    // while this run opens in Test_Tools.
    std::ofstream(dir / "repaint.json")
        << R"({"steps":[{"expect_scene":"Test_Tools","timeout":5},{"repaint":true}]})";
    RunResult run = RunKestrane("--dev --scene Test_Tools --script " + Quote(dir / "repaint.json") +
                                    " --data-dir " + Quote(dir / "data"),
                                dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> shapes;
    // Each drawing becomes "shape color" in the order logged, so the list below fixes the sequence
    // too: ray, cube and sphere in red, then a green and a cyan line for each of three shots, nine
    // in all.
    for (const auto& e : Of(run, "gizmo"))
        shapes.push_back(e["shape"].get<std::string>() + " " + e["color"].get<std::string>());
    // The box cast hits the wall; the aim scatter has three sample shots.
    EXPECT_EQ(shapes,
              (std::vector<std::string>{"ray red", "wire_cube red", "wire_sphere red", "line green",
                                        "line cyan", "line green", "line cyan", "line green", "line cyan"}));
}
