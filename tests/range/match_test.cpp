// A whole shooting-range match as the game plays it: from the ranking's start button to the result panel,
// alone against the computer or against a peer the test drives over the loopback relay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <malloc.h>

#include "core/GameUtils.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/log/EventLog.h"
#include "mission/CurrencyUtils.h"
#include "mission/Mission_X.h"
#include "range/PhotonLauncher.h"
#include "range/ShootingMark.h"
#include "range/ShootingMarkManager.h"
#include "range/ShootingRangeModeManager.h"
#include "range/UI_PVPMission_Complete.h"
#include "engine/pool/Pool.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/range/RangeFixture.h"

namespace {

using json = nlohmann::json;

class Match : public RangeFixture {
protected:
    ShootingRangeModeManager* Controller() const {
        Mission_X* m = Mission_X::Instance();
        return m ? m->ShootingRangeModeManager.Get() : nullptr;
    }
    static std::vector<json> Fields(const char* event) {
        std::vector<json> out;
        for (const auto& e : engine::EventLog::Find(event)) out.push_back(e.fields);
        return out;
    }
    static size_t Count(const char* event) { return engine::EventLog::Find(event).size(); }
    // Refused calls: each line counts the refusals of one sender for one reason within a second.
    static size_t RefusedCount(const char* reasonPart = "") {
        size_t n = 0;
        for (const json& r : Fields("call_refused"))
            if (r["reason"].get<std::string>().find(reasonPart) != std::string::npos) n += r["count"].get<size_t>();
        return n;
    }
    static bool Started() { return Count("match_start") > 0; }
    // The ranking's start: the game creates a room of the chapter's lobby and waits 3 s for a second player.
    void StartCreating() {
        ASSERT_NE(OpenRanking(), nullptr);
        ASSERT_TRUE(RankingIn());
        ASSERT_TRUE(Press("UI_GlobalRanking", "SideMenu/Button_Start"));
        ASSERT_TRUE(Run([] { return engine::RoomClient::Shared().InRoom(); }));
    }
    // The peer joins the game's room and publishes its seat ("pd"); the set-up comes back.
    void PeerPublishesItsSeat() {
        ConnectPeer();
        peer.SetSceneLoader([](const std::string&) {});
        peer.SetAutomaticallySyncScene(true);
        ASSERT_TRUE(peer.JoinRandomRoom("Range_Chapter0", "C0 > " + std::to_string(GameUtils::GetServerTimeMin() - 3), 2));
        ASSERT_TRUE(Run([&] { return peer.InRoom(); }));
        ShootingRangeModeManager::PlayerData seat;
        seat.Nickname = "Rival";
        // The shipped row as an honest client publishes it: attack 100, under the terms' cap; max attack 139.
        const std::optional<DataWeapon> w = core->balanceDataManager_v2->GetWeaponData("Key_SniperRifle_T0-1");
        ASSERT_TRUE(w);
        seat.Weapon = *w;
        peer.SetPlayerProperties({{"pd", engine::json::Write(seat)}});
        ASSERT_TRUE(Run([&] { return peer.RoomProperties().contains("gi"); }, 20));
    }
    // ... and plays it: ready once the set-up is in.
    void PeerTakesTheSecondSeat() {
        ASSERT_NO_FATAL_FAILURE(PeerPublishesItsSeat());
        peer.SetRoomProperties({{"r", 1}});
        ASSERT_TRUE(Run(Started, 20));
    }

