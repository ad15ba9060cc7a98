// The built-in run as a player who keeps playing meets it: run after run on one data folder, and one game
// per data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "devtools/RunnerStage.h"
#include "engine/core/Engine.h"
#include "engine/object/Paths.h"
#include "tests/app/RunKestrane.h"

namespace {
// Stages and special operations cleared in the folder's saved progress.
int ClearedStages(const fs::path& data) {
    std::ifstream in(data / "arbszPsOCg.es");
    const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
    int cleared = 0;
    for (const char* key : {"USD_UserMaxStage_Normal_0", "USD_UserMaxStage_Special_0"})
        if (saved.is_object() && saved.contains(key)) cleared += std::stoi(saved[key].get<std::string>()) + 1;
    return cleared;
}

// The stage scenes a run loaded, in order.
std::vector<std::string> PlayedStages(const RunResult& r) {
    std::vector<std::string> stages;
    for (const std::string& s : Names(r, "scene_loaded"))
        if (s.rfind("Mission_", 0) == 0) stages.push_back(s);
    return stages;
}

// Every file of the folder, by name, with its bytes.
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) {
            std::stringstream bytes;
            bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
            files[fs::relative(entry.path(), folder).string()] = bytes.str();
        }
    return files;
}

// Rewrites one of the folder's save files (a JSON object of keys) as `edit` leaves it.
template <class Edit>
void EditSaveFile(const fs::path& file, Edit edit) {
    nlohmann::json saved;
    {
        std::ifstream in(file);
        saved = nlohmann::json::parse(in);
    }
    edit(saved);
    std::ofstream(file) << saved.dump();
}

std::string ReadText(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}
}  // namespace

// Fixes the play-on that failed for good on the third run (a stage the starter weapon cannot clear): each
// run ends well, says first what it plays, and the progress keeps growing.
TEST(PlayOn, TenRunsInARowOnOneFolderAllEndWellAndProgressGrows) {
    const fs::path dir = TempDir("play-on");
    const fs::path data = dir / "data";
    int clearedAfterThird = 0;
    std::vector<std::string> played, armory;
    for (int run = 1; run <= 10; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const RunResult r = RunKestrane("--data-dir " + Quote(data), dir, "", "", true);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ASSERT_FALSE(r.events.empty());
        const nlohmann::json& first = r.events.front();
        EXPECT_EQ(first["event"], "run_started");
        EXPECT_EQ(first.value("run", ""), run == 1 ? "first run" : "play on");
        const std::vector<std::string> missions = PlayedStages(r);
        ASSERT_FALSE(missions.empty()) << r.output;
        // The first line a player reads names the stage then played, and why: judged before the first
        // frame, it was a guess that the lobby could overrule ("if the equipped weapon meets it").
        const std::string firstLine = r.output.substr(0, r.output.find('\n'));
        EXPECT_NE(firstLine.find("the built-in run plays"), std::string::npos) << firstLine;
        EXPECT_NE(firstLine.find(missions.front() + (run == 1 ? "" : ", ")), std::string::npos) << firstLine;
        EXPECT_EQ(firstLine.find("if the equipped weapon meets it"), std::string::npos) << firstLine;
        if (run > 1) {
            const auto selected = Of(r, "stage_selected");
            ASSERT_EQ(selected.size(), 1u);
            EXPECT_FALSE(selected[0].value("why", "").empty());
            played.push_back(selected[0].value("scene", ""));
            EXPECT_EQ(missions, std::vector<std::string>{played.back()});
            EXPECT_EQ(first.value("stage", ""), played.back());
            EXPECT_FALSE(first.value("why", "").empty());
            EXPECT_FALSE(selected[0].contains("firstLineSaid")) << selected[0].dump();
            for (const auto& plan : Of(r, "armory_plan")) {
                armory.push_back(plan["plan"]);
                EXPECT_EQ(plan["scene"], played.back());  // it plays the stage it armed for
            }
            EXPECT_EQ(Of(r, "progress").back()["label"], "after the stage");
        }
        if (run == 3) clearedAfterThird = ClearedStages(data);
    }
    EXPECT_GT(ClearedStages(data), clearedAfterThird);
    // The first-rifle choice meets the fourth stage; the fifth asks for more attack, which the upgrade
    // screen gives (a timed delivery waited for on it); where the coins fall short, special operations fill in.
    EXPECT_EQ(played.front(), "Mission_00_Normal_003");
    EXPECT_EQ(played.at(1), "Mission_00_Normal_004");
    EXPECT_NE(std::find(played.begin(), played.end(), "Mission_00_Special_000"), played.end());
    EXPECT_FALSE(armory.empty());
}

