// The runner as a player and a maintainer run it: the data folder, frames stepped, the events file, the
// built-in run, bad input refused with a clear message.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "tests/app/RunKestrane.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {
std::string WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
    return Quote(path);
}

bool IsEmptyFolder(const fs::path& p) { return fs::is_directory(p) && fs::is_empty(p); }

// The player's coins as the progress file keeps them: groups of three digits, lowest first.
std::string StoredCoins(const fs::path& data) {
    std::ifstream file(data / "arbszPsOCg.es");
    const nlohmann::json saved = nlohmann::json::parse(file, nullptr, false);
    if (!saved.is_object()) return "no progress file";
    const nlohmann::json groups = nlohmann::json::parse(saved.value("USD_UserCoin", "[]"), nullptr, false);
    if (!groups.is_array() || groups.empty()) return "no coins";
    std::string digits;
    for (size_t i = groups.size(); i-- > 0;) {
        const std::string g = std::to_string(groups[i].get<long long>());
        digits += std::string(3 - std::min<size_t>(3, g.size()), '0') + g;
    }
    const size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

// A built-in run that played on from saved progress: its first line says from where, one stage selected,
// cleared and paid, the best stage before and after. Returns the coins paid.
int ExpectPlayedOn(const RunResult& run, int stagesCleared, int level, bool replay) {
    const std::string scene = "Mission_00_Normal_00" + std::to_string(level);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    auto started = Of(run, "run_started");
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(run.events.at(0)["event"], "run_started");
    EXPECT_EQ(run.events.at(0)["run"], "play on");
    EXPECT_EQ(run.events.at(0)["stagesCleared"], stagesCleared);
    EXPECT_EQ(run.events.at(0)["stage"], scene);
    EXPECT_EQ(run.events.at(0)["replay"], replay);
    auto missions = Names(run, "scene_loaded");
    missions.erase(std::remove_if(missions.begin(), missions.end(),
                                  [](const std::string& s) { return s.rfind("Mission_", 0) != 0; }),
                   missions.end());
    EXPECT_EQ(missions, std::vector<std::string>{scene});
    auto selected = Of(run, "stage_selected");
    EXPECT_EQ(selected.size(), 1u);
    if (!selected.empty()) {
        EXPECT_EQ(selected[0]["level"], level);
    }
    auto results = Of(run, "mission_result");
    EXPECT_EQ(results.size(), 1u);
    if (!results.empty()) {
        EXPECT_EQ(results[0]["state"], "Success");
    }
    auto progress = Of(run, "progress");
    EXPECT_EQ(progress.size(), 2u);
    if (progress.size() == 2) {
        EXPECT_EQ(progress.front()["stage"], stagesCleared - 1);
        EXPECT_EQ(progress.back()["stage"], std::max(stagesCleared - 1, level));
    }
    auto paid = Of(run, "reward");
    EXPECT_EQ(paid.size(), 1u);
    const int coins = paid.empty() ? 0 : paid[0]["coins"].get<int>();
    EXPECT_GT(coins, 0);
    return coins;
}
}  // namespace

TEST(Runner, WritesEveryEventWithFrameAndTime) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_runner_");
    RunResult run = RunKestrane("--frames 30 --data-dir " + Quote(dir / "data"), dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_FALSE(run.events.empty());
    double lastTime = -1;
    for (const auto& e : run.events) {
        ASSERT_TRUE(e.contains("frame") && e.contains("time") && e.contains("event")) << e.dump();
        EXPECT_GE(e["time"].get<double>(), lastTime);
        lastTime = e["time"].get<double>();
    }
    auto loaded = Names(run, "scene_loaded");
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.front(), "00_BlankLoader");
}

// A bad command line ends with a message naming the option and rc 2, before any folder is made.
TEST(Runner, RefusesBadArguments) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_runner_");
    struct Case {
        const char* args;
        const char* message;
    };
    for (const Case c : {Case{"--frames", "--frames needs a value"}, Case{"--frames -3", "--frames needs"},
                         Case{"--frames 1e30", "--frames needs"}, Case{"--frames 2.5", "--frames needs"},
                         Case{"--seconds nan", "--seconds needs"}, Case{"--seconds inf", "--seconds needs"},
                         Case{"--seconds 1e30", "--seconds needs"}, Case{"--frames 2 --seconds 1", "together"},
                         Case{"--grant nosuch=5", "unknown kind 'nosuch'"}, Case{"--grant coins=12a", "--grant coins=12a"},
                         Case{"--grant coins", "kind=amount"}, Case{"--keep", "--keep only applies with --fresh"},
                         Case{"--fresh --data-dir x", "cannot be given together"},
                         Case{"--no-such-option", "unknown option '--no-such-option'"},
                         // These were found only once the run had started: exit 1, the reason or the list missing.
                         Case{"--script /no/such/script.json", "cannot read '/no/such/script.json': No such file"},
                         Case{"--mission Mission_00_Normal_999", "Mission_00_Special_000"}}) {
        SCOPED_TRACE(c.args);
        RunResult run = RunKestrane(c.args, dir);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.back(), '\n');
        EXPECT_FALSE(fs::exists(dir / "xdg"));
    }
}