    // The peer makes the room and is its master; the game joins it from the ranking and follows into the match.
    void JoinThePeersRoom(const std::string& terms = "") {
        ConnectPeer();
        peer.CreateRoom("Range_Chapter0", 2,
                        {{"C0", GameUtils::GetServerTimeMin()}, {"s", 7}, {"d", terms.empty() ? OwnTerms() : terms}}, {"C0"});
        ASSERT_TRUE(Run([&] { return peer.InRoom(); }));
        ASSERT_NE(OpenRanking(), nullptr);
        ASSERT_TRUE(RankingIn());
        ASSERT_TRUE(Press("UI_GlobalRanking", "SideMenu/Button_Start"));
        ASSERT_TRUE(Run([&] { return peerLog.Has("entered"); }));
        peer.SetSceneLoader([](const std::string&) {});
        ASSERT_TRUE(peer.LoadLevel("PVP_0"));
    }
    // A target on the range now, by its index in the hit calls; with `upFor`, one that came up that many ms ago.
    int TargetUp(int64_t upFor = 0) {
        int index = -1;
        Run([&] {
            const ShootingMarkManager* range = Controller()->SpawnManager.Get();
            const int64_t now = GameUtils::GetServerTimeMs();
            const ShootingMark* m = range->LongestWaitingTarget(now);
            if (m && m->data.AppearTimestamp > now - upFor) m = nullptr;
            for (size_t i = 0; i < range->marks.size() && !m && upFor > 0; ++i) {
                const ShootingMark* t = range->marks[i].Get();
                if (t && t->isAlive && t->isSpawned && t->data.AppearTimestamp <= now - upFor && now < t->data.WaitingCompleteTimestamp)
                    m = t;
            }
            index = m ? range->GetShootingMarkIndex(m) : -1;
            return index >= 0;
        });
        return index;
    }
    // A target that was on the range at `at`, or -1.
    int UpAt(int64_t at) const {
        const ShootingMarkManager* range = Controller()->SpawnManager.Get();
        for (size_t i = 0; i < range->marks.size(); ++i) {
            const ShootingMark* t = range->marks[i].Get();
            if (t && t->data.AppearTimestamp <= at && at < t->data.EscapeCompleteTimestamp) return static_cast<int>(i);
        }
        return -1;
    }
    void PeerCall(const std::string& name, const json& args, engine::RoomTarget target = engine::RoomTarget::AllBuffered) {
        peer.Call(target, "ReceiveRPC", json::array({name, args}));
    }
    void StartMatch() {
        ASSERT_NE(OpenRanking(), nullptr);
        ASSERT_TRUE(RankingIn());
        ASSERT_TRUE(Press("UI_GlobalRanking", "SideMenu/Button_Start"));
        ASSERT_TRUE(Run([&] { return engine::SceneManager::IsLoaded("PVP_0") && Controller(); }, 20));
    }
};

TEST_F(Match, AloneTheComputerTakesTheEmptySeatAndTheMatchEndsOnTheResultPanel) {
    StartMatch();
    // Focus back before play leaves the countdown alone: it would end the match at once.
    Controller()->OnApplicationFocus(true);
    Run([] { return false; }, 0.2);
    EXPECT_EQ(Count("result_screen"), 0u);
    const CurrencyAmount coinsBefore = progress->GetBattleCoin();
    ASSERT_TRUE(Run([] { return !engine::EventLog::Find("match_start").empty(); }, 20));
    const json start = Fields("match_start").front();
    ASSERT_EQ(start["seats"].size(), 2u);
    EXPECT_EQ(start["seats"][0]["actor"], 1);
    EXPECT_EQ(start["seats"][0]["local"], true);
    EXPECT_EQ(start["seats"][1]["actor"], 2);
    EXPECT_EQ(start["seats"][1]["ai"], true);
    EXPECT_GT(start["targets"].get<int>(), 40);
    EXPECT_EQ(Controller()->Launcher->ReadyCount, 2);  // the master counts the computer seat ready

    ASSERT_TRUE(Run([] { return !engine::EventLog::Find("result_screen").empty(); }, 30));
    const json result = Fields("result_screen").back();
    int computer = 0;
    for (const json& h : Fields("match_hit")) computer += h["ai"] == true ? h["points"].get<int>() : 0;
    EXPECT_GT(computer, 0);
    EXPECT_EQ(result["other"], Fields("match_hit").back()["other"]);  // the running totals, truncated once
    EXPECT_EQ(result["screen"], "UI_PVPMission_Complete");
    EXPECT_EQ(result["battleCoin"], 30);
    CurrencyAmount expected = coinsBefore;
    CurrencyUtils::Plus(expected, std::to_string(30 + result["scoreCoin"].get<int>()));
    EXPECT_EQ(CurrencyUtils::GetCountToFullString(progress->GetBattleCoin()), CurrencyUtils::GetCountToFullString(expected));
    const size_t results = Count("result_screen");
    Controller()->GameFinish();  // the second call changes nothing
    EXPECT_EQ(Count("result_screen"), results);

    // Next goes back to the ranking, which asks the server again and shows the registered score.
    ASSERT_TRUE(Controller()->UI_MissionMenu_Complete->Button_Next->Click());
    ASSERT_TRUE(Run([&] { return ui->OpenScreen("UI_GlobalRanking") != nullptr; }, 20));
    ASSERT_TRUE(Run([] { return engine::EventLog::Find("ranking").size() >= 2; }, 20));
}

// The connection lost as the service's causes 3 and 5 say: a rejoin takes the seat back and the match goes
// on, the room's buffered hits replayed to it are dropped as seen; a rejoin that fails goes to the lobby.
TEST_F(Match, ATimedOutClientRejoinsAndPlaysOnAndAFailedRejoinGoesToTheLobby) {
    StartCreating();
    PeerTakesTheSecondSeat();  // the peer keeps the room open while this client is away
    PeerCall("hsm", json::array({2, TargetUp(), 139.0, false, GameUtils::GetServerTimeMs()}));
    ASSERT_TRUE(Run([] { return Count("match_hit") >= 1; }));
    engine::RoomClient& client = engine::RoomClient::Shared();
    PhotonLauncher* launcher = Controller()->Launcher.Get();
    // The socket goes quietly; then the launcher hears the cause a timed-out client would.
    auto lose = [&](const char* cause) {
        client.RemoveListener(launcher);
        client.Disconnect();
        client.Pump();
        // The relay has let the seat go, as it has when it timed the client out.
        Run([&] {
            const auto rooms = relay->Running() ? relay->Rooms() : std::vector<devserver::RoomSnapshot>{};
            return rooms.empty() || rooms[0].inactivePlayers > 0;
        });
        client.AddListener(launcher);
        launcher->OnDisconnected(cause);
    };
    lose("ServerTimeout");
    ASSERT_TRUE(Run([&] { return client.InRoom(); }));
    EXPECT_EQ(Count("match_lost"), 0u);
    Run([] { return false; }, 0.5);
    bool replayDropped = false;
    for (const json& r : Fields("call_refused")) replayDropped |= r["reason"].get<std::string>().find("replay") != std::string::npos;
    EXPECT_TRUE(replayDropped);
    const size_t hits = Count("match_hit");
    PeerCall("hsm", json::array({2, TargetUp(), 139.0, false, GameUtils::GetServerTimeMs()}));
    ASSERT_TRUE(Run([&] { return Count("match_hit") > hits; }));  // the match goes on

    relay->Stop();
    lose("DisconnectByServerLogic");
    ASSERT_TRUE(Run([] { return Count("match_lost") > 0; }, 20));
    ASSERT_TRUE(Run([&] { return ui->OpenScreen("UI_GlobalRanking") != nullptr; }, 20));
    EXPECT_EQ(Count("result_screen"), 0u);
}

TEST(MatchOutcome, ATieIsADefeatAndWholeUnitsCount) {
    struct Case {
        const char* name;
        float self, other;
        bool win;
        int rankScore, scoreCoin;
    };
    const ShootingRangeModeData rules;  // win 5, defeat 1, 3000 points a rank unit, 1000 a coin
    for (const Case& c : {Case{"4000 to 4000", 4000, 4000, false, 1 + 1, 4}, Case{"7500 wins", 7500, 0, true, 5 + 2, 7},
                          Case{"a fraction short of a unit", 2999.9f, 3000, false, 1, 2}}) {
        SCOPED_TRACE(c.name);
        const auto o = ShootingRangeModeManager::GetOutcome(c.self, c.other, rules);
        EXPECT_EQ(o.win, c.win);
        EXPECT_EQ(o.rankScore, c.rankScore);
        EXPECT_EQ(o.scoreCoin, c.scoreCoin);
    }
}

TEST_F(Match, TwoPlayersEachReportOneReadyAndThePeersCallsAreCheckedBeforeTheyScore) {
    StartCreating();
    PeerTakesTheSecondSeat();
    ShootingRangeModeManager* match = Controller();
    ASSERT_EQ(match->GameData.PlayerDataset.size(), 2u);
    EXPECT_FALSE(match->GameData.PlayerDataset.at(2).IsAI);
    EXPECT_EQ(match->Launcher->ReadyCount, 2);  // one from each client
    // A hit 2.5 s late is refused below: some target must have been up that long ago.
    ASSERT_TRUE(Run([&] { return UpAt(GameUtils::GetServerTimeMs() - 3000) >= 0; }, 20));

    const int up = TargetUp();
    ASSERT_GE(up, 0);
    const int64_t now = GameUtils::GetServerTimeMs();
    // A target the schedule brings up only later: a hit on it now is forged.
    const ShootingMarkManager* targets = match->SpawnManager.Get();
    int comingUp = -1;
    for (size_t i = 0; i < targets->marks.size() && comingUp < 0; ++i)
        if (targets->marks[i]->data.AppearTimestamp > now + 5000) comingUp = static_cast<int>(i);
    ASSERT_GE(comingUp, 0);
    const int64_t comingUpAt = targets->marks[static_cast<size_t>(comingUp)]->data.AppearTimestamp + 100;
    const int past = UpAt(now - 2500);
    ASSERT_GE(past, 0);
    struct Refused {
        const char* name;
        const char* call;
        json args;
        const char* reason;
    };
    const Refused rows[] = {
        {"a name the match does not know", "hack", json::array({2, up, 100.0, false, now}), "not a call of the match"},
        {"too few arguments", "hsm", json::array({2, up, 100.0, false}), "not [int, int, float, bool, long]"},
        {"a text for the damage", "hsm", json::array({2, up, "100", false, now}), "not [int, int, float, bool, long]"},
        {"the other player's seat", "hsm", json::array({1, up, 100.0, false, now}), "is not the sender's"},
        {"a target past the list", "hsm", json::array({2, 100000, 100.0, false, now}), "is not in the list"},
        {"more damage than the seat's weapon can do", "hsm", json::array({2, up, 100000.0, false, now}), "is outside"},
        {"negative damage", "hsm", json::array({2, up, -1.0, false, now}), "is outside"},
        // The weapon's attack (100) grows to 165 with every part at its best level: a body hit of 200 is forged.
        {"a body hit of twice the attack", "hsm", json::array({2, up, 200.0, false, now}), "is outside 0 to 165"},
        {"a target that has not come up", "hsm", json::array({2, comingUp, 100.0, false, now}), "is not on the range"},
        {"a shot timed when it will be up", "hsm", json::array({2, comingUp, 100.0, false, comingUpAt}), "is ahead"},
        {"a shot timed 2.5 s ago", "hsm", json::array({2, past, 100.0, false, now - 2500}), "is more than 2000 ms before"},
        {"an actor past any int", "hsm", json::array({int64_t(1) << 40, up, 100.0, false, now}), "actor 1099511627776 is out of range"},
        {"an index past any int", "hsm", json::array({2, int64_t(1) << 40, 100.0, false, now}), "index 1099511627776 is out of range"},
        {"an actor that is not whole", "hsm", json::array({2.5, up, 100.0, false, now}), "actor 2.5 is not a whole number"},
        {"a miss without a direction", "sho", json::array({2, "left"}), "not [int, vector]"},
        {"a miss from the other seat", "sho", json::array({1, json{{"x", 1}, {"y", 0}, {"z", 0}}}), "is not the sender's"},
    };
    for (const Refused& r : rows) PeerCall(r.call, r.args);
    peer.SetRoomProperties({{"gi", "{}"}});  // only the master writes the set-up
    // Rows of one reason within a second share a line; the second of them is logged when that second is up.
    ASSERT_TRUE(Run([&] { return RefusedCount() >= std::size(rows) + 1; }));
    const auto refused = Fields("call_refused");
    for (const Refused& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(std::any_of(refused.begin(), refused.end(), [&](const json& r) {
            return r["call"] == row.call && r["sender"] == 2 && r["reason"].get<std::string>().find(row.reason) != std::string::npos;
        }));
    }
    EXPECT_TRUE(std::any_of(refused.begin(), refused.end(), [](const json& r) { return r["call"] == "gi"; }));
    for (const json& h : Fields("match_hit")) EXPECT_NE(h["shooter"], 2);  // none of them scored

    // A fair hit scores for the peer; the same target again is dead and scores 0.
    PeerCall("hsm", json::array({2, up, 139.0, false, GameUtils::GetServerTimeMs()}));
    PeerCall("hsm", json::array({2, up, 139.0, false, GameUtils::GetServerTimeMs()}));
    auto peerHits = [] {
        std::vector<json> out;
        for (const json& h : Fields("match_hit"))
            if (h["shooter"] == 2) out.push_back(h);
        return out;
    };
    ASSERT_TRUE(Run([&] { return peerHits().size() == 2; }));
    EXPECT_GT(peerHits()[0]["points"].get<int>(), 0);
    EXPECT_EQ(peerHits()[0]["fresh"], true);
    EXPECT_EQ(peerHits()[1]["points"], 0);
    EXPECT_EQ(static_cast<int>(match->otherPlayerScore), peerHits()[0]["points"].get<int>());
    EXPECT_EQ(RefusedCount(), std::size(rows) + 1);  // the fair hits passed
    // The fresh hit showed its shot and its points over the target, in the other seat's red.
    engine::SpawnPool* pool = engine::PoolManager::Get("GamePoolManager");
    ASSERT_NE(pool, nullptr);
    EXPECT_GT(pool->CountSpawned("SniperFire") + pool->CountSpawned("Bullet_000"), 0);
    ASSERT_EQ(pool->CountSpawned("VFX_PVP_Score"), 1);
    const engine::GameObject* canvas = engine::GameObject::Find("ScoreEffectCanvas");
    ASSERT_TRUE(canvas && !canvas->GetTransform().Children().empty());
    const auto* popup = canvas->GetTransform().Children().back()->GetGameObject()->GetComponentInChildren<engine::Text>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetText().rfind("<color=#FF0000", 0), 0u) << popup->GetText();
    EXPECT_NE(popup->GetText().find(">+" + std::to_string(peerHits()[0]["points"].get<int>()) + "<"), std::string::npos);

