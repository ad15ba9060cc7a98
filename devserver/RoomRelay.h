#pragma once
// The real-time room service on loopback: plain TCP, each message one frame of engine/rooms/RoomFrame.h
// carrying a JSON object with "op" (client to relay) or "ev" (relay to client). Rooms live in memory.
//
// Client messages: connect {nickname, version}; joinRandom {lobby, filter, maxPlayers}; create {lobby,
// maxPlayers, props, lobbyProps}; rejoin {token}; setProps {target "room"|"player", props}; setRoom {open,
// visible}; call {target "others"|"all"|"allBuffered", name, args}; loadScene {scene}; leave {inactive};
// ping. Notices: connected, joined, joinFailed {code, message}, entered {player}, playerLeft {actor,
// inactive, cause}, left, masterChanged {actor}, propertyChanged {target, actor, player?, props}, call
// {actor, name, args, serverTime, seq}, loadScene {scene, actor}, pong {serverTime}, disconnected {cause},
// refused {op, reason}.
//
// Actors count from 1 in each room; the master passes to the oldest remaining player. A closed socket or
// 5 s without a message drops a client and tells its room; its seat stays, inactive, for a rejoin with the
// token its joined notice carried, which replays the room's buffered calls. A client whose unsent notices pass
// 4 MiB is not reading: it is dropped the same way, once the message in hand is done. The buffer holds at most
// 1 MiB and 8192 calls a room, each seat an equal share; a buffered call past its seat's share is not relayed,
// and its sender hears refused {op, reason} (logged on stderr once a second with the count). A lobby filter is parsed as
// KEY OP INTEGER terms joined by AND over the lobby-visible integer properties; it is never run as a query.
// One thread polls every socket; Start and Stop come from any one thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devserver {

struct RoomRelayOptions {
    std::string host = "127.0.0.1";
    int port = 0;                  // 0: a free port
    double silenceSeconds = 5.0;   // a client heard from less often is dropped
    double inactiveSeconds = 60.0; // how long a dropped seat waits for its rejoin
};

// One room as a test sees it.
struct RoomSnapshot {
    std::string name;
    std::string lobby;
    int activePlayers = 0;
    int inactivePlayers = 0;
    int master = 0;
    bool open = true;
    bool visible = true;
    size_t bufferedCalls = 0;
    size_t bufferedBytes = 0;
    size_t refusedCalls = 0;  // buffered calls refused, over their seat's share
};

class RoomRelay {
public:
    explicit RoomRelay(RoomRelayOptions options = {});
    ~RoomRelay();
    RoomRelay(const RoomRelay&) = delete;
    RoomRelay& operator=(const RoomRelay&) = delete;

    // Binds and starts the poll thread; false with a message when it cannot.
    bool Start(std::string* error = nullptr);
    // Tells every client "disconnected" (cause "ServerShutdown"), closes them and joins the thread.
    void Stop();
    bool Running() const { return running_; }
    int Port() const { return port_; }
    // "127.0.0.1:PORT", the game's "rooms.address".
    std::string Address() const;

    std::vector<RoomSnapshot> Rooms() const;
    int ClientCount() const;

    struct State;

private:
    void Loop();

    RoomRelayOptions options_;
    std::atomic<bool> running_{false};
    int port_ = 0;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::unique_ptr<State> state_;
};

// Parses "C0 > 12 AND x <= 3": terms KEY OP INTEGER with OP one of = == != <> < <= > >=, joined by AND
// (any case). Refused (false, `error` set) for anything else; an empty text is no condition.
struct FilterTerm {
    std::string key;
    std::string op;
    int64_t value = 0;
};
bool ParseLobbyFilter(const std::string& text, std::vector<FilterTerm>& out, std::string* error = nullptr);

}  // namespace devserver
