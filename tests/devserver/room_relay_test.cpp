/*
 * Runs a real RoomRelay inside the test process and talks to it over sockets, so each test covers
 * the client, the framing and the relay together. A Peer pairs one RoomClient with a Recorder of
 * what its listener was told. The fixture starts a new relay for each test, and its PumpUntil
 * drives the named peers until a condition on those records, on a client's state or on the relay's
 * room list holds. Notices build up in the recorders, so a test clears them before waiting for the
 * same thing twice. One test speaks raw bytes to the relay, and the last drives the shared client
 * through engine steps.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "devserver/RoomRelay.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomFrame.h"

using engine::RoomCall;
using engine::RoomClient;
using engine::RoomPlayer;
using engine::RoomTarget;
using nlohmann::json;

namespace {

// Writes every notice down as one short line.
struct Recorder : engine::RoomListener {
    std::vector<std::string> lines;
    std::vector<RoomCall> calls;
    // Also noted in `lines`; kept whole here so a test can wait on the count and then check the
    // actor.
    std::vector<RoomPlayer> left;
    void OnConnectedToMaster() override { lines.push_back("connected"); }
    void OnDisconnected(const std::string& cause) override { lines.push_back("disconnected " + cause); }
    // Only the code is written down, so tests match on the number and the message text is free to
    // change.
    void OnJoinRandomFailed(int code, const std::string&) override {
        lines.push_back("joinFailed " + std::to_string(code));
    }
    void OnCreatedRoom() override { lines.push_back("created"); }
    void OnJoinedRoom() override { lines.push_back("joined"); }
    void OnLeftRoom() override { lines.push_back("left"); }
    void OnPlayerEnteredRoom(const RoomPlayer& p) override { lines.push_back("entered " + p.nickname); }
    void OnPlayerLeftRoom(const RoomPlayer& p) override {
        left.push_back(p);
        lines.push_back("playerLeft " + std::to_string(p.actor));
    }
    void OnMasterClientSwitched(const RoomPlayer& p) override { lines.push_back("master " + std::to_string(p.actor)); }
    // Holds just the changed keys in dump's compact form, so a test compares the exact text, such
    // as room {"r":1}.
    void OnRoomPropertiesUpdate(const json& changed) override { lines.push_back("room " + changed.dump()); }
    void OnCall(const RoomCall& c) override { calls.push_back(c); }
    // Matches a whole line, and a hit stays true until the test clears `lines`.
    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

struct Peer {
    RoomClient client;
    Recorder rec;
    // The client is handed the address of this object's own recorder, so a Peer has to stay where
    // it was built.
    Peer() { client.AddListener(&rec); }
};

class RoomRelayTest : public ::testing::Test {
protected:
    void SetUp() override { Start({}); }
    // Replaces the relay the fixture holds, so a test wanting other options stops the first one
    // and calls this again. An ASSERT in this or the other helpers returns from the helper only;
    // the calling test carries on.
    void Start(devserver::RoomRelayOptions o) {
        relay = std::make_unique<devserver::RoomRelay>(o);
        std::string error;
        ASSERT_TRUE(relay->Start(&error)) << error;
    }
    // Pumps every peer, a millisecond apart, until `done` holds; false after `seconds` of wall time.
    bool PumpUntil(std::vector<Peer*> peers, const std::function<bool()>& done, double seconds = 5) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            // Pumping comes before the check, so `done` sees what this round brought in. Peers
            // left out of the list are not pumped here.
            for (Peer* p : peers) p->client.Pump();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void ConnectPeer(Peer& p, const std::string& nick) {
        ASSERT_TRUE(p.client.Connect(relay->Address(), nick, "1"));
        ASSERT_TRUE(PumpUntil({&p}, [&] { return p.rec.Has("connected"); }));
    }
    // `a` creates a room of minute `minute` in lobby "L0"; `b` joins it.
    void Pair(Peer& a, Peer& b, int minute = 100) {
        // Leaves `a` as actor 1 and master and `b` as actor 2, numbers the tests below rely on.
        ConnectPeer(a, "Anna");
        ConnectPeer(b, "Bert");
        ASSERT_TRUE(a.client.CreateRoom("L0", 2, {{"C0", minute}, {"s", 7}}, {"C0"}));
        ASSERT_TRUE(PumpUntil({&a}, [&] { return a.client.InRoom(); }));
        // With the default minute the filter reads "C0 > 97", which a room of minute 100 meets.
        ASSERT_TRUE(b.client.JoinRandomRoom("L0", "C0 > " + std::to_string(minute - 3), 2));
        // Waits for both sides: `b` can be in the room before `a` has been told, and the tests
        // count on `a` knowing its partner.
        ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.client.InRoom() && a.rec.Has("entered Bert"); }));
    }
    // The fixture outlives the test body, so peers local to a test are destroyed before the relay.
    std::unique_ptr<devserver::RoomRelay> relay;
};

TEST_F(RoomRelayTest, AJoinerFindsTheRoomWhileItsMinuteIsRecent) {
    struct Row {
        const char* name;
        std::string lobby;
        std::string filter;
        bool joins;
    };
    // A room of minute 100, looked for by the matcher's filter "C0 > now - 3".
    const Row rows[] = {
        {"same minute", "L0", "C0 > 97", true},  {"two minutes on", "L0", "C0 > 99", true},
        {"three minutes on", "L0", "C0 > 100", false}, {"other lobby", "L1", "C0 > 97", false},
        {"two terms", "L0", "C0 >= 100 and C0 <> 5", true},
        {"not a term", "L0", "C0 > 1; DELETE FROM rooms", false},
    };
    Peer a;
    ConnectPeer(a, "Anna");
    ASSERT_TRUE(a.client.CreateRoom("L0", 2, {{"C0", 100}}, {"C0"}));
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.client.InRoom(); }));
    EXPECT_TRUE(a.rec.Has("created"));
    EXPECT_TRUE(a.client.IsMaster());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new peer for each row starts with an empty record, so a refusal from an earlier row
        // can't end this row's wait.
        Peer b;
        ConnectPeer(b, "Bert");
        ASSERT_TRUE(b.client.JoinRandomRoom(row.lobby, row.filter, 2));
        // rfind with position 0 gives 0 only when the line starts with "joinFailed", so the
        // negation means "refused". ConnectPeer has already waited for "connected", which gives
        // back() a line to read.
        ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.client.InRoom() || !b.rec.lines.back().rfind("joinFailed", 0); }));
        // Two minutes on, now is 102 and the filter "C0 > 99" still takes minute 100; at 103 it is
        // "C0 > 100" and the same room no longer matches.
        EXPECT_EQ(b.client.InRoom(), row.joins);
        if (row.joins) {
            EXPECT_GT(b.client.LocalActor(), 1);  // actors are never reused in a room
            EXPECT_EQ(b.client.MasterActor(), 1);
            EXPECT_EQ(b.client.RoomProperties().value("C0", 0), 100);
            // `a` must see the count reach 2 first. Otherwise the wait for 1 below could pass on
            // the old count, before the join and the leave were noticed, and the next row might
            // meet a seat still taken.
            ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.client.PlayerCount() == 2; }));
            b.client.LeaveRoom(false);
            ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.client.PlayerCount() == 1; }));
        }
    }
    // Refused joins made no room of their own, and joiners coming and going did not end Anna's.
    EXPECT_EQ(relay->Rooms().size(), 1u);
}

TEST_F(RoomRelayTest, AFullOrClosedRoomTakesNobody) {
    Peer a, b, c;
    Pair(a, b);
    ConnectPeer(c, "Cleo");
    // Both of the room's two seats are taken, so this refusal is about fullness.
    c.client.JoinRandomRoom("L0", "", 2);
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return c.rec.Has("joinFailed 32760"); }));
    b.client.LeaveRoom(false);
    // Bert's leaving frees a seat, so the second refusal has to come from the room being closed.
    ASSERT_TRUE(a.client.SetRoomOpen(false, false));
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.client.PlayerCount() == 1; }));
    // Without this the wait below would pass at once on the first refusal.
    c.rec.lines.clear();
    c.client.JoinRandomRoom("L0", "", 2);
    ASSERT_TRUE(PumpUntil({&a, &c}, [&] { return c.rec.Has("joinFailed 32760"); }));
}

TEST_F(RoomRelayTest, PropertiesReachEveryClientAndCallsTheirGroups) {
    Peer a, b;
    Pair(a, b);
    ASSERT_TRUE(b.client.SetRoomProperties({{"r", 1}}));
    // The client that set the property is told of it as well, through the same notice as the other
    // player.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.Has("room {\"r\":1}") && b.rec.Has("room {\"r\":1}"); }));
    EXPECT_EQ(a.client.RoomProperties().value("r", 0), 1);

    a.client.Call(RoomTarget::Others, "o", json::array({1}));
    a.client.Call(RoomTarget::All, "all", json::array({2}));
    a.client.Call(RoomTarget::AllBuffered, "kept", json::array({3}));
    // Bert hears all three calls, while Anna hears two, since Others leaves out its sender.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.rec.calls.size() == 3 && a.rec.calls.size() == 2; }));
    EXPECT_EQ(a.rec.calls[0].name, "all");  // the sender hears only the server-relayed groups
    EXPECT_EQ(a.rec.calls[1].name, "kept");
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(b.rec.calls[i].sender, 1);
        // One numbering runs across the target groups, from 1 in sending order: 1, 2 and 3 for
        // these calls.
        EXPECT_EQ(b.rec.calls[i].seq, int64_t(i + 1));
        EXPECT_GT(b.rec.calls[i].serverTime, 0);
    }
    EXPECT_EQ(b.rec.calls[2].args, json::array({3}));
}

TEST_F(RoomRelayTest, TheMasterPassesToTheOldestRemainingPlayer) {
    Peer a, b, c;
    ConnectPeer(a, "Anna");
    ConnectPeer(b, "Bert");
    ConnectPeer(c, "Cleo");
    a.client.CreateRoom("L0", 3, {{"C0", 1}}, {"C0"});
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.client.InRoom(); }));
    b.client.JoinRandomRoom("L0", "", 3);
    // Bert has to be in before Cleo asks, which makes him actor 2 and Cleo 3, and so the next
    // master.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.client.InRoom(); }));
    c.client.JoinRandomRoom("L0", "", 3);
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return c.client.InRoom() && b.client.PlayerCount() == 3; }));
    a.client.LeaveRoom(false);
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return b.rec.Has("master 2") && c.rec.Has("master 2"); }));
    EXPECT_TRUE(b.client.IsMaster());
    EXPECT_TRUE(a.rec.Has("left"));
}

TEST_F(RoomRelayTest, AClosedSocketOrSilenceDropsAClientAndTellsTheRoom) {
    relay->Stop();
    devserver::RoomRelayOptions o;
    o.silenceSeconds = 1.5;  // the shipped 5 s, shortened (still above the 1 s ping) so the test waits less
    Start(o);
    Peer a;
    {
        // Destroyed at the end of the block without leaving the room or disconnecting first.
        Peer b;
        Pair(a, b);
    }  // b's socket closes
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.rec.left.size() == 1; }));
    EXPECT_EQ(a.rec.left[0].actor, 2);

    Peer c;
    ConnectPeer(c, "Cleo");
    // Cleo's socket stays open and she is still pumped, so only her silence can get her dropped.
    c.client.SetPingsEnabled(false);
    a.client.LeaveRoom(false);
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.rec.Has("left"); }));
    a.client.CreateRoom("L0", 2, {{"C0", 1}}, {"C0"});
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.client.InRoom(); }));
    c.client.JoinRandomRoom("L0", "", 2);
    ASSERT_TRUE(PumpUntil({&a, &c}, [&] { return c.client.InRoom(); }));
    // Bert's departure is still in the record and would satisfy the next wait at once.
    a.rec.left.clear();
    // Three seconds leave room for the 1.5 s of silence and for the relay to notice it.
    ASSERT_TRUE(PumpUntil({&a, &c}, [&] { return a.rec.left.size() == 1; }, 3));
    // Only Anna is left: her pings stayed on, so the same limit did not drop her.
    EXPECT_EQ(relay->ClientCount(), 1);
}

TEST_F(RoomRelayTest, ARejoinKeepsTheActorAndReplaysTheBuffer) {
    Peer a, b;
    Pair(a, b);
    a.client.Call(RoomTarget::AllBuffered, "gi", json::array({"setup"}));
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.rec.calls.size() == 1; }));
    // Disconnecting, unlike LeaveRoom, leaves a seat that the rejoin below can take up again.
    b.client.Disconnect();
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.rec.left.size() == 1 && b.rec.Has("disconnected DisconnectByClientLogic"); }));
    // Both records are emptied so the checks below speak of the rejoin alone; the "connected" line
    // of the first connection would fail the last of them.
    b.rec.calls.clear();
    b.rec.lines.clear();
    ASSERT_TRUE(b.client.ReconnectAndRejoin());
    // Nothing new was sent meanwhile, so the one call Bert gets is the replayed one.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.client.InRoom() && b.rec.calls.size() == 1; }));
    EXPECT_EQ(b.client.LocalActor(), 2);
    EXPECT_EQ(b.rec.calls[0].name, "gi");
    EXPECT_FALSE(b.rec.Has("connected"));  // a rejoin goes straight back into the room
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.client.PlayerCount() == 2; }));
}

// The buffer a rejoin replays is bounded, each seat to its share: a seat that floods it is refused past its
// share (the buffer once grew without end, and a replay over the 4 MiB a client may have pending dropped the
// rejoiner), while the other seat's calls are still buffered, and a rejoin replays the whole buffer.
TEST_F(RoomRelayTest, EachSeatsBufferedCallsAreBoundedAndARejoinReplaysThemAll) {
    Peer a, b;
    Pair(a, b);
    const json big = json::array({std::string(60000, 'x')});
    for (int i = 0; i < 80; ++i) b.client.Call(RoomTarget::AllBuffered, "flood", big);
    // Bert's share is full before Anna sends anything, so her calls test that his flood did not
    // use up hers. The empty() check guards the [0], and the longer limit allows for nearly 5 MB
    // of calls.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return !relay->Rooms().empty() && relay->Rooms()[0].refusedCalls >= 70; }, 20));
    for (int i = 0; i < 10; ++i) a.client.Call(RoomTarget::AllBuffered, "hsm", json::array({1, i, 100.0, false, 0}));
    auto fair = [](const Peer& p) {
        return std::count_if(p.rec.calls.begin(), p.rec.calls.end(), [](const RoomCall& c) { return c.name == "hsm"; });
    };
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return fair(b) == 10; }, 10));
    // A copy taken before Anna disconnects; its count is what her replay has to reach.
    const auto room = relay->Rooms()[0];
    EXPECT_LE(room.bufferedBytes, size_t(1) << 20);
    // Anna's ten small calls plus at least eight of Bert's. Eight of about 60000 bytes make
    // 480000, under half of 1 MiB (524288), while nine would make 540000.
    EXPECT_GE(room.bufferedCalls, 10u + 8u);
    // Each call is counted once, as buffered or as refused: Bert's 80 and Anna's 10.
    EXPECT_EQ(room.bufferedCalls + room.refusedCalls, 90u);

    a.client.Disconnect();
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.rec.left.size() == 1; }));
    a.rec.calls.clear();
    ASSERT_TRUE(a.client.ReconnectAndRejoin());
    // The count includes Anna's own calls, so they must have stayed in the buffer while she was
    // away.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.client.InRoom() && a.rec.calls.size() == room.bufferedCalls; }, 10));
    EXPECT_EQ(fair(a), 10);
    // She took back her old seat rather than a third one.
    EXPECT_EQ(relay->Rooms()[0].activePlayers, 2);
}

TEST_F(RoomRelayTest, AnOversizedFrameClosesThePeer) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(relay->Port()));
    inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The length goes first, high byte first: 2 * 65536 = 131072. No body follows, so the relay
    // has to refuse on the length alone.
    const char huge[4] = {0, 2, 0, 0};  // 128 KiB announced
    ASSERT_EQ(send(fd, huge, 4, 0), 4);
    std::string got;
    char buf[512];
    pollfd p{fd, POLLIN, 0};
    // The notice may come in pieces, so bytes are gathered until the relay closes or two seconds
    // pass without any.
    while (poll(&p, 1, 2000) > 0) {
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, size_t(n));
    }
    close(fd);
    json notice;
    ASSERT_EQ(engine::rooms::DecodeFrame(got, notice), engine::rooms::FrameRead::Frame);
    EXPECT_EQ(notice.value("ev", ""), "disconnected");
}

TEST_F(RoomRelayTest, PausedNoticesWaitInOrder) {
    Peer a, b;
    Pair(a, b);
    b.client.SetMessagesPaused(true);
    a.client.Call(RoomTarget::Others, "one", json::array());
    a.client.Call(RoomTarget::Others, "two", json::array());
    // The condition never holds, so this simply pumps for 0.2 s: time for both calls to arrive,
    // which makes the empty record mean they were held back.
    PumpUntil({&a, &b}, [] { return false; }, 0.2);
    EXPECT_TRUE(b.rec.calls.empty());
    b.client.SetMessagesPaused(false);
    // A single pump must hand over everything held, with no further waiting.
    b.client.Pump();
    ASSERT_EQ(b.rec.calls.size(), 2u);
    EXPECT_EQ(b.rec.calls[0].name, "one");
}

}  // namespace

namespace {
// Queues one call from its first Update, as a match's component does.
struct CallsOnce : engine::Component {
    bool sent = false;
    void Update() override {
        // `sent` takes Call's result, so a call that was not accepted is tried again on the next
        // Update and an accepted one is not repeated.
        if (!sent) sent = RoomClient::Shared().Call(RoomTarget::Others, "fromUpdate", json::array({1}));
    }
};
}  // namespace

TEST_F(RoomRelayTest, TheGameConnectionSendsWhatAFrameQueuedAtThatFramesEnd) {
    // The engine and the shared client outlive a single test, so the engine is reset here and
    // again at the end.
    engine::Engine::Reset();
    RoomClient& game = RoomClient::Shared();
    Peer b;
    ConnectPeer(b, "Bert");
    ASSERT_TRUE(game.Connect(relay->Address(), "Anna", "1"));
    // Only engine steps drive the game's client here; Bert's is pumped by hand. The 5000 rounds of
    // at least a millisecond bound the wait.
    auto stepUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            engine::Engine::Step(1.0f / 30.0f);
            b.client.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(stepUntil([&] { return game.GetState() == RoomClient::State::Connected; }));
    ASSERT_TRUE(game.CreateRoom("L0", 2, {{"C0", 100}}, {"C0"}));
    ASSERT_TRUE(stepUntil([&] { return game.InRoom(); }));
    ASSERT_TRUE(b.client.JoinRandomRoom("L0", "", 2));
    ASSERT_TRUE(stepUntil([&] { return b.client.InRoom() && game.PlayerCount() == 2; }));

    auto* caller = engine::GameObject::Create("caller")->AddComponent<CallsOnce>();
    // This one step has to run the component's first Update and also send what it queued.
    engine::Engine::Step(1.0f / 30.0f);
    ASSERT_TRUE(caller->sent);
    // No further frame: the call must already be on its way.
    EXPECT_TRUE(PumpUntil({&b}, [&] { return !b.rec.calls.empty(); }, 2));
    engine::Engine::Reset();
}