// A setting of the wrong type is a warning naming the key, the type and the value used, once each; the run
// plays on with that value. (They were taken without a word: "no" for runner.devserver switched the
// devserver off, and a bad random.seed was warned of three times.)
TEST(Runner, SettingsOfTheWrongTypeAreWarnedOnceAndTheirDefaultsUsed) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_runner_");
    std::ofstream(dir / "settings.json") << R"({"net.requestTimeoutSeconds": "abc", "content.startTableBundles": "yes",
        "runner.spoilReplies": "one", "content.bundleBudgetMB": -5, "runner.devserver": "no", "random.seed": "x1",
        "analytics.teamChatCopy": false, "runner.failReplies": "0"})";
    const RunResult run = RunKestrane("--frames 3 --settings " + Quote(dir / "settings.json"), dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    struct Said {
        const char* key;
        const char* type;
        const char* used;
    };
    for (const Said w : {Said{"net.requestTimeoutSeconds", "a whole number of 1 or more", "30"},
                         Said{"content.startTableBundles", "a boolean", "false"},
                         Said{"runner.spoilReplies", "a whole number of 0 or more", "0"},
                         Said{"content.bundleBudgetMB", "a whole number of 1 or more", "16"},
                         Said{"runner.devserver", "a boolean", "true"},
                         Said{"random.seed", "a whole number", "the clock"}}) {
        SCOPED_TRACE(w.key);
        const std::string head = std::string("warning: the setting '") + w.key + "' takes " + w.type;
        const size_t at = run.output.find(head);
        ASSERT_NE(at, std::string::npos) << run.output;
        const std::string line = run.output.substr(at, run.output.find('\n', at) - at);
        EXPECT_NE(line.find(std::string("the game uses ") + w.used), std::string::npos) << line;
        EXPECT_EQ(run.output.find(std::string("'") + w.key + "'", at + head.size()), std::string::npos)
            << "warned twice:\n" << run.output;
    }
    EXPECT_EQ(run.output.find("random.seed 'x1'"), std::string::npos) << run.output;
    // Values of the right type are not warned of, and the devserver stood in as usual.
    EXPECT_EQ(run.output.find("analytics.teamChatCopy"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("runner.failReplies"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("cannot reach"), std::string::npos) << run.output;
}

TEST(Runner, HelpNamesEveryOptionTheParserTakesTheSettingsKeysAndTheExitCodes) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_runner_");
    RunResult run = RunKestrane("--help", dir);
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::string> lines;
    std::istringstream text(run.output);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    auto startsALine = [&](const std::string& head) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    };
    for (const RunnerOption& o : RunnerOptionTable()) {
        const std::string head = "  " + std::string(o.name) + (o.value ? std::string(" ") + o.value : "") + " ";
        EXPECT_TRUE(startsALine(head)) << head;
        // Every option the help shows is one the parser takes.
        RunnerOptions parsed;
        std::string error;
        std::vector<std::string> args{o.name};
        if (o.value) args.push_back(std::string(o.value) == "N" || std::string(o.value) == "S" ? "3"
                                    : std::string(o.name) == "--grant"                          ? "coins=5"
                                                                                                : "x");
        if (std::string(o.name) == "--keep") args.insert(args.begin(), "--fresh");
        EXPECT_TRUE(ParseRunnerOptions(args, parsed, error)) << o.name << ": " << error;
    }
    for (const RunnerSettingKey& k : RunnerSettingKeys()) EXPECT_TRUE(startsALine("  " + std::string(k.key) + " ")) << k.key;
    for (const char* code : {"  0  done", "  1  the script or the game failed", "  2  bad options"})
        EXPECT_TRUE(startsALine(code)) << code;
    EXPECT_NE(run.output.find("30 fps of simulated time"), std::string::npos);
    EXPECT_NE(run.output.find("at most 1800 s"), std::string::npos);
    EXPECT_NE(run.output.find("The data folder of these options: " + (dir / "xdg" / "kestrane").string() + "\n"), std::string::npos);
    // What --mission and --grant weapon= take, and the folder the other options given would play in.
    EXPECT_NE(run.output.find("Mission_00_Special_000"), std::string::npos);
    EXPECT_NE(run.output.find("Key_SniperRifle_T0-6"), std::string::npos);
    const RunResult elsewhere = RunKestrane("--data-dir " + Quote(dir / "other") + " --help", dir);
    EXPECT_NE(elsewhere.output.find("The data folder of these options: " + (dir / "other").string() + "\n"),
              std::string::npos);
    EXPECT_TRUE(startsALine("  --script FILE ") && run.output.find("built-in run") != std::string::npos);
}

