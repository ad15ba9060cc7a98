// A whole shooting-range match as the game plays it: from the ranking's start button to the result panel,
// alone against the computer or against a peer the test drives over the loopback relay.
#include <gtest/gtest.h>

#include "core/GameUtils.h"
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
    static bool Started() { return Count("match_start") > 0; }
    // The ranking's start: the game creates a room of the chapter's lobby and waits 3 s for a second player.
    void StartCreating() {
        ASSERT_NE(OpenRanking(), nullptr);
        ASSERT_TRUE(RankingIn());
        ASSERT_TRUE(Press("UI_GlobalRanking", "SideMenu/Button_Start"));
        ASSERT_TRUE(Run([] { return engine::RoomClient::Shared().InRoom(); }));
    }
    // The peer joins the game's room and plays its seat: its own "pd", then ready once the set-up is in.
    void PeerTakesTheSecondSeat() {
        ConnectPeer();
        peer.SetSceneLoader([](const std::string&) {});
        peer.SetAutomaticallySyncScene(true);
        ASSERT_TRUE(peer.JoinRandomRoom("Range_Chapter0", "C0 > " + std::to_string(GameUtils::GetServerTimeMin() - 3), 2));
        ASSERT_TRUE(Run([&] { return peer.InRoom(); }));
        ShootingRangeModeManager::PlayerData seat;
        seat.Nickname = "Rival";
        DataWeapon w;
        w.weaponType = "1";
        w.normal_attack = "100";
        w.max_attack = "139";
        w.shoot_delay = "1.2";  // what the computer shoots with if it takes the seat over
        w.max_clipSize = "6";
        w.max_reloadTime = "2.35";
        seat.Weapon = w;
        peer.SetPlayerProperties({{"pd", engine::json::Write(seat)}});
        ASSERT_TRUE(Run([&] { return peer.RoomProperties().contains("gi"); }, 20));
        peer.SetRoomProperties({{"r", 1}});
        ASSERT_TRUE(Run(Started, 20));
    }
    // The peer makes the room and is its master; the game joins it from the ranking and follows into the match.
    void JoinThePeersRoom() {
        ConnectPeer();
        peer.CreateRoom("Range_Chapter0", 2, {{"C0", GameUtils::GetServerTimeMin()}, {"s", 7}}, {"C0"});
        ASSERT_TRUE(Run([&] { return peer.InRoom(); }));
        ASSERT_NE(OpenRanking(), nullptr);
        ASSERT_TRUE(RankingIn());
        ASSERT_TRUE(Press("UI_GlobalRanking", "SideMenu/Button_Start"));
        ASSERT_TRUE(Run([&] { return peerLog.Has("entered"); }));
        peer.SetSceneLoader([](const std::string&) {});
        ASSERT_TRUE(peer.LoadLevel("PVP_0"));
    }
    // A target on the range now, by its index in the hit calls.
    int TargetUp() {
        int index = -1;
        Run([&] {
            const ShootingMarkManager* range = Controller()->SpawnManager.Get();
            const ShootingMark* m = range->LongestWaitingTarget(GameUtils::GetServerTimeMs());
            index = m ? range->GetShootingMarkIndex(m) : -1;
            return index >= 0;
        });
        return index;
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

    const int up = TargetUp();
    ASSERT_GE(up, 0);
    const int64_t now = GameUtils::GetServerTimeMs();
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
        {"a miss without a direction", "sho", json::array({2, "left"}), "not [int, vector]"},
        {"a miss from the other seat", "sho", json::array({1, json{{"x", 1}, {"y", 0}, {"z", 0}}}), "is not the sender's"},
    };
    for (const Refused& r : rows) PeerCall(r.call, r.args);
    peer.SetRoomProperties({{"gi", "{}"}});  // only the master writes the set-up
    ASSERT_TRUE(Run([&] { return Count("call_refused") >= std::size(rows) + 1; }));
    const auto refused = Fields("call_refused");
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(refused[i]["call"], rows[i].call);
        EXPECT_EQ(refused[i]["sender"], 2);
        EXPECT_NE(refused[i]["reason"].get<std::string>().find(rows[i].reason), std::string::npos) << refused[i]["reason"];
    }
    EXPECT_EQ(refused[std::size(rows)]["call"], "gi");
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
    const int late = TargetUp();
    PeerCall("hsm", json::array({2, late, 50.0, false, GameUtils::GetServerTimeMs() - 1000}));
    ASSERT_TRUE(Run([&] { return peerHits().size() == 3; }));
    EXPECT_EQ(peerHits()[2]["fresh"], false);
    EXPECT_GT(peerHits()[2]["points"].get<int>(), 0);
    EXPECT_EQ(pool->CountSpawned("VFX_PVP_Score"), 1);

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

}  // namespace