// Once every stage there is has been cleared, Normal stages and special operations, the run says from its
// first event that it replays the last stage, and the lobby selects that one again. The run stops once the
// stage has started: the choice is what is checked here.
TEST(PlayOn, EveryStageClearedReplaysTheLastOne) {
    const fs::path dir = TempDir("all-cleared");
    const fs::path data = dir / "data";
    ASSERT_EQ(RunKestrane("--data-dir " + Quote(data), dir).exitCode, 0);
    EditSaveFile(data / "arbszPsOCg.es", [](nlohmann::json& saved) {
        saved["USD_UserMaxStage_Normal_0"] = "9";
        saved["USD_UserMaxStage_Special_0"] = "4";
    });
    const RunResult r = RunKestrane("--frames 450 --data-dir " + Quote(data), dir, "", "", true);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_FALSE(r.events.empty());
    const nlohmann::json& first = r.events.front();
    EXPECT_EQ(first["event"], "run_started");
    EXPECT_EQ(first.value("run", ""), "play on");
    EXPECT_EQ(first.value("stagesCleared", 0), 10);
    EXPECT_EQ(first.value("specialCleared", 0), 5);
    EXPECT_EQ(first.value("stage", ""), "Mission_00_Normal_009");
    EXPECT_EQ(first.value("replay", false), true);
    const std::string firstLine = r.output.substr(0, r.output.find('\n'));
    EXPECT_NE(firstLine.find("10 stages and 5 special operations cleared): Mission_00_Normal_009"), std::string::npos)
        << firstLine;
    const auto selected = Of(r, "stage_selected");
    ASSERT_EQ(selected.size(), 1u) << r.output;
    EXPECT_EQ(selected[0].value("scene", ""), "Mission_00_Normal_009");
    EXPECT_EQ(selected[0].value("replay", false), true);
    EXPECT_EQ(PlayedStages(r), std::vector<std::string>{"Mission_00_Normal_009"});
}

// Too little energy for the stage: the energy dialog's refill where the diamonds pay for it, else the run
// ends well, saying when the next unit comes.
TEST(PlayOn, EnergyShortRefillsWithDiamondsOrEndsWell) {
    const fs::path dir = TempDir("energy");
    const fs::path data = dir / "data";
    ASSERT_EQ(RunKestrane("--data-dir " + Quote(data), dir).exitCode, 0);
    struct Case {
        const char* name;
        int diamonds;
        bool plays;
    };
    for (const Case c : {Case{"no diamonds", 0, false}, Case{"diamonds", 40, true}}) {
        SCOPED_TRACE(c.name);
        EditSaveFile(data / "arbszPsOCg.es", [&](nlohmann::json& saved) {
            saved["USD_UserEnergy"] = "0";
            // Charged just now: no unit comes due while the run boots.
            const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::system_clock::now().time_since_epoch()).count();
            saved["USD_UserEnergyChageTimeTicks"] = std::to_string(621'355'968'000'000'000LL + now * 10);
            saved["USD_UserDiamond"] = {c.diamonds, 0, 0, 0, 0, 0, 0};
        });
        const RunResult r = RunKestrane("--data-dir " + Quote(data), dir);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(Of(r, "stage_selected").size(), c.plays ? 1u : 0u);
        EXPECT_EQ(Of(r, "play_on_refill").size(), c.plays ? 1u : 0u);
        const auto waits = Of(r, "play_on_waits");
        ASSERT_EQ(waits.size(), c.plays ? 0u : 1u);
        if (!c.plays) {
            EXPECT_GT(waits[0]["nextUnitSeconds"].get<int>(), 0);
        }
    }
}

