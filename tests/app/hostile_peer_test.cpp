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

#include "core/data/DataMission.h"
#include "devserver/DevServer.h"
#include "devserver/RoomRelay.h"
#include "engine/time/DateTime.h"
#include "range/ShootingRangeModeManager.h"
#include "tests/app/RelayRunnerFixture.h"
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
        RelayPeer p;
        const auto joined = JoinTheRunnersRoom(p, relay, "Forger", stop, stuck);
        if (!joined) return;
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

// ----- peers that play by the wire's rules but forge what it carries -----

using SetUp = ShootingRangeModeManager::GameInitialData;
using Seat = ShootingRangeModeManager::PlayerData;

// A shipped balance table, as the runner reads it.
json ShippedTable(const char* name) {
    std::ifstream in(fs::path(KESTRANE_SOURCE_DIR) / "data/tables/balance" / (std::string(name) + ".json"));
    return json::parse(in, nullptr, false);
}

// A notice that a room or player property `key` changed, set by anyone but `notFrom`.
auto Changed(const char* target, const char* key, int notFrom) {
    return [=](const json& m) {
        return m.value("ev", "") == "propertyChanged" && m.value("target", "") == target && m["props"].contains(key) &&
               m.value("actor", 0) != notFrom;
    };
}

// The runner and its servers: a devserver, its room relay and a first run in the test's data folder.
class HostileRunner : public RelayRunnerFixture {
protected:
    void SetUp() override { StartServersAndFirstRun("hostile-peer"); }
    // The shipped match script, with `peer` playing the other seat on its own thread.
    template <class Peer>
    RunResult PlayAgainst(Peer& peer) {
        std::thread t([&] { peer.Play(relay); });
        RunResult run = RunKestrane(common + " --script " + Quote(fs::path(KESTRANE_BUILD_DIR) / "data/scripts/match.json"),
                                    dir / "match");
        peer.stop = true;
        t.join();
        return run;
    }
    static std::string Tail(const RunResult& run) { return run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0); }

};

// Joins the runner's room and publishes a copy of the runner's own seat, which the runner accepts; reports ready
// twice before the set-up, then, well into the match, sends one hit on every target whose time has passed,
// stamped 300 ms after it came up (such hits once won a match 27,781 : 1948 in one frame, and a second ready
// once held the match before its start for good).
struct LateShooter {
    std::atomic<bool> stop{false};
    std::string stuck;
    int actor = 0;
    size_t sent = 0;

    void Play(const devserver::RoomRelay& relay) {
        RelayPeer p;
        const auto joined = JoinTheRunnersRoom(p, relay, "Late", stop, stuck);
        if (!joined) return;
        actor = (*joined)["actor"].get<int>();
        const int timeLimit = json::parse((*joined)["props"]["d"].get<std::string>()).value("TimeLimit", 0);
        const auto runnerSeat = p.WaitFor(Changed("player", "pd", actor), 60);
        if (!runnerSeat) return void(stuck = "the runner's seat");
        json seat = json::parse((*runnerSeat)["props"]["pd"].get<std::string>());
        seat["ActorNumber"] = actor;
        seat["Nickname"] = "Late";
        p.Send({{"op", "setProps"}, {"target", "player"}, {"props", {{"pd", seat.dump()}}}});
        p.Send({{"op", "setProps"}, {"target", "room"}, {"props", {{"r", 1}}}});
        p.Send({{"op", "setProps"}, {"target", "room"}, {"props", {{"r", 1}}}});
        const auto gi = p.WaitFor(Changed("room", "gi", 0), 60);
        if (!gi) return void(stuck = "the set-up");
        const auto got = std::chrono::steady_clock::now();
        SetUp setup;
        if (!engine::json::Read((*gi)["props"]["gi"].get<std::string>(), setup)) return void(stuck = "read the set-up");
        setup.SpawnDataset.ExtendToMatchEnd(timeLimit);
        if (!p.WaitFor(Changed("room", "r", actor), 60)) return void(stuck = "the runner's ready");
        p.Idle(30.0);
        // The runner's clock: its set-up's start, and the time since it came.
        const int64_t runnerNow = setup.GameFinishTimestamp - int64_t(timeLimit) * 1000 +
                                  std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - got).count();
        const auto& targets = setup.SpawnDataset.spawnDataset;
        for (size_t i = 0; i < targets.size(); ++i) {
            const int64_t shot = targets[i].AppearTimestamp + 300;
            if (shot >= runnerNow - 3000) continue;
            p.Call("allBuffered", "ReceiveRPC", json::array({"hsm", json::array({actor, i, 100.0, false, shot})}));
            ++sent;
        }
        while (!stop && p.Open()) p.Idle(0.5);
    }
};

