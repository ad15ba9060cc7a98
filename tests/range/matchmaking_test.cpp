// Start on the ranking screen to the match scene over the devserver's room relay, and the match scene's
// room transport, with the test driving the other player's room client.
#include "core/GameUtils.h"
#include "engine/time/Time.h"
#include "engine/random/SubtractiveRandom.h"
#include "range/PhotonLauncher.h"
#include "mission/Mission_X.h"
#include "range/ShootingRangeModeManager.h"
#include "tests/range/RangeFixture.h"

namespace {
using nlohmann::json;

// The room client under test is the shared one that Game() returns, while `peer` is a second
// client which the test drives as the other player. The tests press Start and then follow the
// matchmaking through the event log and the relay's own room list, so both ends of the connection
// are checked.
class Matchmaking : public RangeFixture {
protected:
    // Ranking screen, its reply, then Start.
    UI_GlobalRanking* Start() {
        // A null result means that the screen, its ranking reply or the button press failed. Each
        // caller asserts on it before going on, because nothing after that point would make sense.
        UI_GlobalRanking* screen = OpenRanking();
        if (!screen || !RankingIn()) return nullptr;
        if (!Press("UI_GlobalRanking", "SideMenu/Button_Start")) return nullptr;
        return screen;
    }
    // Looks through the whole log and not just the newest entry, so an event of an earlier start
    // still counts until EventLog::Clear() is called.
    bool RoomEvent(const std::string& action) const {
        for (const auto& e : engine::EventLog::Find("room"))
            if (e.fields.value("action", "") == action) return true;
        return false;
    }
    // Gives the time of the first match, on the clock that Time::UnscaledTime() reads, or -1 when
    // there is none. Wait for RoomEvent() first, or the -1 enters the subtraction as if it were a
    // time.
    double EventTime(const std::string& action) const {
        for (const auto& e : engine::EventLog::Find("room"))
            if (e.fields.value("action", "") == action) return e.time;
        return -1;
    }
    // The scene alone is not enough: the launcher has to be found too, so a test that has waited
    // for this can call through Launcher().
    bool InMatch() const { return engine::SceneManager::IsLoaded("PVP_0") && Launcher(); }
    static PhotonLauncher* Launcher() {
        engine::GameObject* go = engine::GameObject::Find("PhotonLauncher");
        return go ? go->GetComponent<PhotonLauncher>() : nullptr;
    }
    engine::RoomClient& Game() { return engine::RoomClient::Shared(); }
};

TEST_F(Matchmaking, TooLittleBattleEnergyAsksForEnergyAndConnectsNothing) {
    progress->SetUserBattleEnergy(0);
    UI_GlobalRanking* screen = Start();
    ASSERT_NE(screen, nullptr);
    // The condition never holds, so this simply lets 0.3 s pass. A connection begun by mistake
    // gets time to show up in the checks below.
    Run([] { return false; }, 0.3);
    EXPECT_TRUE(ui->CheckIsView("UI_PopUp_PVP_Energy"));
    EXPECT_FALSE(screen->UI_PopUp_Waiting->ActiveSelf());
    EXPECT_EQ(Game().GetState(), engine::RoomClient::State::Disconnected);
    EXPECT_EQ(relay->ClientCount(), 0);
}

TEST_F(Matchmaking, AloneTheMasterLoadsTheMatchThreeSecondsAfterCreating) {
    UI_GlobalRanking* screen = Start();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Run([&] { return RoomEvent("created"); }));
    EXPECT_TRUE(screen->UI_PopUp_Waiting->ActiveSelf());
    EXPECT_TRUE(Game().IsMaster());
    // "d" holds JSON as text inside the room properties, so it is parsed a second time. If it is
    // missing, the "{}" default lets the expectations below fail in place of the parse.
    const json terms = json::parse(Game().RoomProperties().value("d", "{}"));
    EXPECT_EQ(terms.value("UseBattleEnergy", -1), 1);
    EXPECT_TRUE(terms.contains("AIKey"));
    EXPECT_TRUE(Game().RoomProperties()["s"].is_number_integer());
    ASSERT_TRUE(Run([&] { return InMatch(); }));
    // The wait runs from the room's creation, not from the press on Start. With a creation at 10.0
    // the match may load from 12.999 on, the 1e-3 absorbing rounding.
    EXPECT_GE(engine::Time::UnscaledTime() - EventTime("created"), 3.0 - 1e-3);
    EXPECT_FALSE(PhotonMatcher::thread.joinable());  // the match scene's transport stopped it
    EXPECT_TRUE(Run([&] { return !Game().MessagesPaused(); }));  // once the scene has started
    // Asserted before the room is indexed. The room must also be closed and unlisted by now, so
    // that nobody is matched into a game already running.
    ASSERT_EQ(relay->Rooms().size(), 1u);
    EXPECT_FALSE(relay->Rooms()[0].open);
    EXPECT_FALSE(relay->Rooms()[0].visible);

