// Two runner processes on one devserver and its room relay: the second, started once the first has made
// its room, joins it and both load the match scene; a runner alone loads it 3 s after making its room.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/RoomRelay.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::vector<json> ReadEvents(const fs::path& file) {
    std::vector<json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        json j = json::parse(line, nullptr, false);
        if (j.is_object()) out.push_back(j);
    }
    return out;
}

const json* FindEvent(const std::vector<json>& events, const std::string& name, const std::string& key,
                      const std::string& value) {
    for (const auto& e : events)
        if (e.value("event", "") == name && e.value(key, "") == value) return &e;
    return nullptr;
}

class TwoRunners : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kestrane-two-runners-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Kestrane(const std::string& args, const std::string& name) const {
        return std::string(KESTRANE_BUILD_DIR) + "/kestrane --quiet " + args + " --events '" +
               (dir / (name + ".jsonl")).string() + "' > '" + (dir / (name + ".out")).string() + "' 2>&1";
    }
    std::string Script(const char* name = "ranking") const {
        return std::string(KESTRANE_BUILD_DIR) + "/data/scripts/" + name + ".json";
    }
    // One devserver and room relay for both runners, and a first run in each one's data folder ("a", "b");
    // `common` gets the runners' settings option.
    void StartServersAndFirstRuns(std::string& common) {
        devserver::DevServerOptions options;
        options.contentRoot = KESTRANE_BUILD_DIR "/content-server";
        server = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(server->Start());
        relay = std::make_unique<devserver::RoomRelay>();
        ASSERT_TRUE(relay->Start());
        const fs::path settings = dir / "settings.json";
        std::ofstream(settings) << json{{"net.protocolUrl", server->ProtocolUrl()},
                                        {"net.timeUrl", server->TimeUrl()},
                                        {"net.errorLogUrl", server->ErrorLogUrl()},
                                        {"content.serverUrl", server->BaseUrl()},
                                        {"rooms.address", relay->Address()}}
                                           .dump();
        common = "--settings '" + settings.string() + "'";
        for (const char* p : {"a", "b"}) {
            const std::string first = Kestrane(common + " --data-dir '" + (dir / p).string() + "'", std::string("first_") + p);
            ASSERT_EQ(std::system(first.c_str()), 0) << p;
        }
    }
    // Forks a shell that runs `command`.
    static pid_t Spawn(const std::string& command) {
        const pid_t pid = fork();
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }
    // Polls a runner's events until `done` holds of them.
    bool WaitFor(const std::string& name, const std::function<bool(const std::vector<json>&)>& done, int seconds) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (done(ReadEvents(dir / (name + ".jsonl")))) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    static std::vector<json> Of(const std::vector<json>& events, const std::string& name) {
        std::vector<json> out;
        for (const auto& e : events)
            if (e.value("event", "") == name) out.push_back(e);
        return out;
    }
    // Both played one match of two players, and its first `hits` hits read alike on both, each score mirrored.
    static void ExpectOneMatchMirrored(const std::vector<json>& a, const std::vector<json>& b, size_t hits) {
        const auto startA = Of(a, "match_start"), startB = Of(b, "match_start");
        ASSERT_EQ(startA.size(), 1u);
        ASSERT_EQ(startB.size(), 1u);
        EXPECT_EQ(startA[0]["seats"][1]["ai"], false);  // two players
        const auto hitsA = Of(a, "match_hit"), hitsB = Of(b, "match_hit");
        ASSERT_GE(std::min(hitsA.size(), hitsB.size()), hits);
        for (size_t i = 0; i < hits; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(hitsA[i]["index"], hitsB[i]["index"]);
            EXPECT_EQ(hitsA[i]["self"], hitsB[i]["other"]);
            EXPECT_EQ(hitsA[i]["other"], hitsB[i]["self"]);
        }
    }
    fs::path dir;
    std::unique_ptr<devserver::DevServer> server;
    std::unique_ptr<devserver::RoomRelay> relay;
};

