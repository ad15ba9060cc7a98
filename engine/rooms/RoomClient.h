#pragma once
// The real-time room service as the game sees it: connect under a nickname and a game version, join a
// random room of a lobby through a filter or create one, room and player properties with change notices
// (one notice per setting, to every client of the room, the setter included), a master client, relayed
// calls to target groups, master-led scene loading, a switch that pauses incoming messages, a flush that
// may be called from another thread, and reconnect-and-rejoin.
//
// Nothing blocks: requests are queued and sent, and notices delivered to the listeners, during Pump on the
// main thread. Shared() is the game's connection: pumped at the start of every engine frame and flushed at
// its end, so what a frame queues leaves with it; tests may make further clients and pump them by hand. Requests refused because of the state return false and log.
// The client pings the relay every second and drops a relay it has not heard from for 5 s ("ServerTimeout").
//
// A flood from a peer neither stalls a frame nor loses the connection: each Pump reads at most kReadPerPump
// bytes (far more than a match sends, so the socket stays drained) and delivers at most kDeliverPerPump notices,
// the rest waiting in order. A peer's calls beyond kMaxWaitingPerSender waiting are dropped and logged once a
// second with their count; this client's own calls, property notices and the relay's notices are never dropped.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct RoomPlayer {
    int actor = 0;
    std::string nickname;
    nlohmann::json props = nlohmann::json::object();
    bool active = true;
    bool isLocal = false;
    bool isMaster = false;
};

// A relayed call as delivered: the relay stamps the sender, its own time and the room's call number.
struct RoomCall {
    std::string name;
    nlohmann::json args;
    int sender = 0;
    int64_t serverTime = 0;  // relay milliseconds
    int64_t seq = 0;
};

enum class RoomTarget { Others, All, AllBuffered };

// Receives the notices of one client; every hook is optional.
class RoomListener {
public:
    virtual ~RoomListener() = default;
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(const std::string& /*cause*/) {}
    virtual void OnJoinRandomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnCreatedRoom() {}
    virtual void OnJoinedRoom() {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(const RoomPlayer& /*player*/) {}
    virtual void OnPlayerLeftRoom(const RoomPlayer& /*player*/) {}
    virtual void OnMasterClientSwitched(const RoomPlayer& /*master*/) {}
    virtual void OnRoomPropertiesUpdate(const nlohmann::json& /*changed*/) {}
    virtual void OnPlayerPropertiesUpdate(const RoomPlayer& /*player*/, const nlohmann::json& /*changed*/) {}
    virtual void OnCall(const RoomCall& /*call*/) {}
};

class RoomClient {
public:
    enum class State { Disconnected, Connecting, Connected, InRoom };
    static constexpr size_t kReadPerPump = 1024 * 1024;
    static constexpr size_t kDeliverPerPump = 2048;
    // Above the relay's replay of one seat's buffered calls on a rejoin, which must arrive whole.
    static constexpr size_t kMaxWaitingPerSender = 8192;

    RoomClient();
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    static RoomClient& Shared();

    // `address` is "host:port" (numeric IPv4). Refused (false, `error` set) when malformed or already connected.
    bool Connect(const std::string& address, const std::string& nickname, const std::string& gameVersion,
                 std::string* error = nullptr);
    // Closes at once; the listeners hear OnDisconnected("DisconnectByClientLogic") on the next pump.
    void Disconnect();
    // Connects to the last address again and takes back the seat of the last room (its token).
    bool ReconnectAndRejoin(std::string* error = nullptr);

    bool JoinRandomRoom(const std::string& lobby, const std::string& filter, int maxPlayers);
    bool CreateRoom(const std::string& lobby, int maxPlayers, const nlohmann::json& props,
                    const std::vector<std::string>& lobbyProps);
    bool LeaveRoom(bool becomeInactive);
    bool SetRoomProperties(const nlohmann::json& props);
    bool SetPlayerProperties(const nlohmann::json& props);
    // Master only: whether the room takes joiners and shows in its lobby.
    bool SetRoomOpen(bool open, bool visible);
    bool Call(RoomTarget target, const std::string& name, const nlohmann::json& args);
    // Master only: loads the scene here and tells the others, who load it when they sync scenes.
    bool LoadLevel(const std::string& scene);