    // A hit a second old when it comes still scores, but shows nothing.
    const int late = TargetUp(1000);  // up already when the shot was fired
    const int popups = pool->CountSpawned("VFX_PVP_Score");
    PeerCall("hsm", json::array({2, late, 50.0, false, GameUtils::GetServerTimeMs() - 1000}));
    ASSERT_TRUE(Run([&] { return peerHits().size() == 3; }));
    EXPECT_EQ(peerHits()[2]["fresh"], false);
    EXPECT_GT(peerHits()[2]["points"].get<int>(), 0);
    // The earlier popup fades out after 2 s, which a loaded machine can pass while the call comes: none is added.
    EXPECT_LE(pool->CountSpawned("VFX_PVP_Score"), popups);

    // A head shot does the attack times the head-shot rate (2): it scores.
    const int head = TargetUp();
    PeerCall("hsm", json::array({2, head, 200.0, true, GameUtils::GetServerTimeMs()}));
    ASSERT_TRUE(Run([&] { return peerHits().size() == 4; }));
    EXPECT_EQ(peerHits()[3]["damage"], 200.0);
    EXPECT_EQ(peerHits()[3]["head"], true);
    EXPECT_GT(peerHits()[3]["points"].get<int>(), 0);

    // A call seen before (the room's buffer replayed on a rejoin) is dropped.
    PhotonMessageInfo replay;
    replay.sender.actor = 2;
    replay.seq = 0;
    match->ReceiveHitRPC(json::array({2, up, 50.0, false, GameUtils::GetServerTimeMs()}), replay);
    EXPECT_NE(Fields("call_refused").back()["reason"].get<std::string>().find("replay"), std::string::npos);