// The help's settings keys are the ones the code reads: a key added or dropped anywhere shows here.
TEST(Runner, TheHelpListsEverySettingTheGameReads) {
    const std::regex read(R"re(Settings::(?:Get|GetInt|GetBool|Find)\("([^"]+)")re");
    const std::regex named(R"re(k\w*Setting\s*=\s*"([^"]+)")re");
    std::set<std::string> inCode;
    for (const char* folder : {"app", "engine", "core", "mission", "player", "actors", "net", "content", "armory",
                               "lobby", "screens", "range", "devtools"}) {
        const fs::path root = fs::path(KESTRANE_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::stringstream text;
            text << std::ifstream(entry.path()).rdbuf();
            const std::string code = text.str();
            for (const std::regex* re : {&read, &named})
                for (std::sregex_iterator it(code.begin(), code.end(), *re), end; it != end; ++it)
                    inCode.insert((*it)[1]);
        }
    }
    std::set<std::string> inHelp;
    for (const RunnerSettingKey& k : RunnerSettingKeys()) inHelp.insert(k.key);
    ASSERT_FALSE(inCode.empty());
    EXPECT_EQ(inHelp, inCode);
}

// Without --data-dir the game keeps its saves where the platform keeps applications' data.
TEST(Runner, TheDefaultDataFolderFollowsXdgDataHomeElseHome) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_runner_");
    struct Case {
        const char* name;
        std::string env;
        const char* unset;
        fs::path expected;
    };
    for (const Case& c : {Case{"XDG_DATA_HOME", "", "", dir / "xdg" / "kestrane"},
                          Case{"HOME", "HOME=" + Quote(dir / "home"), "XDG_DATA_HOME", dir / "home/.local/share/kestrane"},
                          Case{"a relative XDG_DATA_HOME is ignored", "XDG_DATA_HOME=rel HOME=" + Quote(dir / "home2"), "",
                               dir / "home2/.local/share/kestrane"}}) {
        SCOPED_TRACE(c.name);
        RunResult run = RunKestrane("--frames 30", dir, c.env, c.unset);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        auto started = Of(run, "run_started");
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0]["dataDir"], c.expected.string());
        EXPECT_TRUE(fs::exists(c.expected / "DevicePreferences.json"));
    }
    RunResult none = RunKestrane("--frames 1", dir, "", "XDG_DATA_HOME HOME");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.output.find("give --data-dir DIR or --fresh\n"), std::string::npos) << none.output;
}

TEST(Runner, FreshPlaysInATemporaryFolderThatGoesUnlessKept) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_runner_");
    RunResult run = RunKestrane("--fresh --frames 30", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto started = Of(run, "run_started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(fs::path(started[0]["dataDir"].get<std::string>()).parent_path(), dir / "tmp");
    EXPECT_TRUE(IsEmptyFolder(dir / "tmp"));
    EXPECT_FALSE(fs::exists(dir / "xdg"));

    // A failing run removes it too.
    RunResult failing = RunKestrane("--fresh --frames 30 --scene No_Such_Scene", dir);
    EXPECT_EQ(failing.exitCode, 1);
    EXPECT_TRUE(IsEmptyFolder(dir / "tmp"));

    RunResult kept = RunKestrane("--fresh --keep --frames 30", dir);
    ASSERT_EQ(kept.exitCode, 0);
    const std::string folder = Of(kept, "run_started").at(0)["dataDir"];
    EXPECT_TRUE(fs::exists(fs::path(folder) / "DevicePreferences.json"));
    EXPECT_NE(kept.output.find("kestrane: kept the data folder " + folder + "\n"), std::string::npos) << kept.output;
    fs::remove_all(folder);

    // Stopped from outside once it has started: it stops as leaving the game would, and the folder goes.
    const std::string stop = WriteFile(
        dir / "stop.sh", "env TMPDIR=" + Quote(dir / "tmp") + " " KESTRANE_BUILD_DIR "/kestrane --fresh --quiet --frames " +
                             std::to_string(kRunnerMaxFrames) + " --events " + Quote(dir / "stopped.jsonl") + " 2> " +
                             Quote(dir / "stopped.txt") + " &\np=$!\nuntil grep -q run_started " +
                             Quote(dir / "stopped.jsonl") + " 2>/dev/null; do sleep 0.01; done\nkill -TERM $p\nwait $p\n");
    const int status = std::system(("sh " + stop).c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitTerminated) << status;
    std::stringstream stopped;
    stopped << std::ifstream(dir / "stopped.txt").rdbuf();
    EXPECT_EQ(stopped.str(), "kestrane: stopped by a termination request\n");
    EXPECT_TRUE(IsEmptyFolder(dir / "tmp"));

    // A temporary folder that is not there is reported, not an abort.
    RunResult missing = RunKestrane("--fresh --frames 30", dir, "TMPDIR=" + Quote(dir / "no-such-folder"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("the temporary folder '" + (dir / "no-such-folder").string() +
                                  "' (TMPDIR) does not exist"),
              std::string::npos)
        << missing.output;
    RunResult elsewhere = RunKestrane("--frames 30 --data-dir " + Quote(dir / "data"), dir,
                                      "TMPDIR=" + Quote(dir / "no-such-folder"));
    EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.output;
}

TEST(Runner, AnUnknownSceneIsAnError) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_runner_");
    RunResult run = RunKestrane("--frames 10 --scene No_Such_Scene --data-dir " + Quote(dir / "data"), dir);
    EXPECT_EQ(run.exitCode, 1);
}

TEST(Runner, ScriptWaitsForScenesAndFailsClearly) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_runner_");
    const std::string data = " --data-dir " + Quote(dir / "data");
    std::string ok = WriteFile(dir / "ok.json", R"({"steps":[{"expect_scene":"02_DataLoader","timeout":10},{"wait":0.5}]})");
    RunResult run = RunKestrane("--script " + ok + data, dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    auto loaded = Names(run, "scene_loaded");
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "02_DataLoader"), loaded.end());

    // The message names the step, what it waited for and how long.
    std::string never = WriteFile(dir / "never.json", R"({"steps":[{"wait":0.1},{"expect_scene":"No_Such_Scene","timeout":1.5}]})");
    run = RunKestrane("--script " + never + data, dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("kestrane: script step 2 (expect_scene): gave up after 1.5 s waiting for scene "
                              "No_Such_Scene\n"),
              std::string::npos)
        << run.output;
    auto failed = Of(run, "script_failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]["step"], 2);
}