// Two runners on one folder: the second refuses at once naming the folder and the holder, the first plays
// on; a lock left by a killed runner holds nothing.
TEST(PlayOn, OneGamePerDataFolder) {
    const fs::path dir = TempDir("lock");
    const fs::path data = dir / "data";
    fs::create_directories(dir / "tmp");
    const std::string first = "env TMPDIR=" + Quote(dir / "tmp") + " " KESTRANE_BUILD_DIR "/kestrane --quiet --data-dir " +
                              Quote(data) + " --events " + Quote(dir / "first.jsonl") + " > " + Quote(dir / "first.txt") +
                              " 2>&1";
    // The first holds the folder from its start; the second starts once the first has said so.
    const std::string both = first + " &\np=$!\nuntil grep -q run_started " + Quote(dir / "first.jsonl") +
                             " 2>/dev/null; do sleep 0.01; done\necho $p > " + Quote(dir / "first.pid") + "\n" +
                             KESTRANE_BUILD_DIR "/kestrane --quiet --data-dir " + Quote(data) + " > " +
                             Quote(dir / "second.txt") + " 2>&1\necho $? > " + Quote(dir / "second.rc") +
                             "\nwait $p\nexit $?\n";
    std::ofstream(dir / "both.sh") << both;
    const int status = std::system(("sh " + Quote(dir / "both.sh")).c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(dir / "first.txt");
    EXPECT_EQ(ReadText(dir / "second.rc"), "1\n");
    const std::string refused = ReadText(dir / "second.txt");
    std::string pid = ReadText(dir / "first.pid");
    pid.pop_back();
    EXPECT_NE(refused.find(data.string()), std::string::npos) << refused;
    EXPECT_NE(refused.find("process " + pid), std::string::npos) << refused;
    EXPECT_NE(refused.find("in use"), std::string::npos) << refused;
    EXPECT_EQ(ClearedStages(data), 3);  // the first played its first run untouched

    // Killed mid-run, the lock goes with the process.
    const std::string killed = "env TMPDIR=" + Quote(dir / "tmp") + " " KESTRANE_BUILD_DIR "/kestrane --quiet --data-dir " +
                               Quote(data) + " --events " + Quote(dir / "killed.jsonl") + " > /dev/null 2>&1 &\np=$!\n" +
                               "until grep -q run_started " + Quote(dir / "killed.jsonl") +
                               " 2>/dev/null; do sleep 0.01; done\nkill -KILL $p\nwait $p 2>/dev/null\nexit 0\n";
    std::ofstream(dir / "killed.sh") << killed;
    ASSERT_EQ(std::system(("sh " + Quote(dir / "killed.sh")).c_str()), 0);
    const RunResult next = RunKestrane("--data-dir " + Quote(data), dir);
    EXPECT_EQ(next.exitCode, 0) << next.output;
}

// A script made for the lobby after a first run says so at once on a folder without one, naming the command
// that makes one; a settings key or a language the game does not know is a warning naming it.
TEST(PlayOn, ScriptsSayWhatFolderTheyNeedAndUnknownNamesAreWarnings) {
    const fs::path dir = TempDir("needs");
    const fs::path data = dir / "data";
    const RunResult early = RunKestrane(
        "--script " + Quote(fs::path(KESTRANE_BUILD_DIR) / "data" / "scripts" / "mission_select.json") + " --data-dir " +
            Quote(data),
        dir);
    EXPECT_EQ(early.exitCode, 1);
    EXPECT_NE(early.output.find("play the first run in this folder first: scripts/play --data-dir " + data.string()),
              std::string::npos)
        << early.output;
    EXPECT_TRUE(Of(early, "scene_loaded").empty());

    std::ofstream(dir / "settings.json") << R"({"net.requestTimeoutSecs": 5})";
    const RunResult typo = RunKestrane("--frames 3 --language xx --settings " + Quote(dir / "settings.json") +
                                           " --data-dir " + Quote(data),
                                       dir);
    EXPECT_EQ(typo.exitCode, 0) << typo.output;
    EXPECT_NE(typo.output.find("warning: the settings key 'net.requestTimeoutSecs'"), std::string::npos) << typo.output;
    EXPECT_NE(typo.output.find("warning: unknown language 'xx'"), std::string::npos) << typo.output;
}

// On a folder played past the first run, a script for a new player's sign-in and one for what a first run
// leaves on offer both refuse at once, each naming what it needs, before the game starts.
TEST(PlayOn, ScriptsRefuseAFolderPlayedPastWhatTheyNeed) {
    const fs::path dir = TempDir("played-past");
    const fs::path data = dir / "data";
    for (int run = 0; run < 2; ++run) ASSERT_EQ(RunKestrane("--data-dir " + Quote(data), dir).exitCode, 0);
    struct Row {
        const char* script;
        std::string says;
    };
    for (const Row& row : {Row{"shoot_civilian.json", "plays from a new folder, and " + data.string()},
                           Row{"mission_select.json", "plays from the lobby just as a first run leaves it"}}) {
        SCOPED_TRACE(row.script);
        const RunResult r = RunKestrane(
            "--script " + Quote(fs::path(KESTRANE_BUILD_DIR) / "data" / "scripts" / row.script) + " --data-dir " +
                Quote(data),
            dir);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.output.find(row.says), std::string::npos) << r.output;
        EXPECT_TRUE(Of(r, "run_started").empty());
    }
}