    // This client's own shots: one at a target still to come sends nothing; one at a target up scores.
    const ShootingMarkManager* range = match->SpawnManager.Get();
    ShootingMark* later = nullptr;
    for (const auto& m : range->marks)
        if (m && m->isAlive && !m->isSpawned) later = m.Get();
    ASSERT_NE(later, nullptr);
    match->HitShootingMark(later, 100, false, {1, 0, 0});
    const int mine = TargetUp();
    match->HitShootingMark(range->GetShootingMark(mine), 100, false, {1, 0, 0});
    ASSERT_TRUE(Run([] { return Fields("match_hit").back()["shooter"] == 1; }));
    for (const json& h : Fields("match_hit")) EXPECT_NE(h["index"], range->GetShootingMarkIndex(later));
    EXPECT_GT(Fields("match_hit").back()["self"].get<int>(), 0);

    // The peer's socket closes mid-match: the computer plays its seat on to the end.
    const size_t byThePeer = peerHits().size();
    peer.Reset();
    ASSERT_TRUE(Run([] { return Count("ai_seat") > 0; }));
    EXPECT_EQ(Fields("ai_seat").back(), (json{{"actor", 2}, {"takeover", true}}));
    ASSERT_TRUE(Run([] { return Count("result_screen") > 0; }, 40));
    EXPECT_GT(peerHits().size(), byThePeer);  // the computer went on shooting from seat 2
    EXPECT_EQ(Fields("result_screen").back()["other"], Fields("match_hit").back()["other"]);
    EXPECT_EQ(Fields("result_screen").back()["self"], Fields("match_hit").back()["self"]);
}

TEST_F(Match, APlayerWhoLeavesBeforeTheSetUpIsReplacedByAComputerSeat) {
    StartCreating();
    ConnectPeer();
    ASSERT_TRUE(peer.JoinRandomRoom("Range_Chapter0", "C0 > " + std::to_string(GameUtils::GetServerTimeMin() - 3), 2));
    ASSERT_TRUE(Run([&] { return peer.InRoom(); }));
    peer.Reset();  // gone before its seat was published
    ASSERT_TRUE(Run(Started, 20));
    const json start = Fields("match_start").front();
    ASSERT_EQ(start["seats"].size(), 2u);
    EXPECT_EQ(start["seats"][1]["ai"], true);
    EXPECT_EQ(Controller()->GameData.PlayerDataset.size(), 2u);
}

TEST_F(Match, WhenTheMasterLeavesBeforeTheSetUpTheOtherBuildsItFromTheRoomsSeats) {
    ASSERT_NO_FATAL_FAILURE(JoinThePeersRoom());
    // The game's seat is in the room before the master goes.
    ASSERT_TRUE(Run([&] {
        for (const auto& p : peer.Players())
            if (!p.isLocal && p.props.contains("pd")) return true;
        return false;
    }, 20));
    peer.Reset();
    ASSERT_TRUE(Run(Started, 20));
    const json seats = Fields("match_start").front()["seats"];
    ASSERT_EQ(seats.size(), 2u);
    EXPECT_EQ(seats[0], (json{{"actor", 2}, {"nickname", seats[0]["nickname"]}, {"ai", false}, {"local", true}}));
    EXPECT_EQ(seats[1]["actor"], 3);  // the lowest number no seat uses
    EXPECT_EQ(seats[1]["ai"], true);
}

TEST_F(Match, ASetUpNamingASeatPositionThisRangeLacksEndsTheMatchLikeALostConnection) {
    ASSERT_NO_FATAL_FAILURE(JoinThePeersRoom());
    ASSERT_TRUE(Run([&] { return Controller() != nullptr; }, 20));
    ShootingRangeModeManager::GameInitialData setup;
    setup.PlayerDataset[1].ActorNumber = 1;
    setup.PlayerDataset[1].PositionIndex = 7;  // the range has two
    setup.PlayerDataset[2].ActorNumber = 2;
    setup.GameFinishTimestamp = GameUtils::GetServerTimeMs() + 60000;
    peer.SetRoomProperties({{"gi", engine::json::Write(setup)}});
    ASSERT_TRUE(Run([] { return Count("match_lost") > 0; }));
    ASSERT_TRUE(Run([&] { return ui->OpenScreen("UI_GlobalRanking") != nullptr; }, 20));
    EXPECT_FALSE(Started());
}