// A script that cannot be played is refused before the game starts: the step, what is wrong, rc 1.
TEST(Runner, AMalformedScriptNamesItsStep) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_runner_");
    struct Case {
        const char* script;
        const char* message;
    };
    for (const Case c : {
             Case{R"({"steps": 3})", "a script is an object with a \"steps\" array"},
             Case{R"({"steps":[{"tap":5}]})", "script step 1: \"tap\" must be a text, got 5"},
             Case{R"({"steps":[{"wait":1},{"wait":"long"}]})", "script step 2: \"wait\" must be a number"},
             Case{R"({"steps":[{"drag":[1]}]})", "script step 1: \"drag\" must be two numbers"},
             Case{R"({"steps":[{"drag":[1,2],"frames":1e30}]})", "script step 1: \"frames\" must be a whole number"},
             Case{R"({"steps":[{"tap":"B","timeout":"soon"}]})", "script step 1: \"timeout\" must be a number"},
             Case{R"({"steps":[{"tap":"B","optional":1}]})", "script step 1: \"optional\" must be true or false"},
             Case{R"({"steps":[{"aim":5}]})", "script step 1: \"aim\" must be a text"},
             Case{R"({"steps":[{"aim":"A","offset":"up"}]})", "script step 1: \"offset\" must be two numbers"},
             Case{R"({"steps":[{"tap":"B","scren":"UI_MainMenu"}]})", "script step 1: \"tap\" takes no member \"scren\""},
             Case{R"({"steps":[{"tap":"B","wait":1}]})", "script step 1: has two kinds"},
             Case{R"({"steps":[{"jump":true}]})", "script step 1: has no known kind"},
             Case{R"({"steps":[[]]})", "script step 1: is not an object"},
             // A script that plays nothing would pass for one that played.
             Case{"[]", "a script needs at least one step"},
             Case{R"({"steps":[]})", "a script needs at least one step"},
             Case{R"({"needs":"luck","steps":[{"wait":1}]})", "optionally \"needs\": \"first run\""},
             Case{R"({"steps":[{"dev_action":"ShowMeTheMoney"}]})", "script step 1: dev_action steps need --dev"},
             Case{"{not json", "bad.json': not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 3"},
         }) {
        SCOPED_TRACE(c.script);
        RunResult run = RunKestrane("--script " + WriteFile(dir / "bad.json", c.script) + " --data-dir " +
                                        Quote(dir / "data"),
                                    dir);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.back(), '\n');
        EXPECT_TRUE(Of(run, "run_started").empty());
        EXPECT_FALSE(fs::exists(dir / "data"));  // refused before anything is made
    }
}

// A launch without random.seed names the seed it drew in its first line and in run_started; given back as
// random.seed, it replays the run's draws event for event (here a shotgun's spread and the crowd's moves).
TEST(Runner, TheFirstLineNamesTheLaunchsSeedAndTheSeedReplaysTheRun) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_runner_");
    const std::string play = "--grant weapon=Key_ShotGun_T0-0 --mission Mission_00_Normal_000 --script " +
                             Quote(fs::path(KESTRANE_BUILD_DIR) / "data/scripts/shotgun_stage.json");
    const RunResult drawn = RunKestrane(play + " --data-dir " + Quote(dir / "drawn"), dir, "", "", true);
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    const nlohmann::json started = Of(drawn, "run_started").at(0);
    ASSERT_TRUE(started["seed"].is_number_unsigned()) << started.dump();
    const std::string seed = std::to_string(started["seed"].get<uint64_t>());
    const std::string firstLine = drawn.output.substr(0, drawn.output.find('\n'));
    EXPECT_NE(firstLine.find("with seed " + seed), std::string::npos) << firstLine;

    const RunResult replayed = RunKestrane(play + " --data-dir " + Quote(dir / "replayed") + " --settings " +
                                               WriteFile(dir / "seed.json", R"({"random.seed": ")" + seed + R"("})"),
                                           dir);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    // What differs between two launches by design: the folder, the servers' ports.
    auto played = [](const RunResult& r) {
        std::vector<nlohmann::json> events;
        for (nlohmann::json e : r.events) {
            for (const char* key : {"dataDir", "port", "address"}) e.erase(key);
            events.push_back(e);
        }
        return events;
    };
    EXPECT_EQ(played(replayed), played(drawn));
    EXPECT_FALSE(Of(drawn, "shot").empty());
}

