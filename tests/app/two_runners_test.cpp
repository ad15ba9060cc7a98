// Two runner processes on one devserver and its room relay: the second, started once the first has made
// its room, joins it and both load the match scene; a runner alone loads it 3 s after making its room.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    std::string Script() const { return std::string(KESTRANE_BUILD_DIR) + "/data/scripts/ranking.json"; }
    fs::path dir;
};

TEST_F(TwoRunners, TheSecondJoinsTheFirstsRoomAndBothLoadTheMatch) {
    devserver::DevServerOptions options;
    options.contentRoot = KESTRANE_BUILD_DIR "/content-server";
    devserver::DevServer server(options);
    ASSERT_TRUE(server.Start());
    devserver::RoomRelay relay;
    ASSERT_TRUE(relay.Start());
    const fs::path settings = dir / "settings.json";
    std::ofstream(settings) << json{{"net.protocolUrl", server.ProtocolUrl()},
                                    {"net.timeUrl", server.TimeUrl()},
                                    {"net.errorLogUrl", server.ErrorLogUrl()},
                                    {"content.serverUrl", server.BaseUrl()},
                                    {"rooms.address", relay.Address()}}
                                       .dump();
    const std::string common = "--settings '" + settings.string() + "'";
    for (const char* p : {"a", "b"}) {
        const std::string first = Kestrane(common + " --data-dir '" + (dir / p).string() + "'", std::string("first_") + p);
        ASSERT_EQ(std::system(first.c_str()), 0) << p;
    }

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