    void SetAutomaticallySyncScene(bool on) { syncScene_ = on; }
    // How a scene is loaded (the engine's single load unless set).
    void SetSceneLoader(std::function<void(const std::string&)> loader) { sceneLoader_ = std::move(loader); }
    // While paused, notices wait in order; the connection stays alive.
    void SetMessagesPaused(bool paused) { paused_ = paused; }
    bool MessagesPaused() const { return paused_; }
    // Sends what is queued (and a due ping); safe from any thread.
    void Flush();
    // Reads the socket and delivers notices; main thread.
    void Pump();
    // Tests: stop pinging, as a client whose thread hangs would.
    void SetPingsEnabled(bool on) { pings_ = on; }
    // Notices read and not yet delivered; a peer's notices dropped since the connection began.
    size_t Waiting() const { return inbox_.size(); }
    size_t Dropped() const { return droppedTotal_; }

    void AddListener(RoomListener* listener);
    void RemoveListener(RoomListener* listener);

    State GetState() const { return state_; }
    bool IsConnected() const { return state_ == State::Connected || state_ == State::InRoom; }
    bool InRoom() const { return state_ == State::InRoom; }
    bool IsMaster() const { return InRoom() && master_ == actor_; }
    int LocalActor() const { return actor_; }
    int MasterActor() const { return master_; }
    const std::string& RoomName() const { return room_; }
    int MaxPlayers() const { return maxPlayers_; }
    int PlayerCount() const;
    const nlohmann::json& RoomProperties() const { return roomProps_; }
    // The actor whose setting the latest property notice reports (as the relay stamps it).
    int LastPropertiesActor() const { return propsActor_; }
    std::vector<RoomPlayer> Players() const;
    const std::string& Nickname() const { return nickname_; }

    // Drops everything (the engine's reset for Shared()).
    void Reset();

private:
    bool Send(nlohmann::json message, const char* what);
    void Dispatch(const nlohmann::json& notice);
    // Takes the whole frames off `in_` into the inbox; false when the relay sent a frame that is not one.
    bool TakeFrames();
    void ReportDropped(bool all);
    void CloseSocket();
    void Lost(const std::string& cause);
    RoomPlayer Player(int actor) const;
    template <class F>
    void Each(F&& f);

    State state_ = State::Disconnected;
    int fd_ = -1;
    std::atomic<bool> connecting_{false};  // the TCP connect is in flight; read by Flush on any thread
    std::string address_, nickname_, version_;
    std::string in_;
    struct Inbound {
        nlohmann::json notice;
        int sender = 0;  // the actor a peer's call comes from; 0 for anything else
    };
    std::deque<Inbound> inbox_;
    std::map<int, size_t> waitingBy_;  // inbox entries by sender
    struct Drops {
        size_t count = 0;
        std::chrono::steady_clock::time_point since;
    };
    std::map<int, Drops> dropped_;  // by sender, not yet logged
    size_t droppedTotal_ = 0;
    std::vector<std::string> localNotices_;  // causes of disconnects to report on the next pump
    std::vector<RoomListener*> listeners_;
    bool paused_ = false;
    bool syncScene_ = false;
    std::atomic<bool> pings_{true};
    bool rejoin_ = false;
    std::function<void(const std::string&)> sceneLoader_;

    std::string room_, token_;
    int actor_ = 0, master_ = 0, maxPlayers_ = 0, propsActor_ = 0;
    nlohmann::json roomProps_ = nlohmann::json::object();
    std::map<int, RoomPlayer> players_;

    std::mutex outMutex_;  // guards out_, lastPing_ and writes to fd_
    std::string out_;
    std::chrono::steady_clock::time_point lastPing_, lastHeard_;
};

}  // namespace engine