// A first start on a fresh folder, then a second start on the same folder, as on one phone.
TEST(Runner, BootsAndASecondStartKeepsWhatTheFirstWrote) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_runner_");
    const fs::path data = dir / "data";
    RunResult first = RunKestrane("--seconds 3 --grant coins=1200 --data-dir " + Quote(data), dir);
    ASSERT_EQ(first.exitCode, 0) << first.output;

    auto loaded = Names(first, "scene_loaded");
    ASSERT_GE(loaded.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(loaded.begin(), loaded.begin() + 3),
              (std::vector<std::string>{"00_BlankLoader", "01_MainCore", "02_DataLoader"}));
    bool balanceSent = false;
    for (const auto& e : Of(first, "request_sent")) balanceSent |= e["protocol"] == "Protocol_GetServerBalanceData";
    EXPECT_TRUE(balanceSent);
    for (const char* f : {"arbszPsOCg.es", "cpuofzjACp.es", "B2GVHaBkxC.es", "L2xXieoJDX.es"})
        EXPECT_TRUE(fs::exists(data / f)) << f;
    std::ifstream progressFile(data / "arbszPsOCg.es");
    nlohmann::json progress = nlohmann::json::parse(progressFile, nullptr, false);
    ASSERT_TRUE(progress.is_object());
    for (auto it = progress.begin(); it != progress.end(); ++it) EXPECT_EQ(it.key().rfind("USD_", 0), 0u) << it.key();
    std::ifstream prefsFile(data / "DevicePreferences.json");
    nlohmann::json prefs = nlohmann::json::parse(prefsFile, nullptr, false);
    EXPECT_TRUE(prefs.contains("InitDataBalance_v2"));
    EXPECT_TRUE(prefs.contains("InitDataLocalization_v2"));
    auto firstSteps = Of(first, "analytics");
    size_t flowSteps = 0;
    for (const auto& e : firstSteps) flowSteps += e["name"] == "FIRST_TIME_FLOW";
    EXPECT_GT(flowSteps, 0u);
    // The start bundles ship with the app: loaded, none downloaded.
    EXPECT_FALSE(Of(first, "bundle_loaded").empty());

    RunResult second = RunKestrane("--seconds 3 --grant coins=34 --data-dir " + Quote(data), dir);
    ASSERT_EQ(second.exitCode, 0);
    auto coins = Of(second, "currency");
    ASSERT_FALSE(coins.empty());
    EXPECT_EQ(coins.back()["amount"], "1234");
    for (const auto& e : Of(second, "analytics")) {
        // The steps the first start reached are not sent again; later steps may be new.
        if (e["name"] != "FIRST_TIME_FLOW") continue;
        for (const auto& f : firstSteps) {
            if (f["name"] == "FIRST_TIME_FLOW") {
                EXPECT_NE(f["parameters"]["TYPE"], e["parameters"]["TYPE"]) << e.dump();
            }
        }
    }
    EXPECT_TRUE(Of(second, "bundle_downloaded").empty());

    // A run too short to reach the stores says the grant was not made.
    RunResult early = RunKestrane("--frames 1 --grant coins=5 --data-dir " + Quote(data), dir);
    EXPECT_EQ(early.exitCode, 1);
    EXPECT_NE(early.output.find("no --grant was made\n"), std::string::npos) << early.output;
}