// Where the equipped weapon falls short and no part can be raised (no coins), the run buys on the rifle
// list a weapon that meets the stage with the diamonds the player has; the purchase equips it and the
// stage is played with it.
TEST(PlayOn, WhereUpgradingCannotItBuysAWeaponThatMeetsTheStage) {
    const fs::path dir = TempDir("buy");
    const fs::path data = dir / "data";
    ASSERT_EQ(RunKestrane("--data-dir " + Quote(data), dir).exitCode, 0);
    EditSaveFile(data / "arbszPsOCg.es", [](nlohmann::json& saved) {
        // The first rifle taken as the weaker of the two, every coin spent, the supplies' 50 diamonds kept.
        saved["USD_UserCoin"] = "[0,0,0,0,0,0,0]";
        saved["USD_UserDiamond"] = "[50,0,0,0,0,0,0]";
        saved["USD_TutorialPopUp"] = R"(["UI_PopUp_Tutorial07","UI_SelectionReward_Tutorial"])";
        saved["USD_BuyWeaponList"] = R"(["Key_SniperRifle_T0-5"])";
        saved["USD_SelectedWeapon"] = "Key_SniperRifle_T0-5";
    });
    const RunResult r = RunKestrane("--data-dir " + Quote(data), dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto plans = Of(r, "armory_plan");
    ASSERT_EQ(plans.size(), 1u) << r.output;
    EXPECT_EQ(plans[0]["plan"], "buy Key_SniperRifle_T0-6 for 50 diamonds for Mission_00_Normal_003");
    const auto bought = Of(r, "weapon_bought");
    ASSERT_EQ(bought.size(), 1u) << r.output;
    EXPECT_EQ(bought[0]["weapon"], "Key_SniperRifle_T0-6");
    EXPECT_EQ(bought[0]["currency"], "Diamond");
    EXPECT_EQ(Of(r, "weapon_equipped").back()["weapon"], "Key_SniperRifle_T0-6");
    ASSERT_EQ(Of(r, "stage_selected").size(), 1u);
    EXPECT_EQ(Of(r, "stage_selected")[0]["scene"], "Mission_00_Normal_003");
    EXPECT_EQ(Of(r, "progress").back()["stage"], 3);  // the stage cleared with the bought rifle
}

// The first line is judged from the tables in the folder; the start-up download may bring others. Where
// the lobby then judges otherwise, it plays what it judged, and its line says what the first line said.
TEST(PlayOn, WhereTheLobbyJudgesOtherwiseItPlaysThatAndSaysSo) {
    const fs::path dir = TempDir("judged-again");
    const fs::path data = dir / "data";
    ASSERT_EQ(RunKestrane("--data-dir " + Quote(data), dir).exitCode, 0);
    // The folder's copy of the balance table asks more attack of every Normal stage than any weapon has.
    EditSaveFile(data / "B2GVHaBkxC.es", [](nlohmann::json& cached) {
        auto& text = cached["DataBalance_Chapter0_Mode0"];
        ASSERT_TRUE(text.is_string());
        nlohmann::json row = nlohmann::json::parse(text.get<std::string>());
        for (auto& attack : row["Ability_Attack"]) attack = "9999";
        text = row.dump();
    });
    if (::testing::Test::HasFatalFailure()) return;
    {
        // The judgement before the game starts reads the folder and writes nothing in it.
        const auto before = FolderBytes(data);
        engine::Engine::Reset();
        engine::Paths::SetDataRoot(KESTRANE_BUILD_DIR "/data");
        const auto plan = ForecastPlayOn(data.string());
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->choice.Scene(), "Mission_00_Special_000");
        EXPECT_TRUE(FolderBytes(data) == before);
    }
    // The table bundles of the start-up download bring the shipped tables back over the folder's copy.
    std::ofstream(dir / "tables.json") << R"({"content.startTableBundles": true})";
    const RunResult r =
        RunKestrane("--settings " + Quote(dir / "tables.json") + " --data-dir " + Quote(data), dir, "", "", true);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.events.front().value("stage", ""), "Mission_00_Special_000");
    const auto selected = Of(r, "stage_selected");
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0]["scene"], "Mission_00_Normal_003");
    EXPECT_EQ(selected[0].value("firstLineSaid", ""), "Mission_00_Special_000");
    EXPECT_NE(r.output.find("select Mission_00_Normal_003: the next uncleared stage (not Mission_00_Special_000 as the "
                            "first line said"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(PlayedStages(r), std::vector<std::string>{"Mission_00_Normal_003"});
}