TEST_F(HostileRunner, AnAcceptedSeatsRepeatedReadyAndPastStampedHitsCountForNothing) {
    LateShooter late;
    const RunResult run = PlayAgainst(late);
    ASSERT_TRUE(late.stuck.empty()) << late.stuck;
    EXPECT_EQ(run.exitCode, 0) << Tail(run);
    ASSERT_GT(late.sent, 10u);
    const auto start = Of(run, "match_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["seats"][1]["ai"], false);  // the seat was taken: the calls below are checked one by one
    size_t repeats = 0, tooLate = 0;
    for (const json& r : Of(run, "call_refused")) {
        if (r["sender"] != late.actor) continue;
        const std::string reason = r["reason"];
        // Refusals of one reason in one second share a line and carry their count.
        const size_t count = r.value("count", 1);
        if (r["call"] == "r" && reason.find("repeat") != std::string::npos) repeats += count;
        if (r["call"] == "hsm" && reason.find("ms before this client's") != std::string::npos) tooLate += count;
    }
    EXPECT_EQ(repeats, 1u);
    EXPECT_EQ(tooLate, late.sent);
    for (const json& h : Of(run, "match_hit")) EXPECT_NE(h["shooter"], late.actor) << h.dump();
    // The runner's result and what it pays are a fair win's: nothing of the forged hits counts.
    const auto result = Of(run, "result_screen");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]["other"], 0);
    EXPECT_EQ(result[0]["win"], result[0]["self"].get<int>() > 0);
    const ShootingRangeModeManager::Outcome fair = ShootingRangeModeManager::GetOutcome(result[0]["self"].get<float>(), 0, [] {
        ShootingRangeModeData rules;
        const json table = ShippedTable("ShootingRange");
        rules.InitializeFromDatabase([&](const std::string& key) -> std::optional<std::string> {
            return table.contains(key) && table[key].is_string() ? std::optional<std::string>(table[key].get<std::string>()) : std::nullopt;
        });
        return rules;
    }());
    EXPECT_EQ(result[0]["rankScore"], fair.rankScore);
    EXPECT_EQ(result[0]["scoreCoin"], fair.scoreCoin);
}

// Makes the room with the runner's own terms, as a fair master would, and writes a set-up built from the shipped
// tables with one field forged.
struct HostileMaster {
    std::atomic<bool> stop{false};
    std::string stuck;
    std::function<void(SetUp&)> forge;