// A mission loaded directly: the briefing, its start button tapped through a touch, a drag turning the view.
TEST(Runner, MissionStartsFromItsBriefingAndADragTurnsTheView) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_runner_");
    const std::string script = WriteFile(dir / "mission.json", R"({"steps":[
        {"expect_screen":"UI_MissionInfoMenu","timeout":20},
        {"wait":1},
        {"tap":"Panel/Button_MissionStart","screen":"UI_MissionInfoMenu"},
        {"wait":0.5},
        {"drag":[200,-50],"frames":15},
        {"wait":1},
        {"drag":[0,150],"frames":10,"on":"ControlUI/ZoomUI/Button_Slider"},
        {"wait":1}]})");
    RunResult run =
        RunKestrane("--mission Mission_00_Normal_000 --grant coins=500 --script " + script + " --data-dir " +
                        Quote(dir / "data"),
                    dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto coins = Of(run, "currency");  // a grant works without the boot too
    ASSERT_FALSE(coins.empty());
    EXPECT_EQ(coins.back()["amount"], "500");
    auto at = [&](const std::string& event) {
        for (size_t i = 0; i < run.events.size(); ++i)
            if (run.events[i]["event"] == event) return static_cast<long>(i);
        return -1L;
    };
    EXPECT_EQ(Names(run, "scene_loaded").back(), "Mission_00_Normal_000");
    for (const char* event : {"mission_ready", "weapon_armed", "tap", "mission_start"})
        ASSERT_GE(at(event), 0) << event;
    EXPECT_LT(at("mission_ready"), at("mission_start"));
    EXPECT_LT(at("tap"), at("mission_start"));
    auto looks = Of(run, "look");
    ASSERT_FALSE(looks.empty());
    EXPECT_GT(looks.back()["yaw"].get<double>(), 0.0);  // a drag to the right turns right
    auto zooms = Of(run, "zoom");
    ASSERT_FALSE(zooms.empty());  // the knob pushed up zooms in: a narrower view than the unzoomed one
    constexpr double kUnzoomedFov = 45.0;  // the rig's MinZoomFov
    EXPECT_GT(zooms.back()["level"].get<double>(), 1.0);
    EXPECT_LT(zooms.back()["fov"].get<double>(), kUnzoomedFov - 1.0);
}

// What scripts/play does with no options: sign in as a guest, the lobby, then the opening stages played
// through touches (a miss, then hits), each clear paid, and back in the lobby. Run again on the same folder,
// it plays on from the saved progress.
TEST(Runner, TheBuiltInFirstRunClearsTheOpeningStagesAndReturnsToTheLobby) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_runner_");
    const fs::path data = dir / "xdg" / "kestrane";  // the default folder
    RunResult run = RunKestrane("", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto started = Of(run, "run_started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(run.events.front()["event"], "run_started");
    EXPECT_EQ(started[0]["run"], "first run");
    auto loaded = Names(run, "scene_loaded");
    std::vector<std::string> order;
    for (const auto& s : loaded)
        if (s == "04_MainMenu" || s.rfind("Mission_", 0) == 0) order.push_back(s);
    EXPECT_EQ(order, (std::vector<std::string>{"04_MainMenu", "Mission_00_Normal_000", "Mission_00_Normal_001",
                                                "Mission_00_Normal_002", "04_MainMenu"}));
    bool signedIn = false;
    for (const auto& e : Of(run, "reply")) signedIn |= e["protocol"] == "Protocol_CreateOrLogin" && e["rCode"] == 0;
    EXPECT_TRUE(signedIn);

    // One miss, then a hit on the target in each stage.
    auto shots = Of(run, "shot");
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_FALSE(shots[0]["hit"].get<bool>());
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_TRUE(shots[i]["hit"].get<bool>()) << shots[i].dump();
    auto results = Of(run, "mission_result");
    ASSERT_EQ(results.size(), 3u);
    for (const auto& r : results) EXPECT_EQ(r["state"], "Success");
    int coins = 0, exp = 0;
    for (const auto& r : Of(run, "reward")) {
        coins += r["coins"].get<int>();
        exp += r["exp"].get<int>();
    }
    EXPECT_GT(coins, 0);
    EXPECT_GT(exp, 0);

    // What the player had before and has after, as read from the progress store.
    auto progress = Of(run, "progress");
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.front()["coins"], "0");
    EXPECT_EQ(progress.front()["exp"], 0);
    EXPECT_EQ(progress.front()["stage"], -1);
    EXPECT_EQ(progress.back()["label"], "back in the lobby");
    EXPECT_EQ(progress.back()["coins"], std::to_string(coins));
    EXPECT_EQ(progress.back()["exp"], exp);
    EXPECT_EQ(progress.back()["stage"], 2);

    // The progress file holds the same after the run has stopped.
    std::ifstream progressFile(data / "arbszPsOCg.es");
    nlohmann::json saved = nlohmann::json::parse(progressFile, nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.value("USD_UserXp", nlohmann::json()).dump(), nlohmann::json(std::to_string(exp)).dump());
    EXPECT_EQ(saved.value("USD_UserMaxStage_Normal_0", nlohmann::json()), "2");
    EXPECT_EQ(StoredCoins(data), std::to_string(coins));

    // The same folder again: the signed-in title (no guest panel), the lobby, and the next stage played and
    // paid.
    RunResult again = RunKestrane("", dir);
    bool panel = false, login = false;
    for (const auto& s : Names(again, "screen_shown")) panel |= s.rfind("UI_PopUp_GuestLogin", 0) == 0;
    for (const auto& e : Of(again, "reply")) login |= e["protocol"] == "Protocol_ServerCheck" && e["rCode"] == 0;
    EXPECT_FALSE(panel);
    EXPECT_TRUE(login);
    const int paid = ExpectPlayedOn(again, 3, 3, false);
    auto after = Of(again, "progress");
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after.front()["coins"], std::to_string(coins));
    EXPECT_EQ(after.back()["coins"], std::to_string(coins + paid));
    EXPECT_EQ(StoredCoins(data), std::to_string(coins + paid));
}