    // A human and a computer seat on this one client: the first notice starts the match.
    int starts = 0;
    Launcher()->EventCallbacks[PhotonLauncherEvent::OnStart] = [&](const PhotonLauncher::Values&) { ++starts; };
    // One call reports both seats, yet the count is waited for and not read at once, since it
    // changes only when the notice comes back.
    Launcher()->SetReady(2);
    ASSERT_TRUE(Run([&] { return Launcher()->ReadyCount == 2; }));
    EXPECT_EQ(starts, 1);
}

TEST_F(Matchmaking, AJoinerFillsTheRoomAndTheMasterLoadsAtOnce) {
    std::vector<std::string> peerScenes;
    // With scene sync on, the peer follows the master's level load. Its loader just records the
    // name, so the test can see what the peer was told to load without a second scene appearing.
    peer.SetAutomaticallySyncScene(true);
    peer.SetSceneLoader([&](const std::string& s) { peerScenes.push_back(s); });
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(Run([&] { return RoomEvent("created"); }));
    const double created = EventTime("created");
    ConnectPeer();
    // C0 carries the server minute of the room's creation. At minute 1000 the filter reads "C0 >
    // 997", so rooms from minute 998 on match, and the one just created is among them.
    peer.JoinRandomRoom("Range_Chapter0", "C0 > " + std::to_string(GameUtils::GetServerTimeMin() - 3), 2);
    ASSERT_TRUE(Run([&] { return InMatch(); }));
    // Under three seconds shows that the full room triggered the load and not the lone master's
    // wait.
    EXPECT_LT(engine::Time::UnscaledTime() - created, 3.0);
    EXPECT_TRUE(RoomEvent("player_entered"));
    ASSERT_TRUE(Run([&] { return !peerScenes.empty(); }));
    EXPECT_EQ(peerScenes, std::vector<std::string>{"PVP_0"});

    // The other player drops and takes the seat back: the room is full again, and nothing loads twice.
    peer.Disconnect();
    // The drop has to be seen first; otherwise the wait for two players below could pass on the
    // old count, before the peer had left at all.
    ASSERT_TRUE(Run([&] { return Game().PlayerCount() == 1; }));
    ASSERT_TRUE(peer.ReconnectAndRejoin());
    ASSERT_TRUE(Run([&] { return Game().PlayerCount() == 2; }));
    Run([] { return false; }, 0.3);
    int loads = 0;
    // The log has not been cleared since the start, so this sum covers the first load as well as
    // one that the rejoin might cause.
    for (const auto& e : engine::EventLog::Find("scene_loaded")) loads += e.fields.value("name", "") == "PVP_0";
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(PhotonMatcher::thread.joinable());
}

TEST_F(Matchmaking, TheGuestFollowsTheMasterAndSharesItsSequenceAndCalls) {
    ConnectPeer();
    // The peer creates the room here, which makes the shared client the guest. "s" is the seed
    // that both sides draw from, and C0 is named again as the property that the search for a room
    // filters by.
    peer.CreateRoom("Range_Chapter0", 2, {{"C0", GameUtils::GetServerTimeMin()}, {"s", 4242}, {"d", OwnTerms()}}, {"C0"});
    ASSERT_TRUE(Run([&] { return peer.InRoom(); }));
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(Run([&] { return RoomEvent("joined"); }));
    EXPECT_FALSE(Game().IsMaster());
    // The peer loads the level as the room's master, so the test waits until the peer itself has
    // noticed the guest.
    ASSERT_TRUE(Run([&] { return peerLog.Has("entered"); }));
    peer.SetSceneLoader([](const std::string&) {});
    ASSERT_TRUE(peer.LoadLevel("PVP_0"));
    // Once the match controller has registered its handlers, the test's own replace them.
    ASSERT_TRUE(Run([&] { return InMatch() && Mission_X::Instance() && Mission_X::Instance()->ShootingRangeModeManager; }));
    EXPECT_FALSE(PhotonMatcher::thread.joinable());  // a guest never starts the keep-alive thread

    PhotonLauncher* launcher = Launcher();
    // Seeded with the room's "s" value, 4242. The twenty draws match only if nothing has drawn
    // from the launcher's generator before this loop, so the match scene must not use it up while
    // starting.
    engine::SubtractiveRandom same(4242);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(launcher->GetNextRandomRange(0, 1000), same.Range(0, 1000));

    int starts = 0;
    launcher->EventCallbacks[PhotonLauncherEvent::OnStart] = [&](const PhotonLauncher::Values&) { ++starts; };
    std::vector<std::string> hits;
    launcher->RPCCallBacks["hsm"] = [&](const json& args, const PhotonMessageInfo& info) {
        hits.push_back(args.dump() + " from " + info.sender.nickname);
    };
    launcher->SetReady(1);
    // One ready notice from each side: the 1 sent above and the peer's 1 add up to 2, and OnStart
    // must fire once, not once per notice.
    peer.SetRoomProperties({{"r", 1}});
    ASSERT_TRUE(Run([&] { return launcher->ReadyCount == 2; }));
    EXPECT_EQ(starts, 1);

    // Broken room values are dropped whole: no count, no handler.
    peer.SetRoomProperties({{"r", "1"}});
    // This call lacks the argument array. The well-formed one goes last, so when its hit arrives
    // the broken messages before it have had their turn.
    peer.Call(engine::RoomTarget::Others, "ReceiveRPC", json::array({"hsm"}));
    peer.Call(engine::RoomTarget::Others, "ReceiveRPC", json::array({"hsm", json::array({3, true})}));
    ASSERT_TRUE(Run([&] { return !hits.empty(); }));
    EXPECT_EQ(launcher->ReadyCount, 2);
    EXPECT_EQ(hits, std::vector<std::string>{"[3,true] from Rival"});

    // A handler reading a value of another type drops that message alone; the next one comes through.
    launcher->RPCCallBacks["sho"] = [&](const json& args, const PhotonMessageInfo&) {
        // get<int>() throws on the text "one", so nothing is recorded for that message. The 2 that
        // follows yields "sho 2", the second entry after the "hsm" hit.
        hits.push_back("sho " + std::to_string(args.at(0).get<int>()));
    };
    peer.Call(engine::RoomTarget::Others, "ReceiveRPC", json::array({"sho", json::array({"one"})}));
    peer.Call(engine::RoomTarget::Others, "ReceiveRPC", json::array({"sho", json::array({2})}));
    ASSERT_TRUE(Run([&] { return hits.size() == 2; }));
    EXPECT_EQ(hits.back(), "sho 2");

    int left = 0;
    launcher->EventCallbacks[PhotonLauncherEvent::OnPlayerLeftRoom] = [&](const PhotonLauncher::Values&) { ++left; };
    peer.Reset();  // the other player's socket closes
    ASSERT_TRUE(Run([&] { return left == 1; }));
    EXPECT_TRUE(RoomEvent("player_left"));
}

