// The runner plays the match script while a forger takes the second seat of its room on the devserver's
// relay: a seat declaring an attack of 1e30, and three seconds after the start a hit of 1e9 on every target
// and calls whose numbers wrap. The runner refuses every one of them and plays its own match to the result
// (the forged hits once scored about 50,000 points in one frame and no target ever came up for the player);
// the HUD's feed shows each scored hit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/RoomRelay.h"
#include "tests/app/RunKestrane.h"
#include "tests/devserver/RelayPeer.h"

using nlohmann::json;

namespace {

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The forger, on its own thread: what it got to do, and the calls it forged.
struct Forger {
    std::atomic<bool> stop{false};
    std::string stuck;  // the step it never got past
    int actor = 0;
    std::vector<json> forged;

    void Play(const devserver::RoomRelay& relay) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (relay.Rooms().empty() && !stop && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (relay.Rooms().empty()) return void(stuck = "the runner made no room");
        RelayPeer p;
        p.pings = true;
        if (!p.Connect(relay.Port()) || !p.Send({{"op", "connect"}, {"nickname", "Forger"}, {"version", "1"}}) ||
            !p.Send({{"op", "joinRandom"}, {"lobby", "Range_Chapter0"}, {"filter", ""}, {"maxPlayers", 2}}))
            return void(stuck = "connect");
        const auto joined = p.WaitForEvent("joined", 10);
        if (!joined) return void(stuck = "join the runner's room");
        actor = (*joined)["actor"].get<int>();
        // The shipped row's weapon, with an attack no part can give it.
        const json weapon = {{"id", "1001"}, {"weaponType", "1"}, {"normal_attack", "1e30"}, {"max_attack", "1e30"},
                             {"one_shotQuantity", "1"}, {"shoot_delay", "1.2"}};
        const json seat = {{"ActorNumber", actor}, {"Nickname", "Forger"}, {"IsAI", false}, {"PositionIndex", 0},
                           {"Position", {{"x", 0}, {"y", 0}, {"z", 0}}}, {"Weapon", weapon}, {"HaveSilencer", false},
                           {"AiParameter", nullptr}};
        p.Send({{"op", "setProps"}, {"target", "player"}, {"props", {{"pd", seat.dump()}}}});
        auto changed = [](const char* key, int notFrom) {
            return [key, notFrom](const json& m) {
                return m.value("ev", "") == "propertyChanged" && m.value("target", "") == "room" &&
                       m["props"].contains(key) && m.value("actor", 0) != notFrom;
            };
        };
        if (!p.WaitFor(changed("gi", 0), 60)) return void(stuck = "the set-up");
        p.Send({{"op", "setProps"}, {"target", "room"}, {"props", {{"r", 1}}}});
        if (!p.WaitFor(changed("r", actor), 60)) return void(stuck = "the runner's ready");
        p.Idle(3.0);
        const int64_t now = NowMs();
        for (int index = 0; index <= 80; ++index) forged.push_back(json::array({"hsm", json::array({actor, index, 1e9, false, now})}));
        forged.push_back(json::array({"hsm", json::array({int64_t(1) << 40, 0, 100.0, false, now})}));
        forged.push_back(json::array({"hsm", json::array({actor, int64_t(1) << 40, 100.0, false, now})}));
        forged.push_back(json::array({"hsm", json::array({actor + 0.5, 0, 100.0, false, now})}));
        forged.push_back(json::array({"sho", json::array({1, {{"x", 1}, {"y", 0}, {"z", 0}}})}));
        for (const json& call : forged) p.Call("allBuffered", "ReceiveRPC", call);
        while (!stop && p.Open()) p.Idle(0.5);
    }
};

TEST(HostilePeer, EveryForgedCallIsRefusedAndTheRunnersMatchPlaysToItsResult) {
    const fs::path dir = TempDir("hostile-peer");
    devserver::DevServerOptions options;
    options.contentRoot = KESTRANE_BUILD_DIR "/content-server";
    devserver::DevServer server(options);
    ASSERT_TRUE(server.Start());
    devserver::RoomRelay relay;
    ASSERT_TRUE(relay.Start());
    const fs::path settings = dir / "settings.json";
    std::ofstream(settings) << json{{"net.protocolUrl", server.ProtocolUrl()}, {"net.timeUrl", server.TimeUrl()},
                                    {"net.errorLogUrl", server.ErrorLogUrl()}, {"content.serverUrl", server.BaseUrl()},
                                    {"rooms.address", relay.Address()}}
                                   .dump();
    const std::string common = "--settings " + Quote(settings) + " --data-dir " + Quote(dir / "data");
    ASSERT_EQ(RunKestrane(common, dir / "first").exitCode, 0);

    Forger forger;
    std::thread peer([&] { forger.Play(relay); });
    const RunResult run =
        RunKestrane(common + " --script " + Quote(fs::path(KESTRANE_BUILD_DIR) / "data/scripts/match.json"), dir / "match");
    forger.stop = true;
    peer.join();
    ASSERT_TRUE(forger.stuck.empty()) << forger.stuck;
    EXPECT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);

    const auto refused = Of(run, "call_refused");
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused[0]["call"], "pd");  // the seat: the computer plays it
    size_t calls = 0;
    for (const json& r : refused)
        calls += r["sender"] == forger.actor && (r["call"] == "hsm" || r["call"] == "sho") ? r["count"].get<size_t>() : 0;
    EXPECT_EQ(calls, forger.forged.size());
    // The HUD's feed shows every scored hit, the player's and the computer's, as it is scored (no content
    // once wired the feed, and a match showed no score line at all).
    std::vector<int> scored, lines;
    for (const json& h : Of(run, "match_hit")) {
        EXPECT_LT(h["damage"].get<double>(), 1000.0) << h.dump();
        if (h["points"].get<int>() > 0) scored.push_back(h["points"].get<int>());
    }
    for (const json& l : Of(run, "score_line")) lines.push_back(l["score"].get<int>());
    EXPECT_FALSE(scored.empty());
    EXPECT_EQ(lines, scored);
    const auto start = Of(run, "match_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["seats"][1]["ai"], true);
    ASSERT_EQ(Of(run, "result_screen").size(), 1u);
    EXPECT_EQ(Of(run, "result_screen")[0]["screen"], "UI_PVPMission_Complete");
}

}  // namespace