// A folder where the player stopped after the first stage: the built-in run plays the next one.
TEST(Runner, TheBuiltInRunPlaysOnFromTheNextUnclearedStage) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_runner_");
    const fs::path data = dir / "data";
    // The first run up to the first clear.
    std::ifstream firstRun(KESTRANE_BUILD_DIR "/data/scripts/first_run.json");
    nlohmann::json script = nlohmann::json::parse(firstRun);
    auto& steps = script["steps"];
    const auto end = std::find(steps.begin(), steps.end(), nlohmann::json{{"progress", "after the first stage"}});
    ASSERT_NE(end, steps.end());
    steps.erase(end + 1, steps.end());
    ASSERT_EQ(RunKestrane("--script " + WriteFile(dir / "first_stage.json", script.dump()) + " --data-dir " +
                              Quote(data),
                          dir)
                  .exitCode,
              0);

    ExpectPlayedOn(RunKestrane("--data-dir " + Quote(data), dir), 1, 1, false);
    // And on from there.
    ExpectPlayedOn(RunKestrane("--data-dir " + Quote(data), dir), 2, 2, false);
}

// How many times `what` occurs in `text`.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// A progress file that does not read, with no account behind it: the built-in run starts over, and the first
// line, a save_damaged event and one error on stderr say so (the first line called it "the first run (no
// stage cleared in this folder)", and the error came twice).
TEST(Runner, ADamagedProgressFileStartsTheFirstRunAndIsReported) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_runner_");
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "arbszPsOCg.es") << "{\"USD_UserMaxStage_Normal_0\": \"2\"";
    RunResult run = RunKestrane("--data-dir " + Quote(dir / "data"), dir, "", "", true);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto started = Of(run, "run_started").at(0);
    EXPECT_EQ(started["run"], "first run");
    EXPECT_EQ(started["saveDamaged"], true);
    const std::string first = run.output.substr(0, run.output.find('\n'));
    EXPECT_NE(first.find("arbszPsOCg.es cannot be read"), std::string::npos) << first;
    EXPECT_EQ(first.find("no stage cleared"), std::string::npos) << first;
    const auto damaged = Of(run, "save_damaged");
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0]["file"], "arbszPsOCg.es");
    EXPECT_EQ(damaged[0]["kept"], "arbszPsOCg.es.damaged");
    EXPECT_EQ(Count(run.output, "is damaged"), 1u) << run.output;
    EXPECT_TRUE(fs::exists(dir / "data" / "arbszPsOCg.es.damaged"));
    EXPECT_EQ(Of(run, "mission_result").size(), 3u);
}

// A registered player's progress file cut in half: the title offers the copy the game server holds through
// the account choice, and the built-in run takes it, so the stages cleared come back (the run started the
// player over and wrote the blank save over the old one).
TEST(Runner, ADamagedProgressFileComesBackFromTheServersCopy) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_runner_");
    const fs::path data = dir / "data";
    ASSERT_EQ(RunKestrane("--data-dir " + Quote(data), dir).exitCode, 0);
    std::string bytes;
    {
        std::ifstream in(data / "arbszPsOCg.es", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_NE(bytes.find("\"USD_UserMaxStage_Normal_0\":\"2\""), std::string::npos) << bytes;
    std::ofstream(data / "arbszPsOCg.es", std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);

    RunResult run = RunKestrane("--data-dir " + Quote(data), dir, "", "", true);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Of(run, "run_started").at(0)["run"], "restore");
    ASSERT_EQ(Of(run, "save_damaged").size(), 1u);
    bool choice = false;
    for (const auto& e : Of(run, "screen_shown")) choice |= e["name"] == "UI_PopUp_AccountChange_0";
    EXPECT_TRUE(choice);
    const auto progress = Of(run, "progress");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back()["stage"], 2);
    std::ifstream in(data / "arbszPsOCg.es");
    const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.value("USD_UserMaxStage_Normal_0", ""), "2");

    // Once back, the next run plays on as ever.
    RunResult next = RunKestrane("--data-dir " + Quote(data), dir);
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(Of(next, "run_started").at(0)["run"], "play on");
}