TEST_F(Matchmaking, CancelLocksStartAndAConnectionCompletingAfterItDisconnectsUnjoined) {
    UI_GlobalRanking* screen = Start();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Run([&] { return screen->UI_PopUp_Waiting->ActiveSelf(); }));
    EXPECT_FALSE(screen->MissionCancelButton->IsInteractable());  // for 0.5 s after the start
    ASSERT_TRUE(Run([&] { return screen->MissionCancelButton->IsInteractable(); }));
    ASSERT_TRUE(Press("UI_GlobalRanking", "UI_PopUp_Waiting/Button_Cancel"));
    EXPECT_FALSE(screen->UI_PopUp_Waiting->ActiveSelf());
    EXPECT_FALSE(screen->MissionStartButton->IsInteractable());
    EXPECT_EQ(Game().GetState(), engine::RoomClient::State::Disconnected);
    ASSERT_TRUE(Run([&] { return screen->MissionStartButton->IsInteractable(); }));

    // The relay drops the cancelled room a little later than the client leaves it. Waiting here
    // keeps that room out of the final check that no room exists.
    ASSERT_TRUE(Run([&] { return relay->Rooms().empty(); }));

    // The overlay goes while the connection is on its way: it completes, and the matcher leaves at once.
    engine::EventLog::Clear();
    // Called directly and not through the button, so that the overlay can be closed in the same
    // frame, while the connection is still pending.
    screen->StartMatchmaking();
    screen->ActiveWaitingPopUp(false);
    ASSERT_TRUE(Run([&] { return RoomEvent("connected"); }));
    ASSERT_TRUE(Run([&] { return Game().GetState() == engine::RoomClient::State::Disconnected; }));
    Run([] { return false; }, 0.2);
    EXPECT_TRUE(relay->Rooms().empty());
    EXPECT_FALSE(RoomEvent("created"));
}

}  // namespace

namespace {

TEST_F(Matchmaking, AStartWhoseScreenIsHiddenMeanwhileStartsNoMatchmaking) {
    UI_GlobalRanking* screen = Start();  // the bundle, then the server time, are on their way
    ASSERT_NE(screen, nullptr);
    ui->Hide("UI_GlobalRanking");
    Run([] { return false; }, 0.5);
    EXPECT_FALSE(ui->CheckIsView("UI_GlobalRanking"));
    EXPECT_EQ(Game().GetState(), engine::RoomClient::State::Disconnected);
    EXPECT_EQ(relay->ClientCount(), 0);
    // Stricter than after a cancel: here not even a connection may have been made.
    EXPECT_FALSE(RoomEvent("connected"));
}

TEST(PhotonAIAgentTest, DisablingDisposesEveryStartedSubscription) {
    PhotonAIAgent agent;
    int disposed = 0;
    auto three = [&] {
        std::vector<engine::Disposable> out;
        // The vector may move its elements while it grows. A move must not dispose, or the final
        // count would pass 3.
        for (int i = 0; i < 3; ++i) out.emplace_back([&] { ++disposed; });
        return out;
    };
    agent.AddAIPattern("aim", three);
    agent.AddAIPattern("aim", three);  // the same pattern twice is kept once
    agent.StartPatterns();
    // One pattern with three subscriptions; had the second registration been kept, this would be
    // 6.
    EXPECT_EQ(agent.LiveCount(), 3u);
    agent.DisableAI();
    EXPECT_EQ(disposed, 3);
    EXPECT_EQ(agent.LiveCount(), 0u);
}

}  // namespace