// The master's set-up is checked against what this client would build from its own table, the terms it took
// and the seats published in the room: a forged one is left before anything is built or paid, and the log names
// the field (a master once gave the joiner a rank score of 1,001,948, a match of 1,000,000 s, and 95,007 targets).
struct SetUpRow {
    const char* name;
    std::function<void(ShootingRangeModeManager::GameInitialData&)> forge;
    const char* reason;  // empty: the set-up is taken and the match starts
};
void PrintTo(const SetUpRow& row, std::ostream* os) { *os << row.name; }
class MatchSetUp : public Match, public ::testing::WithParamInterface<SetUpRow> {
protected:
    // What a fair master writes for its seat (1) and the game's (2), from the game's own table.
    ShootingRangeModeManager::GameInitialData FairSetUp() {
        BalanceDataManager_v2* balance = core->balanceDataManager_v2;
        UI_GlobalRanking::IngameMissionData terms;
        EXPECT_TRUE(engine::json::Read(peer.RoomProperties().at("d").get<std::string>(), terms));
        ShootingRangeModeManager::GameInitialData g;
        g.ModeData.InitializeFromDatabase([balance](const std::string& key) { return balance->GetData(key); });
        const int64_t now = GameUtils::GetServerTimeMs();
        engine::Random random;
        EXPECT_TRUE(ShootingMarkSpawnDataset::InitializeFromJson(balance->GetData(terms.TargetKey, ""), now, random, g.SpawnDataset));
        g.GameFinishTimestamp = now + int64_t(terms.TimeLimit) * 1000;
        for (const auto& p : peer.Players()) {
            ShootingRangeModeManager::PlayerData seat;
            EXPECT_TRUE(engine::json::Read(p.props.at("pd").get<std::string>(), seat)) << p.actor;
            seat.ActorNumber = p.actor;
            seat.PositionIndex = p.actor - 1;
            g.PlayerDataset[p.actor] = seat;
        }
        return g;
    }
};

TEST_P(MatchSetUp, AForgedSetUpIsLeftBeforeAnythingIsBuiltOrPaid) {
    const SetUpRow& row = GetParam();
    const CurrencyAmount coins = progress->GetBattleCoin();
    progress->SetUserBattleEnergy(5);
    ASSERT_NO_FATAL_FAILURE(JoinThePeersRoom());
    ShootingRangeModeManager::PlayerData own;
    own.Nickname = "Rival";
    own.Weapon = core->balanceDataManager_v2->GetWeaponData("Key_SniperRifle_T0-1");
    peer.SetPlayerProperties({{"pd", engine::json::Write(own)}});
    ASSERT_TRUE(Run([&] {
        for (const auto& p : peer.Players())
            if (!p.isLocal && p.props.contains("pd")) return true;
        return false;
    }, 20));
    auto setup = FairSetUp();
    row.forge(setup);
    peer.SetRoomProperties({{"gi", engine::json::Write(setup)}});
    if (!*row.reason) {
        peer.SetRoomProperties({{"r", 1}});
        ASSERT_TRUE(Run(Started, 20));
        EXPECT_EQ(Count("match_lost"), 0u);
        EXPECT_EQ(progress->GetUserBattleEnergy(), 4);  // the terms' one
        return;
    }
    ASSERT_TRUE(Run([] { return Count("match_lost") > 0; }, 20));
    EXPECT_NE(Fields("match_lost")[0]["reason"].get<std::string>().find(row.reason), std::string::npos)
        << Fields("match_lost")[0]["reason"];
    peer.SetRoomProperties({{"r", 1}});
    Run([] { return false; }, 1);
    EXPECT_FALSE(Started());
    EXPECT_TRUE(Controller() == nullptr || Controller()->SpawnManager->marks.empty());
    EXPECT_EQ(Count("result_screen"), 0u);
    EXPECT_EQ(progress->GetUserBattleEnergy(), 5);  // once spent on a seat published to a forged set-up
    EXPECT_EQ(CurrencyUtils::GetCountToFullString(progress->GetBattleCoin()), CurrencyUtils::GetCountToFullString(coins));
}

using SetUp = ShootingRangeModeManager::GameInitialData;
INSTANTIATE_TEST_SUITE_P(
    Forgeries, MatchSetUp,
    ::testing::Values(
        SetUpRow{"Fair", [](SetUp&) {}, ""},
        SetUpRow{"RankScoreForAWin", [](SetUp& g) { g.ModeData.Mode5_WinRankScore = 1000000; }, "ModeData.Mode5_WinRankScore"},
        SetUpRow{"CoinsForEveryPoint", [](SetUp& g) { g.ModeData.Mode5_InGameScoreToBattleCoin = 1; },
                 "ModeData.Mode5_InGameScoreToBattleCoin"},
        SetUpRow{"ABonusOfTenTimes", [](SetUp& g) { g.ModeData.Mode5_ScoreBonusDistance = 10; }, "ModeData.Mode5_ScoreBonusDistance"},
        SetUpRow{"AFinishAMillionSecondsAway", [](SetUp& g) { g.GameFinishTimestamp += 1000000000; }, "GameFinishTimestamp"},
        SetUpRow{"AFinishPassed", [](SetUp& g) { g.GameFinishTimestamp -= 100000; }, "GameFinishTimestamp"},
        SetUpRow{"AWholeSetUpAMillionSecondsLater",
                 [](SetUp& g) {
                     const int64_t later = int64_t(1000000) * 1000;
                     g.GameFinishTimestamp += later;
                     g.SpawnDataset.baseTimestamp += later;
                     for (auto& d : g.SpawnDataset.spawnDataset) d.AppearTimestamp += later;
                 },
                 "is not within the 90 s"},  // by this client's clock: the schedule agrees with the finish
        SetUpRow{"TargetsAMillisecondApart",
                 [](SetUp& g) {
                     int64_t at = g.SpawnDataset.baseTimestamp;
                     for (auto& d : g.SpawnDataset.spawnDataset) {
                         d.AppearDelayTime = 1;
                         d.AppearTimestamp = ++at;
                     }
                 },
                 "SpawnDataset entry 0"},
        SetUpRow{"ATargetTooMany", [](SetUp& g) { g.SpawnDataset.spawnDataset.push_back(g.SpawnDataset.spawnDataset.back()); },
                 "is none of this client's rows"},
        SetUpRow{"ATargetWithMoreLife", [](SetUp& g) { g.SpawnDataset.spawnDataset.back().TargetHpMax *= 100; },
                 "is none of this client's rows"},
        SetUpRow{"AScheduleFromAnotherTime", [](SetUp& g) { g.SpawnDataset.baseTimestamp -= 60000; }, "SpawnDataset starts at"},
        SetUpRow{"ASeatNobodyPublished", [](SetUp& g) { g.PlayerDataset[1].Weapon->normal_attack = "200"; },
                 "seat 1 is not the seat its player published"},
        SetUpRow{"TheGamesSeatToTheComputer", [](SetUp& g) { g.PlayerDataset[2].IsAI = true; },
                 "gives this client's seat to the computer"},
        SetUpRow{"AThirdSeat", [](SetUp& g) { g.PlayerDataset[3] = g.PlayerDataset[1]; g.PlayerDataset[3].ActorNumber = 3; g.PlayerDataset[3].IsAI = true; },
                 "holds 3 seats"}),
    [](const auto& info) { return std::string(info.param.name); });