// Shooting a bystander loses the stage: the failure screen with reason 1, nothing paid.
TEST(Runner, AScriptThatShootsACivilianEndsOnTheFailureScreen) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_runner_");
    RunResult run = RunKestrane("--script " KESTRANE_BUILD_DIR "/data/scripts/shoot_civilian.json --data-dir " +
                                    Quote(dir / "data"),
                                dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto dead = Of(run, "actor_dead");
    ASSERT_EQ(dead.size(), 1u);
    auto results = Of(run, "mission_result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["state"], "Fail");
    EXPECT_EQ(results[0]["reason"], 1);
    bool failScreen = false;
    for (const auto& e : Of(run, "result_screen")) failScreen |= e["screen"] == "UI_MissionResultFailMenu" && e["reason"] == 1;
    EXPECT_TRUE(failScreen);
    EXPECT_TRUE(Of(run, "reward").empty());
    auto progress = Of(run, "progress");
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_EQ(progress.back()["coins"], "0");
    EXPECT_EQ(progress.back()["stage"], -1);
}

// The first run's first stage follows its tutorial and the third shows its distance ladder.
TEST(Runner, TheFirstRunPlaysTheTutorialStepsAndTheThirdStagesDistanceLadder) {
    fs::path dir = TempDir("firstrun-hud");
    RunResult run = RunKestrane("--data-dir '" + (dir / "data").string() + "'", dir);
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::string> steps;
    for (const auto& e : Of(run, "tutorial_step")) steps.push_back(e["step"]);
    EXPECT_EQ(steps, (std::vector<std::string>{"aim", "zoom", "shoot"}));
    const auto ladders = Of(run, "scope_ladder");
    ASSERT_FALSE(ladders.empty());
    EXPECT_EQ(ladders.front()["ladder"], "distance");
    EXPECT_FALSE(ladders.front()["labels"].empty());
    const auto texts = Of(run, "hud_text");
    ASSERT_EQ(texts.size(), 3u);  // the mission text of each stage
    fs::remove_all(dir);
}

TEST(Runner, TheReloadAndPauseScriptShowsTheNoticeThenPausesAndContinues) {
    fs::path dir = TempDir("reload-pause");
    RunResult run = PlayStage("Mission_00_Normal_001", "reload_and_pause.json", dir);
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::string> phases;
    for (const auto& e : Of(run, "reload")) phases.push_back(e["phase"]);
    EXPECT_EQ(phases, (std::vector<std::string>{"start", "end"}));
    std::vector<double> scales;
    for (const auto& e : Of(run, "time_scale")) scales.push_back(e["value"]);
    EXPECT_EQ(scales, (std::vector<double>{0.0, 1.0}));
    bool paused = false;
    for (const auto& e : Of(run, "screen_shown")) paused |= e.value("name", "") == "UI_MissionPauseMenu";
    EXPECT_TRUE(paused);
    fs::remove_all(dir);
}

TEST(Runner, ACivilianWhosePatrolEntersTheThreatZoneRunsAndNobodyElse) {
    fs::path dir = TempDir("threat-zone");
    RunResult run = PlayStage("Mission_00_Normal_001", "threat_zone.json", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> runners;
    double patrolAt = -1, runAt = -1;
    for (const auto& m : Of(run, "actor_move")) {
        if (m["actor"] == "Citizen_03" && m["move"] == "patrol") patrolAt = m["time"];
        if (m["move"] != "run_away") continue;
        runners.push_back(m["actor"]);
        runAt = m["time"];
    }
    EXPECT_EQ(runners, std::vector<std::string>{"Citizen_03"});
    // It walks two legs of its patrol first (5 and about 6 units at 1.5 a second).
    ASSERT_GE(patrolAt, 0);
    EXPECT_GT(runAt - patrolAt, 6.0);
    EXPECT_LT(runAt - patrolAt, 9.0);
    EXPECT_TRUE(Of(run, "mission_result").empty());
    fs::remove_all(dir);
}

TEST(Runner, ASpecialStagesWavesStartOnTheFirstDeathAndOnTheStagesSignal) {
    fs::path dir = TempDir("special-waves");
    RunResult run = PlayStage("Mission_00_Special_002", "special_waves.json", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::map<int, double> startedAt;
    for (const auto& w : Of(run, "wave"))
        if (w["state"] == "InProgress") startedAt.emplace(w["index"].get<int>(), w["time"].get<double>());
    double bossDied = -1;
    for (const auto& d : Of(run, "actor_dead"))
        if (d["actor"] == "Target_Boss") bossDied = d["time"];
    double started = -1;
    for (const auto& s : Of(run, "mission_start")) started = s["time"];
    ASSERT_EQ(startedAt.size(), 3u);
    EXPECT_EQ(startedAt[1], bossDied) << "the second wave waits for one death of the first";
    EXPECT_GE(startedAt[2] - started, 6.0) << "the third waits for the stage's graph";
    EXPECT_LT(startedAt[2], bossDied + 3.0);
    const auto results = Of(run, "mission_result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["state"], "Success");
    fs::remove_all(dir);
}

TEST(Runner, ThePrisonEscapeCountdownEndsOnTheFailureScreenWithReasonOne) {
    fs::path dir = TempDir("prison-escape");
    RunResult run = PlayStage("Mission_00_PrisonEscape_000", "prison_escape_timeout.json", dir);
    ASSERT_EQ(run.exitCode, 0);
    const auto counts = Of(run, "countdown");
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front()["text"], "03:00");
    EXPECT_EQ(counts.back()["text"], "00:00");
    const auto results = Of(run, "result_screen");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["reason"], 1);
    fs::remove_all(dir);
}
