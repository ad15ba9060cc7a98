// The runner as a player's first start would run it: a fresh data folder, frames stepped, the events file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {
struct RunResult {
    int exitCode = -1;
    std::vector<nlohmann::json> events;
};

RunResult RunKestrane(const std::string& args, const fs::path& dir) {
    fs::create_directories(dir);
    fs::path events = dir / "events.jsonl";
    std::string cmd = std::string(KESTRANE_BUILD_DIR) + "/kestrane --quiet --events '" + events.string() + "' " +
                      args + " > '" + (dir / "stdout.txt").string() + "' 2>&1";
    RunResult run;
    int status = std::system(cmd.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(events);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) run.events.push_back(nlohmann::json::parse(line));
    return run;
}

std::vector<std::string> Names(const RunResult& run, const std::string& event) {
    std::vector<std::string> out;
    for (const auto& e : run.events)
        if (e["event"] == event) out.push_back(e.value("name", ""));
    return out;
}

fs::path TempDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("kestrane-runner-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    return d;
}
}  // namespace

TEST(Runner, WritesEveryEventWithFrameAndTime) {
    fs::path dir = TempDir("events");
    RunResult run = RunKestrane("--frames 30 --data-dir '" + (dir / "data").string() + "'", dir);
    ASSERT_EQ(run.exitCode, 0);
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
    fs::remove_all(dir);
}

TEST(Runner, RefusesBadArguments) {
    fs::path dir = TempDir("args");
    for (const char* bad : {"--frames", "--frames -3", "--frames 2 --seconds 1", "--no-such-option"}) {
        RunResult run = RunKestrane(bad, dir);
        EXPECT_EQ(run.exitCode, 2) << bad;
    }
    fs::remove_all(dir);
}

TEST(Runner, AnUnknownSceneIsAnError) {
    fs::path dir = TempDir("scene");
    RunResult run = RunKestrane("--frames 10 --scene No_Such_Scene --data-dir '" + (dir / "data").string() + "'", dir);
    EXPECT_EQ(run.exitCode, 1);
    fs::remove_all(dir);
}

TEST(Runner, ScriptWaitsForScenesAndFailsClearly) {
    fs::path dir = TempDir("script");
    fs::create_directories(dir);
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    std::string ok = write("ok.json", R"({"steps":[{"expect_scene":"02_DataLoader","timeout":10},{"wait":0.5}]})");
    RunResult run = RunKestrane("--script '" + ok + "' --data-dir '" + (dir / "d1").string() + "'", dir);
    EXPECT_EQ(run.exitCode, 0);
    auto loaded = Names(run, "scene_loaded");
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "02_DataLoader"), loaded.end());

    std::string never = write("never.json", R"({"steps":[{"expect_scene":"No_Such_Scene","timeout":1}]})");
    run = RunKestrane("--script '" + never + "' --data-dir '" + (dir / "d2").string() + "'", dir);
    EXPECT_EQ(run.exitCode, 1);
    bool reported = false;
    for (const auto& e : run.events) reported |= e["event"] == "script_failed";
    EXPECT_TRUE(reported);

    std::string bad = write("bad.json", R"({"steps": 3})");
    run = RunKestrane("--script '" + bad + "'", dir);
    EXPECT_EQ(run.exitCode, 1);
    fs::remove_all(dir);
}

namespace {
std::vector<nlohmann::json> Of(const RunResult& run, const std::string& event) {
    std::vector<nlohmann::json> out;
    for (const auto& e : run.events)
        if (e["event"] == event) out.push_back(e);
    return out;
}
}  // namespace

// A first start on a fresh folder, then a second start on the same folder, as on one phone.
TEST(Runner, BootsAndASecondStartKeepsWhatTheFirstWrote) {
    fs::path dir = TempDir("boot");
    const std::string data = (dir / "data").string();
    RunResult first = RunKestrane("--seconds 3 --grant coins=1200 --data-dir '" + data + "'", dir);
    ASSERT_EQ(first.exitCode, 0);

    auto loaded = Names(first, "scene_loaded");
    ASSERT_GE(loaded.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(loaded.begin(), loaded.begin() + 3),
              (std::vector<std::string>{"00_BlankLoader", "01_MainCore", "02_DataLoader"}));
    bool balanceSent = false;
    for (const auto& e : Of(first, "request_sent")) balanceSent |= e["protocol"] == "Protocol_GetServerBalanceData";
    EXPECT_TRUE(balanceSent);
    for (const char* f : {"arbszPsOCg.es", "cpuofzjACp.es", "B2GVHaBkxC.es", "L2xXieoJDX.es"})
        EXPECT_TRUE(fs::exists(fs::path(data) / f)) << f;
    std::ifstream progressFile(fs::path(data) / "arbszPsOCg.es");
    nlohmann::json progress = nlohmann::json::parse(progressFile, nullptr, false);
    ASSERT_TRUE(progress.is_object());
    for (auto it = progress.begin(); it != progress.end(); ++it) EXPECT_EQ(it.key().rfind("USD_", 0), 0u) << it.key();
    std::ifstream prefsFile(fs::path(data) / "DevicePreferences.json");
    nlohmann::json prefs = nlohmann::json::parse(prefsFile, nullptr, false);
    EXPECT_TRUE(prefs.contains("InitDataBalance_v2"));
    EXPECT_TRUE(prefs.contains("InitDataLocalization_v2"));
    auto firstSteps = Of(first, "analytics");
    size_t flowSteps = 0;
    for (const auto& e : firstSteps) flowSteps += e["name"] == "FIRST_TIME_FLOW";
    EXPECT_GT(flowSteps, 0u);
    EXPECT_FALSE(Of(first, "bundle_downloaded").empty());

    RunResult second = RunKestrane("--seconds 3 --grant coins=34 --data-dir '" + data + "'", dir);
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
    fs::remove_all(dir);
}