// Hits that come before this client's start wait for the targets, but no more than a whole match holds (every
// target times the seat weapon's pellets): a flood of them once held every copy and applied them in one frame.
TEST_F(Match, HitsBeforeTheStartWaitButAFloodIsCutAtWhatTheMatchHolds) {
    StartCreating();
    ASSERT_NO_FATAL_FAILURE(PeerPublishesItsSeat());
    ShootingRangeModeManager* match = Controller();
    ASSERT_TRUE(Run([&] { return match->CallRange().HitLimit(2) > 0; }));  // the set-up is back on this client too
    const size_t limit = match->CallRange().HitLimit(2);
    ASSERT_GT(limit, 40u);
    EXPECT_EQ(limit, match->CallRange().targets.size());  // the row's one pellet a shot
    // Timed before any target came up: once the targets exist each is refused on its own.
    const int64_t before = match->GameData.SpawnDataset.baseTimestamp - 1;
    for (size_t i = 0; i < limit + 40; ++i) PeerCall("hsm", json::array({2, 0, 100.0, false, before}));
    peer.SetRoomProperties({{"r", 1}});
    ASSERT_TRUE(Run(Started, 20));
    // Each is refused on its own, and the refusals are counted, a line a second.
    ASSERT_TRUE(Run([&] { return RefusedCount("is not on the range") >= limit; }));
    Run([] { return false; }, 1.1);
    EXPECT_EQ(RefusedCount("than the match holds"), 40u);
    EXPECT_EQ(RefusedCount("is not on the range"), limit);
    EXPECT_LE(Count("call_refused"), 4u);
    EXPECT_EQ(Count("match_hit"), 0u);
}

// Before the start only a seat's hits wait for the targets: one held for every actor number a peer named grew
// the controller by 140 MB for 1.5 million of them. The room transport hands them to the handler as here.
TEST_F(Match, HitsBeforeTheStartNamingNoSeatAreRefusedAndNotHeld) {
    StartCreating();
    ASSERT_NO_FATAL_FAILURE(PeerPublishesItsSeat());
    ShootingRangeModeManager* match = Controller();
    ASSERT_TRUE(Run([&] { return match->CallRange().HitLimit(2) > 0; }));
    PhotonMessageInfo from;
    from.sender.actor = 2;
    constexpr int kActors = 200000;  // enough to show a held map (about 13 MB), few enough to stay well inside the start wait
    const int64_t now = GameUtils::GetServerTimeMs();
    const size_t heapBefore = mallinfo2().uordblks;
    for (int i = 0; i < kActors; ++i) {
        from.seq = i + 1;
        match->ReceiveHitRPC(json::array({1000 + i, 0, 100.0, false, now}), from);
    }
    const size_t heapAfter = mallinfo2().uordblks;
    EXPECT_LT(heapAfter > heapBefore ? heapAfter - heapBefore : 0, size_t(4) << 20);
    Run([] { return false; }, 1.1);
    EXPECT_EQ(RefusedCount("has no seat"), static_cast<size_t>(kActors));
    EXPECT_LE(Count("call_refused"), 3u);
    peer.SetRoomProperties({{"r", 1}});
    ASSERT_TRUE(Run(Started, 20));
    // None of the held-back hits lands; the seat may by now be the computer's, whose own hits do.
    for (const json& h : Fields("match_hit")) EXPECT_TRUE(h["ai"].get<bool>() || h["shooter"].get<int>() < 1000) << h.dump();
}

// A room whose terms are not this client's own (a creator that would drain energy, grant coins and stretch the
// match) is left before anything is paid.
TEST_F(Match, ARoomWhoseTermsDifferFromThisClientsTableIsLeftAndNothingIsPaid) {
    progress->SetUserBattleEnergy(5);
    const CurrencyAmount coins = progress->GetBattleCoin();
    UI_GlobalRanking::IngameMissionData hostile;
    ASSERT_TRUE(engine::json::Read(OwnTerms(), hostile));
    hostile.UseBattleEnergy = 1000000;
    hostile.GetBattleCoin = 2000000000;
    hostile.TimeLimit = 2000000000;
    ASSERT_NO_FATAL_FAILURE(JoinThePeersRoom(engine::json::Write(hostile)));
    ASSERT_TRUE(Run([] { return Count("match_lost") > 0; }, 20));
    EXPECT_NE(Fields("match_lost")[0]["reason"].get<std::string>().find("GetBattleCoin"), std::string::npos);
    ASSERT_TRUE(Run([&] { return ui->OpenScreen("UI_GlobalRanking") != nullptr; }, 20));
    EXPECT_EQ(progress->GetUserBattleEnergy(), 5);
    EXPECT_EQ(CurrencyUtils::GetCountToFullString(progress->GetBattleCoin()), CurrencyUtils::GetCountToFullString(coins));
    EXPECT_FALSE(Started());
    for (const auto& p : peer.Players()) EXPECT_FALSE(!p.isLocal && p.active && p.props.contains("pd"));  // no seat given
}