TEST_F(TwoRunners, TheSecondJoinsTheFirstsRoomAndBothLoadTheMatch) {
    std::string common;
    ASSERT_NO_FATAL_FAILURE(StartServersAndFirstRuns(common));

    const std::string runA =
        Kestrane(common + " --data-dir '" + (dir / "a").string() + "' --script '" + Script() + "'", "a");
    const pid_t a = fork();
    ASSERT_GE(a, 0);
    if (a == 0) {
        execl("/bin/sh", "sh", "-c", runA.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool created = false;
    while (!created && std::chrono::steady_clock::now() < until) {
        created = FindEvent(ReadEvents(dir / "a.jsonl"), "room", "action", "created") != nullptr;
        if (!created) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(created);
    const std::string runB =
        Kestrane(common + " --data-dir '" + (dir / "b").string() + "' --script '" + Script() + "'", "b");
    EXPECT_EQ(std::system(runB.c_str()), 0);
    int status = 0;
    waitpid(a, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto eventsA = ReadEvents(dir / "a.jsonl");
    const auto eventsB = ReadEvents(dir / "b.jsonl");
    const json* made = FindEvent(eventsA, "room", "action", "created");
    const json* joined = FindEvent(eventsB, "room", "action", "joined");
    ASSERT_TRUE(made && joined);
    EXPECT_EQ((*made)["room"], (*joined)["room"]);
    EXPECT_TRUE((*made)["master"].get<bool>());
    EXPECT_FALSE((*joined)["master"].get<bool>());
    EXPECT_EQ((*joined)["players"], 2);
    EXPECT_TRUE(FindEvent(eventsA, "room", "action", "player_entered"));
    const json* loadedA = FindEvent(eventsA, "scene_loaded", "name", "PVP_0");
    const json* loadedB = FindEvent(eventsB, "scene_loaded", "name", "PVP_0");
    ASSERT_TRUE(loadedA && loadedB);
    // The joiner filled the room: the master did not wait out its 3 s.
    EXPECT_LT((*loadedA)["time"].get<double>() - (*made)["time"].get<double>(), 3.0);
}

// Both play the match script in one room: every hit reaches both with the two scores mirrored. Then the
// joiner freezes: the relay drops it, and the master's computer plays its seat to the result panel.
TEST_F(TwoRunners, OneMatchScoresAlikeOnBothAndAFrozenPeersSeatGoesToTheComputer) {
    std::string common;
    ASSERT_NO_FATAL_FAILURE(StartServersAndFirstRuns(common));
    auto run = [&](const char* p) {
        return Kestrane(common + " --data-dir '" + (dir / p).string() + "' --script '" + Script("match") + "'", p);
    };
    const pid_t a = Spawn(run("a"));
    ASSERT_TRUE(WaitFor("a", [](const auto& e) { return FindEvent(e, "room", "action", "created"); }, 60));
    const pid_t b = Spawn("exec " + run("b"));
    auto hits = [](int n) { return [n](const std::vector<json>& e) { return static_cast<int>(Of(e, "match_hit").size()) >= n; }; };
    const bool played = WaitFor("b", hits(3), 90);
    kill(b, SIGSTOP);  // frozen: its socket stays open and silent
    ASSERT_TRUE(played);

    ASSERT_TRUE(WaitFor("a", [](const auto& e) { return !Of(e, "result_screen").empty(); }, 150));
    kill(b, SIGKILL);
    int status = 0;
    waitpid(b, &status, 0);
    waitpid(a, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto eventsA = ReadEvents(dir / "a.jsonl");
    const auto eventsB = ReadEvents(dir / "b.jsonl");
    const auto hitsA = Of(eventsA, "match_hit"), hitsB = Of(eventsB, "match_hit");
    ASSERT_GE(hitsB.size(), 3u);
    ASSERT_GE(hitsA.size(), hitsB.size());
    ASSERT_NO_FATAL_FAILURE(ExpectOneMatchMirrored(eventsA, eventsB, hitsB.size()));
    const auto takeover = Of(eventsA, "ai_seat");
    ASSERT_EQ(takeover.size(), 1u);
    EXPECT_EQ(takeover[0]["takeover"], true);
    EXPECT_EQ(Of(eventsA, "result_screen")[0]["screen"], "UI_PVPMission_Complete");
    EXPECT_TRUE(FindEvent(eventsA, "screen_shown", "name", "UI_GlobalRanking"));
}

// One runner waits 60 s of simulated time on the ranking screen before its start, so its simulated clock runs a
// minute ahead of the wall clock when its room connects; the other starts once that room is made. Both play the
// match on one clock: the waiting one once played it a minute behind (an "89 s" match against a "29 s" one),
// refused every hit of the other as ahead of its clock, and the two results disagreed.
TEST_F(TwoRunners, ARunnerThatWaitedBeforeItsStartPlaysTheMatchOnTheSameClockAsItsPeer) {
    std::string common;
    ASSERT_NO_FATAL_FAILURE(StartServersAndFirstRuns(common));
    json script = json::parse(std::ifstream(Script("match")), nullptr, false);
    ASSERT_TRUE(script.is_object());
    bool waits = false;
    for (auto& step : script["steps"])
        if (step.contains("wait") && !waits) {
            step["wait"] = 60;  // the one wait on the ranking screen, before the start tap
            waits = true;
        }
    ASSERT_TRUE(waits);
    const fs::path waiting = dir / "match_waiting.json";
    std::ofstream(waiting) << script.dump();
    auto run = [&](const char* p, const std::string& file) {
        return Kestrane(common + " --data-dir '" + (dir / p).string() + "' --script '" + file + "'", p);
    };
    const pid_t a = Spawn(run("a", waiting.string()));
    ASSERT_TRUE(WaitFor("a", [](const auto& e) { return FindEvent(e, "room", "action", "created"); }, 90));
    const pid_t b = Spawn(run("b", Script("match")));
    int status = 0;
    waitpid(b, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    waitpid(a, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto eventsA = ReadEvents(dir / "a.jsonl");
    const auto eventsB = ReadEvents(dir / "b.jsonl");
    for (const auto* events : {&eventsA, &eventsB})
        for (const json& r : Of(*events, "call_refused")) ADD_FAILURE() << r.dump();
    const auto hitsA = Of(eventsA, "match_hit"), hitsB = Of(eventsB, "match_hit");
    ASSERT_FALSE(hitsA.empty());
    ASSERT_EQ(hitsA.size(), hitsB.size());
    ASSERT_NO_FATAL_FAILURE(ExpectOneMatchMirrored(eventsA, eventsB, hitsA.size()));
    EXPECT_LE(std::abs(Of(eventsA, "match_start")[0]["seconds"].get<int>() - Of(eventsB, "match_start")[0]["seconds"].get<int>()), 1);
    const auto resultA = Of(eventsA, "result_screen"), resultB = Of(eventsB, "result_screen");
    ASSERT_EQ(resultA.size(), 1u);
    ASSERT_EQ(resultB.size(), 1u);
    EXPECT_EQ(resultA[0]["self"], resultB[0]["other"]);
    EXPECT_EQ(resultA[0]["other"], resultB[0]["self"]);
}

TEST_F(TwoRunners, ARunnerAloneLoadsTheMatchThreeSecondsAfterMakingItsRoom) {
    const std::string data = " --data-dir '" + (dir / "solo").string() + "'";
    ASSERT_EQ(std::system(Kestrane(data, "first").c_str()), 0);
    ASSERT_EQ(std::system(Kestrane(data + " --script '" + Script() + "'", "solo").c_str()), 0);
    const auto events = ReadEvents(dir / "solo.jsonl");
    const json* made = FindEvent(events, "room", "action", "created");
    const json* loaded = FindEvent(events, "scene_loaded", "name", "PVP_0");
    ASSERT_TRUE(made && loaded);
    EXPECT_GE((*loaded)["time"].get<double>() - (*made)["time"].get<double>(), 3.0 - 1e-3);
    EXPECT_TRUE(FindEvent(events, "rooms_started", "event", "rooms_started"));
}

}  // namespace