// A mission loaded directly: the briefing, its start button tapped through a touch, a drag turning the view.
TEST(Runner, MissionStartsFromItsBriefingAndADragTurnsTheView) {
    fs::path dir = TempDir("mission");
    fs::create_directories(dir);
    const std::string script = (dir / "mission.json").string();
    std::ofstream(script) << R"({"steps":[
        {"expect_screen":"UI_MissionInfoMenu","timeout":20},
        {"wait":1},
        {"tap":"Panel/Button_MissionStart","screen":"UI_MissionInfoMenu"},
        {"wait":0.5},
        {"drag":[200,-50],"frames":15},
        {"wait":1},
        {"drag":[0,150],"frames":10,"on":"ControlUI/ZoomUI/Button_Slider"},
        {"wait":1}]})";
    RunResult run = RunKestrane("--mission Mission_00_Normal_000 --script '" + script + "' --data-dir '" +
                                    (dir / "data").string() + "'",
                                dir);
    ASSERT_EQ(run.exitCode, 0);
    auto at = [&](const std::string& event) {
        for (size_t i = 0; i < run.events.size(); ++i)
            if (run.events[i]["event"] == event) return static_cast<long>(i);
        return -1L;
    };
    EXPECT_EQ(Names(run, "scene_loaded").back(), "Mission_00_Normal_000");
    ASSERT_GE(at("mission_ready"), 0);
    ASSERT_GE(at("weapon_armed"), 0);
    ASSERT_GE(at("mission_start"), 0);
    EXPECT_LT(at("mission_ready"), at("mission_start"));
    EXPECT_LT(at("tap"), at("mission_start"));
    auto looks = Of(run, "look");
    ASSERT_FALSE(looks.empty());
    EXPECT_GT(looks.back()["yaw"].get<double>(), 0.0);  // a drag to the right turns right
    auto zooms = Of(run, "zoom");
    ASSERT_FALSE(zooms.empty());  // the knob pushed up zooms in: a narrower view
    EXPECT_GT(zooms.back()["level"].get<double>(), 1.0);
    EXPECT_LT(zooms.back()["fov"].get<double>(), zooms.front()["fov"].get<double>() + 1e-9);
    fs::remove_all(dir);
}

// What scripts/play does with no options: sign in as a guest, the lobby, then the opening stages played
// through touches (a miss, then hits), each clear paid, and back in the lobby.
TEST(Runner, TheBuiltInFirstRunClearsTheOpeningStagesAndReturnsToTheLobby) {
    fs::path dir = TempDir("firstrun");
    const std::string data = (dir / "data").string();
    RunResult run = RunKestrane("--data-dir '" + data + "'", dir);
    ASSERT_EQ(run.exitCode, 0);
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
    std::ifstream progressFile(fs::path(data) / "arbszPsOCg.es");
    nlohmann::json saved = nlohmann::json::parse(progressFile, nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.value("USD_UserXp", nlohmann::json()).dump(), nlohmann::json(std::to_string(exp)).dump());
    EXPECT_EQ(saved.value("USD_UserMaxStage_Normal_0", nlohmann::json()), "2");
    // Coins are kept as groups of three digits, lowest first.
    nlohmann::json groups = nlohmann::json::parse(saved.value("USD_UserCoin", "[]"), nullptr, false);
    ASSERT_TRUE(groups.is_array());
    long long stored = 0, scale = 1;
    for (const auto& g : groups) {
        stored += g.get<long long>() * scale;
        scale *= 1000;
    }
    EXPECT_EQ(stored, coins);

    // The same device again: the saved guest goes straight to the server check, without the guest panel.
    fs::path lobby = dir / "lobby.json";
    std::ofstream(lobby) << R"({"steps": [{"expect_screen": "UI_MainMenu", "timeout": 60}]})";
    RunResult again = RunKestrane("--script '" + lobby.string() + "' --data-dir '" + data + "'", dir);
    EXPECT_EQ(again.exitCode, 0);
    bool panel = false, login = false;
    for (const auto& s : Names(again, "screen_shown")) panel |= s == "UI_PopUp_GuestLogin";
    for (const auto& e : Of(again, "reply")) login |= e["protocol"] == "Protocol_ServerCheck" && e["rCode"] == 0;
    EXPECT_FALSE(panel);
    EXPECT_TRUE(login);
    fs::remove_all(dir);
}

// Shooting a bystander loses the stage: the failure screen with reason 1, nothing paid.
TEST(Runner, AScriptThatShootsACivilianEndsOnTheFailureScreen) {
    fs::path dir = TempDir("civilian");
    RunResult run = RunKestrane("--script '" + std::string(KESTRANE_BUILD_DIR) +
                                    "/data/scripts/shoot_civilian.json' --data-dir '" + (dir / "data").string() + "'",
                                dir);
    ASSERT_EQ(run.exitCode, 0);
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
    fs::remove_all(dir);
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
    RunResult run = RunKestrane("--mission Mission_00_Normal_001 --script '" + std::string(KESTRANE_BUILD_DIR) +
                                    "/data/scripts/reload_and_pause.json' --data-dir '" + (dir / "data").string() + "'",
                                dir);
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

TEST(Runner, ThePrisonEscapeCountdownEndsOnTheFailureScreenWithReasonOne) {
    fs::path dir = TempDir("prison-escape");
    RunResult run = RunKestrane("--mission Mission_00_PrisonEscape_000 --script '" + std::string(KESTRANE_BUILD_DIR) +
                                    "/data/scripts/prison_escape_timeout.json' --data-dir '" +
                                    (dir / "data").string() + "'",
                                dir);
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