TEST(MatchTerms, OnlyTheTermsOfThisClientsOwnRowAreTaken) {
    UI_GlobalRanking::MissionData own;
    own.GetBattleCoin = 30;
    own.UseBattleEnergy = 1;
    own.Ability_WeaponType = "1";
    own.MaxAbility_Attack = 200;
    own.MaxAbility_Stability = 0.8f;
    own.MaxAbility_Range = 400;
    own.MaxAbility_ReloadTime = 2;
    own.MaxAbility_MaxZoom = 6;
    own.MaxAbility_ClipSize = 8;
    own.TargetKey_0 = "Target_Range_0";
    own.TargetKey_1 = "Target_Range_1";
    own.TargetKey_2 = "Target_Range_2";
    own.TimeLimit = 90;
    engine::Random random;
    const auto fair = UI_GlobalRanking::IngameMissionData::FromMissionData(own, random);
    struct Row {
        const char* name;
        std::function<void(UI_GlobalRanking::IngameMissionData&)> change;
        const char* reason;  // empty: taken
    };
    const Row rows[] = {
        {"the row's own terms", [](auto&) {}, ""},
        {"the second target key", [](auto& d) { d.TargetKey = "Target_Range_1"; }, ""},
        {"an opponent of a band", [](auto& d) { d.AIKey = "AI_C0_B0_2"; }, ""},
        {"an energy cost to drain", [](auto& d) { d.UseBattleEnergy = 1000000; }, "UseBattleEnergy is 1000000"},
        {"coins to grant", [](auto& d) { d.GetBattleCoin = 2000000000; }, "GetBattleCoin"},
        {"a match that never ends", [](auto& d) { d.TimeLimit = 2000000000; }, "TimeLimit"},
        {"a higher attack cap", [](auto& d) { d.MaxAbility_Attack = 1e30f; }, "MaxAbility_Attack"},
        {"an attack cap that is no number", [](auto& d) { d.MaxAbility_Attack = std::nanf(""); }, "MaxAbility_Attack"},
        {"a longer range", [](auto& d) { d.MaxAbility_Range = 4000; }, "MaxAbility_Range is 4000"},
        {"a steadier aim", [](auto& d) { d.MaxAbility_Stability = 1; }, "MaxAbility_Stability is 1"},
        {"a quicker reload", [](auto& d) { d.MaxAbility_ReloadTime = 0.1f; }, "MaxAbility_ReloadTime is 0.1"},
        {"a deeper zoom", [](auto& d) { d.MaxAbility_MaxZoom = 60; }, "MaxAbility_MaxZoom is 60"},
        {"a bigger clip", [](auto& d) { d.MaxAbility_ClipSize = 800; }, "MaxAbility_ClipSize is 800"},
        {"another weapon type", [](auto& d) { d.WeaponType = "3"; }, "WeaponType is 3"},
        {"no target key", [](auto& d) { d.TargetKey = ""; }, "TargetKey"},
        {"a key that is no target list", [](auto& d) { d.TargetKey = "Chapter0_Mode5"; }, "TargetKey"},
        {"an opponent no band offers", [](auto& d) { d.AIKey = "Chapter0_Mode5"; }, "AIKey"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto terms = fair;
        r.change(terms);
        std::string why;
        EXPECT_EQ(MatchCalls::CheckTerms(terms, own, {"AI_C0_B0_2"}, &why), std::string(r.reason).empty());
        EXPECT_NE(why.find(r.reason), std::string::npos) << why;
    }
}

// One ready a seat: a peer announcing its ready twice before the set-up once pushed the count past the seats,
// and the match never began.
TEST_F(Match, AReadyRepeatedBeforeTheSetUpCountsOnceAndTheMatchStarts) {
    StartCreating();
    ConnectPeer();
    peer.SetSceneLoader([](const std::string&) {});
    peer.SetAutomaticallySyncScene(true);
    ASSERT_TRUE(peer.JoinRandomRoom("Range_Chapter0", "", 2));
    ASSERT_TRUE(Run([&] { return peer.InRoom(); }));
    peer.SetRoomProperties({{"r", 1}});
    peer.SetRoomProperties({{"r", 1}});
    ShootingRangeModeManager::PlayerData seat;
    seat.Nickname = "Rival";
    seat.Weapon = core->balanceDataManager_v2->GetWeaponData("Key_SniperRifle_T0-1");
    peer.SetPlayerProperties({{"pd", engine::json::Write(seat)}});
    ASSERT_TRUE(Run(Started, 20));
    ShootingRangeModeManager* match = Controller();
    EXPECT_EQ(match->Launcher->ReadyCount, 2);
    ASSERT_EQ(Count("call_refused"), 1u);
    EXPECT_EQ(Fields("call_refused")[0]["call"], "r");
    EXPECT_EQ(Fields("call_refused")[0]["sender"], 2);
    EXPECT_NE(Fields("call_refused")[0]["reason"].get<std::string>().find("repeat"), std::string::npos);
    EXPECT_EQ(Fields("match_start")[0]["seats"][1]["ai"], false);  // the peer plays its own seat
}

// A seat whose player never reports ready (or reports more seats than its own) would hold the match before its
// start for good: once the wait is over the master's computer plays it, as for a leaver.
TEST_F(Match, ASeatWithoutAFairReadyIsPlayedByTheComputerOnceTheStartIsOverdue) {
    StartCreating();
    ASSERT_NO_FATAL_FAILURE(PeerPublishesItsSeat());
    peer.SetRoomProperties({{"r", 2}});  // the joiner has one seat
    ASSERT_TRUE(Run([] { return Count("call_refused") > 0; }));
    EXPECT_NE(Fields("call_refused")[0]["reason"].get<std::string>().find("a ready for 2 seats"), std::string::npos);
    ASSERT_TRUE(Run(Started, ShootingRangeModeManager::kStartWaitSeconds + 5));
    const auto refused = Fields("call_refused");
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[1]["call"], "r");
    EXPECT_NE(refused[1]["reason"].get<std::string>().find("the computer plays the seat"), std::string::npos);
    EXPECT_EQ(Fields("match_start")[0]["seats"][1], (json{{"actor", 2}, {"nickname", "Rival"}, {"ai", true}, {"local", false}}));
    // The computer plays seat 2 and scores for it; the player's own calls count for nothing.
    PeerCall("hsm", json::array({2, TargetUp(), 100.0, false, GameUtils::GetServerTimeMs()}));
    ASSERT_TRUE(Run([] { return Fields("call_refused").back()["reason"] == "the sender's seat was refused"; }));
    ASSERT_TRUE(Run([] {
        for (const json& h : Fields("match_hit"))
            if (h["shooter"] == 2 && h["points"].get<int>() > 0) return true;
        return false;
    }, 40));
}

