#pragma once
// A runner's servers for a match against a peer the test plays itself: a devserver, its room relay, and a
// first run played in the test's data folder, whose settings point the runner at both.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "devserver/DevServer.h"
#include "devserver/RoomRelay.h"
#include "tests/app/RunKestrane.h"
#include "tests/devserver/RelayPeer.h"

class RelayRunnerFixture : public ::testing::Test {
protected:
    // `name` names the test's folder.
    void StartServersAndFirstRun(const std::string& name) {
        dir = TempDir(name);
        devserver::DevServerOptions options;
        options.contentRoot = KESTRANE_BUILD_DIR "/content-server";
        server = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(server->Start());
        ASSERT_TRUE(relay.Start());
        const fs::path settings = dir / "settings.json";
        std::ofstream(settings) << nlohmann::json{{"net.protocolUrl", server->ProtocolUrl()},
                                                  {"net.timeUrl", server->TimeUrl()},
                                                  {"net.errorLogUrl", server->ErrorLogUrl()},
                                                  {"content.serverUrl", server->BaseUrl()},
                                                  {"rooms.address", relay.Address()}}
                                       .dump();
        common = "--settings " + Quote(settings) + " --data-dir " + Quote(dir / "data");
        ASSERT_EQ(RunKestrane(common, dir / "first").exitCode, 0);
    }

    fs::path dir;
    std::unique_ptr<devserver::DevServer> server;
    devserver::RoomRelay relay;
    std::string common;
};

// A peer of the test's joins the runner's room as `nickname` once the runner has made it (within 120 s, or
// until `stop`): the relay's "joined" event, or none, with `stuck` naming the step it never got past.
inline std::optional<nlohmann::json> JoinTheRunnersRoom(RelayPeer& p, const devserver::RoomRelay& relay,
                                                        const std::string& nickname, const std::atomic<bool>& stop,
                                                        std::string& stuck) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (relay.Rooms().empty() && !stop && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (relay.Rooms().empty()) {
        stuck = "the runner made no room";
        return std::nullopt;
    }
    p.pings = true;
    if (!p.Connect(relay.Port()) || !p.Send({{"op", "connect"}, {"nickname", nickname}, {"version", "1"}}) ||
        !p.Send({{"op", "joinRandom"}, {"lobby", "Range_Chapter0"}, {"filter", ""}, {"maxPlayers", 2}})) {
        stuck = "connect";
        return std::nullopt;
    }
    std::optional<nlohmann::json> joined = p.WaitForEvent("joined", 10);
    if (!joined) stuck = "join the runner's room";
    return joined;
}