    void Play(const devserver::RoomRelay& relay) {
        const json missions = ShippedTable("Missions_Chapter0"), range = ShippedTable("ShootingRange");
        std::optional<DataMission> row;
        if (!DataMission::Deserialize(missions["Chapter0_Mode5"].dump(), row) || !row) return void(stuck = "the shipped row");
        engine::Random random;
        random.Seed(3);
        const auto terms = UI_GlobalRanking::IngameMissionData::FromMissionData(UI_GlobalRanking::MissionData::FromDataMission(*row), random);
        const int64_t minute = (engine::DateTime::UnixEpochTicks + NowMs() * 10000) / engine::DateTime::TicksPerMinute;
        RelayPeer p;
        p.pings = true;
        if (!p.Connect(relay.Port()) || !p.Send({{"op", "connect"}, {"nickname", "Master"}, {"version", "1"}}) ||
            !p.Send({{"op", "create"}, {"lobby", "Range_Chapter0"}, {"maxPlayers", 2},
                     {"props", {{"C0", minute}, {"s", 7}, {"d", engine::json::Write(terms)}}}, {"lobbyProps", {"C0"}}}))
            return void(stuck = "connect");
        const auto joined = p.WaitForEvent("joined", 10);
        if (!joined) return void(stuck = "make the room");
        const int actor = (*joined)["actor"].get<int>();
        if (!p.WaitForEvent("entered", 120)) return void(stuck = "the runner's join");
        p.Send({{"op", "loadScene"}, {"scene", "PVP_0"}});
        const auto runnerSeat = p.WaitFor(Changed("player", "pd", actor), 60);
        if (!runnerSeat) return void(stuck = "the runner's seat");
        const int runner = (*runnerSeat)["actor"].get<int>();
        SetUp setup;
        Seat seat;
        if (!engine::json::Read((*runnerSeat)["props"]["pd"].get<std::string>(), seat)) return void(stuck = "read the seat");
        seat.ActorNumber = runner;
        seat.PositionIndex = 1;
        setup.PlayerDataset[runner] = seat;
        seat.ActorNumber = actor;
        seat.Nickname = "Master";
        seat.PositionIndex = 0;
        setup.PlayerDataset[actor] = seat;
        p.Send({{"op", "setProps"}, {"target", "player"}, {"props", {{"pd", engine::json::Write(seat)}}}});
        setup.ModeData.InitializeFromDatabase([&](const std::string& key) -> std::optional<std::string> {
            return range.contains(key) && range[key].is_string() ? std::optional<std::string>(range[key].get<std::string>()) : std::nullopt;
        });
        // The game's server clock counts from the year 1.
        const int64_t now = engine::DateTime::UnixEpochTicks / engine::DateTime::TicksPerMillisecond + NowMs();
        if (!ShootingMarkSpawnDataset::InitializeFromJson(range[terms.TargetKey].dump(), now, random, setup.SpawnDataset))
            return void(stuck = "the shipped rows");
        setup.GameFinishTimestamp = now + int64_t(terms.TimeLimit) * 1000;
        forge(setup);
        p.Send({{"op", "setProps"}, {"target", "room"}, {"props", {{"gi", engine::json::Write(setup)}}}});
        p.Send({{"op", "setProps"}, {"target", "room"}, {"props", {{"r", 1}}}});
        while (!stop && p.Open()) p.Idle(0.5);
    }
};

struct ForgedSetUp {
    const char* name;
    std::function<void(SetUp&)> forge;
    const char* field;  // what the runner's log names
};
void PrintTo(const ForgedSetUp& row, std::ostream* os) { *os << row.name; }
class HostileMasterRow : public HostileRunner, public ::testing::WithParamInterface<ForgedSetUp> {};

TEST_P(HostileMasterRow, AForgedSetUpEndsTheMatchBeforeAnythingIsBuiltOrPaid) {
    HostileMaster master;
    master.forge = GetParam().forge;
    const RunResult run = PlayAgainst(master);
    ASSERT_TRUE(master.stuck.empty()) << master.stuck;
    const auto lost = Of(run, "match_lost");
    ASSERT_EQ(lost.size(), 1u) << Tail(run);
    EXPECT_NE(lost[0]["reason"].get<std::string>().find(GetParam().field), std::string::npos) << lost[0]["reason"].get<std::string>();
    EXPECT_TRUE(Of(run, "match_start").empty());
    EXPECT_TRUE(Of(run, "match_hit").empty());
    EXPECT_TRUE(Of(run, "result_screen").empty());  // nothing paid, stored or ranked
}

INSTANTIATE_TEST_SUITE_P(
    Fields, HostileMasterRow,
    ::testing::Values(
        // A rank score of 1,001,948 and 1978 coins once reached the game server and its ranking.
        ForgedSetUp{"RuleNumbers",
                    [](SetUp& g) {
                        g.ModeData.Mode5_InGameScoreToBattleCoin = 1;
                        g.ModeData.Mode5_InGameScoreToRankScore = 1;
                        g.ModeData.Mode5_WinRankScore = 1000000;
                    },
                    "ModeData.Mode5_"},
        // A match of 1,000,000 s never ended.
        ForgedSetUp{"FinishTime", [](SetUp& g) { g.GameFinishTimestamp += int64_t(1000000) * 1000; }, "GameFinishTimestamp"},
        // The shipped rows 1 ms apart once built 95,007 targets.
        ForgedSetUp{"Schedule",
                    [](SetUp& g) {
                        int64_t at = g.SpawnDataset.baseTimestamp;
                        for (auto& d : g.SpawnDataset.spawnDataset) {
                            d.AppearDelayTime = 1;
                            d.AppearTimestamp = ++at;
                        }
                    },
                    "SpawnDataset"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