// A weapon that fires several pellets a trigger pull hits a target with each: a seat may land every target
// times its pellets, the pellets taken from this client's row (whatever the seat declares) and held to 1 to 64.
TEST_F(Match, ASeatsHitLimitIsEveryTargetTimesItsWeaponsPelletsWithinItsClamps) {
    const std::optional<DataWeapon> shotgun = core->balanceDataManager_v2->GetWeaponData("Key_ShotGun_T0-0");
    ASSERT_TRUE(shotgun);
    struct Row {
        const char* name;
        const char* quantity;  // the table row's one_shotQuantity; null: as shipped
        size_t pellets;
    };
    const Row rows[] = {
        {"the shipped shotgun", nullptr, 8},       {"no pellet at all", "0", 1},   {"a negative count", "-5", 1},
        {"more than any gun fires", "1000", 64},  {"a count that is no number", "many", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MatchCalls::WeaponTable table = ShootingRangeModeManager::OwnWeaponTable();
        const auto shipped = table.weapon;
        table.weapon = [&](const std::string& key) {
            auto w = shipped(key);
            if (w && r.quantity && key == "Key_ShotGun_T0-0") w->one_shotQuantity = r.quantity;
            return w;
        };
        DataWeapon declared = *shotgun;
        declared.one_shotQuantity = "1";  // the seat's own count is not what bounds it
        std::string why;
        const auto bound = MatchCalls::BoundWeapon(declared, 200.0f, table, &why);
        ASSERT_TRUE(bound) << why;
        MatchCalls::Range range;
        range.targets.resize(40);
        range.seats[2] = *bound;
        EXPECT_EQ(range.HitLimit(2), 40 * r.pellets);
        EXPECT_EQ(range.HitLimit(3), 0u);  // no seat, no hits
    }
}

// Each countdown runs whole seconds, so either client may end up to a second before the finish: a leaver in
// the player's last second, by this client's own countdown, is not taken over by the computer (the result once
// said "the computer takes over" the seat of a finished peer, and a peer leaving at "time left 00:01" of a
// countdown that ended nearly a second early was still taken over).
struct LastSecondRow {
    const char* name;
    int64_t remainderFrom, remainderTo;  // ms past whole seconds to the finish when focus restarts the countdown
    int64_t leaveBeforeFinish;           // ms
};
void PrintTo(const LastSecondRow& row, std::ostream* os) { *os << row.name; }
class MatchLastSecond : public Match, public ::testing::WithParamInterface<LastSecondRow> {};

TEST_P(MatchLastSecond, APeerLeavingInThePlayersLastSecondLeavesItsSeatToNobody) {
    const LastSecondRow& row = GetParam();
    StartCreating();
    PeerTakesTheSecondSeat();
    ShootingRangeModeManager* match = Controller();
    const int64_t finish = match->GameData.GameFinishTimestamp;
    ASSERT_TRUE(Run([&] {
        const int64_t rest = (finish - GameUtils::GetServerTimeMs()) % 1000;
        return rest >= row.remainderFrom && rest < row.remainderTo;
    }, 5));
    match->OnApplicationFocus(true);
    ASSERT_TRUE(Run([&] { return GameUtils::GetServerTimeMs() >= finish - row.leaveBeforeFinish; }, 150));
    ASSERT_EQ(Count("result_screen"), 0u);
    peer.Reset();
    // The game's clock stands still until the relay has let the seat go, so the notice comes in time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until && relay->Rooms().size() == 1 && relay->Rooms()[0].inactivePlayers == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto left = [] {
        for (const json& r : Fields("room"))
            if (r["action"] == "player_left") return true;
        return false;
    };
    ASSERT_TRUE(Run(left, 0.3));
    EXPECT_EQ(Count("result_screen"), 0u);  // heard before this client's own end
    ASSERT_TRUE(Run([] { return Count("result_screen") > 0; }, 10));
    EXPECT_EQ(Count("ai_seat"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Countdowns, MatchLastSecond,
                         ::testing::Values(LastSecondRow{"EndingJustBeforeTheFinish", 0, 150, 700},
                                           LastSecondRow{"EndingNearlyASecondEarly", 850, 1000, 1700}),
                         [](const auto& info) { return std::string(info.param.name); });

// A seat the master's own table cannot back (an attack of 1e30) is played by the computer: the player stays in
// the room, but nothing it sends counts, its ready announcement included.
TEST_F(Match, APeersSeatThatItsWeaponCannotBackIsPlayedByTheComputer) {
    StartCreating();
    ConnectPeer();
    peer.SetSceneLoader([](const std::string&) {});
    peer.SetAutomaticallySyncScene(true);
    ASSERT_TRUE(peer.JoinRandomRoom("Range_Chapter0", "", 2));
    ASSERT_TRUE(Run([&] { return peer.InRoom(); }));
    ShootingRangeModeManager::PlayerData seat;
    seat.Nickname = "Rival";
    std::optional<DataWeapon> w = core->balanceDataManager_v2->GetWeaponData("Key_SniperRifle_T0-1");
    ASSERT_TRUE(w);
    w->normal_attack = "1e30";
    seat.Weapon = *w;
    peer.SetPlayerProperties({{"pd", engine::json::Write(seat)}});
    ASSERT_TRUE(Run([&] { return peer.RoomProperties().contains("gi"); }, 20));
    peer.SetRoomProperties({{"r", 5}});  // dropped: the master announces the computer seat itself
    ASSERT_TRUE(Run(Started, 20));
    ASSERT_GE(Count("call_refused"), 1u);
    EXPECT_EQ(Fields("call_refused")[0]["call"], "pd");
    EXPECT_NE(Fields("call_refused")[0]["reason"].get<std::string>().find("declares an attack of 1e+30"), std::string::npos);
    const json start = Fields("match_start").front();
    EXPECT_EQ(start["seats"][1], (json{{"actor", 2}, {"nickname", "Rival"}, {"ai", true}, {"local", false}}));
    EXPECT_EQ(Controller()->Launcher->ReadyCount, 2);

    PeerCall("hsm", json::array({2, TargetUp(), 100.0, false, GameUtils::GetServerTimeMs()}));
    ASSERT_TRUE(Run([] { return Fields("call_refused").back()["reason"] == "the sender's seat was refused"; }));
    // The computer plays seat 2 and scores for it.
    ASSERT_TRUE(Run([] {
        for (const json& h : Fields("match_hit"))
            if (h["shooter"] == 2 && h["points"].get<int>() > 0) return true;
        return false;
    }, 40));
}

}  // namespace
