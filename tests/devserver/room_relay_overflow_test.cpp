// A client that stops reading while notices pile up for it: the relay drops it without touching the room
// it was walking (it once erased the emptied room in the middle of sending to its seats; ASan saw the read
// after free) and goes on serving everyone else.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "devserver/RoomRelay.h"
#include "tests/devserver/RelayPeer.h"

using nlohmann::json;

namespace {

bool Eventually(const std::function<bool()>& done, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

TEST(RoomRelayOverflow, AClientThatStopsReadingIsDroppedAndTheRelayServesOn) {
    devserver::RoomRelay relay;
    ASSERT_TRUE(relay.Start());

    // The flooder makes the room; a second player joins and goes, its seat kept inactive behind the first.
    RelayPeer flooder, other;
    ASSERT_TRUE(flooder.Connect(relay.Port(), 4096));
    ASSERT_TRUE(flooder.Send({{"op", "connect"}, {"nickname", "Flood"}, {"version", "1"}}));
    ASSERT_TRUE(flooder.Send({{"op", "create"}, {"lobby", "L"}, {"maxPlayers", 2}, {"props", json::object()}}));
    ASSERT_TRUE(flooder.WaitForEvent("joined", 5));
    ASSERT_TRUE(other.Connect(relay.Port()));
    ASSERT_TRUE(other.Send({{"op", "connect"}, {"nickname", "Other"}, {"version", "1"}}));
    ASSERT_TRUE(other.Send({{"op", "joinRandom"}, {"lobby", "L"}, {"filter", ""}, {"maxPlayers", 2}}));
    ASSERT_TRUE(other.WaitForEvent("joined", 5));
    other.Close();
    ASSERT_TRUE(Eventually([&] {
        const auto rooms = relay.Rooms();
        return rooms.size() == 1 && rooms[0].activePlayers == 1 && rooms[0].inactivePlayers == 1;
    }));

    // Calls to everyone, its own copies included, that the flooder never reads: well past the relay's 4 MiB.
    const json args = json::array({std::string(60000, 'x')});
    int sent = 0;
    while (sent < 2000 && flooder.Call("all", "ReceiveRPC", args)) ++sent;
    EXPECT_LT(sent, 2000) << "the relay never dropped the client";
    ASSERT_TRUE(Eventually([&] { return relay.Rooms().empty() && relay.ClientCount() == 0; }));

    // Everyone else is served as before.
    RelayPeer next;
    ASSERT_TRUE(next.Connect(relay.Port()));
    ASSERT_TRUE(next.Send({{"op", "connect"}, {"nickname", "Next"}, {"version", "1"}}));
    ASSERT_TRUE(next.Send({{"op", "create"}, {"lobby", "L"}, {"maxPlayers", 2}, {"props", json::object()}}));
    const auto joined = next.WaitForEvent("joined", 5);
    ASSERT_TRUE(joined);
    EXPECT_EQ((*joined)["actor"], 1);
    relay.Stop();
}

}  // namespace
