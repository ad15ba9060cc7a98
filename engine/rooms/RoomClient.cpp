/*
 * Keeps one non-blocking TCP connection to a relay and mirrors the room it describes. Requests are
 * encoded as frames and appended to an outgoing buffer, which Flush sends; Pump reads bytes,
 * TakeFrames cuts them into notices in an inbox, and Dispatch applies a notice to the mirrored
 * state and then calls the listeners. Requests therefore change little locally: the room, the
 * players and the properties change when the relay's answer is dispatched. The mutex covers the
 * outgoing buffer and the descriptor's changes, so that Flush may run on another thread, while the
 * inbox and room state belong to the pumping thread.
 */
#include "engine/rooms/RoomClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/object/SceneManager.h"
#include "engine/rooms/RoomFrame.h"
#include "engine/time/FrameHooks.h"

namespace engine {

using nlohmann::json;
using SteadyClock = std::chrono::steady_clock;

namespace {
// Also how long ReportDropped gathers a sender's drops before logging them.
constexpr auto kPingEvery = std::chrono::seconds(1);
constexpr auto kSilenceLimit = std::chrono::seconds(5);

const char* TargetName(RoomTarget t) {
    switch (t) {
    case RoomTarget::Others: return "others";
    case RoomTarget::All: return "all";
    case RoomTarget::AllBuffered: return "allBuffered";
    }
    return "others";
}

// Registered during static initialisation, so linking this code in is enough to have the shared
// client driven by the frame loop.
[[maybe_unused]] const int kPumpHook = FrameHooks::Add(FramePhase::FrameStart, [] { RoomClient::Shared().Pump(); });
// What the frame queued leaves with it, not a frame later at the next pump.
[[maybe_unused]] const int kFlushHook = FrameHooks::Add(FramePhase::EndOfFrame, [] { RoomClient::Shared().Flush(); });
[[maybe_unused]] const int kResetHook = FrameHooks::AddReset([] { RoomClient::Shared().Reset(); });
}  // namespace

RoomClient::RoomClient() = default;
RoomClient::~RoomClient() { CloseSocket(); }

RoomClient& RoomClient::Shared() {
    static RoomClient client;
    return client;
}

bool RoomClient::Connect(const std::string& address, const std::string& nickname, const std::string& gameVersion,
                         std::string* error) {
    // Logs and reports the same text and returns false, so a failed check can end with a single
    // return. Nothing of the previous session has been changed at that point.
    auto refuse = [&](const std::string& why) {
        const std::string text = "RoomClient: " + why + "; not connected";
        Log::Warn(text);
        if (error) *error = text;
        return false;
    };
    if (state_ != State::Disconnected) return refuse("already connected or connecting");
    const size_t colon = address.rfind(':');
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    int port = 0;
    try {
        // The thrown int lands in the same catch as the exceptions from std::stoi, so a missing
        // colon, a non-number and an out-of-range port share one refusal.
        if (colon == std::string::npos) throw 0;
        size_t used = 0;
        port = std::stoi(address.substr(colon + 1), &used);
        // std::stoi stops at the first character that is not a digit. For "host:80ab" it returns
        // 80 with used at 2, while the port text is 4 long, so the address is refused.
        if (used != address.size() - colon - 1 || port <= 0 || port > 65535) throw 0;
    } catch (...) {
        return refuse("the room address \"" + address + "\" is not host:port");
    }
    if (inet_pton(AF_INET, address.substr(0, colon).c_str(), &addr.sin_addr) != 1)
        return refuse("the room host \"" + address.substr(0, colon) + "\" is not an IPv4 address");
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return refuse(std::string("socket: ") + std::strerror(errno));
    // Must come before connect, which then returns at once with EINPROGRESS; Pump finds out later
    // how the attempt ended.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    const int one = 1;
    // Turns off Nagle's algorithm, so small frames are not held back while earlier data awaits
    // acknowledgement.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
        const std::string why = std::strerror(errno);
        close(fd);
        return refuse("connect to " + address + ": " + why);
    }
    {
        std::lock_guard lock(outMutex_);
        fd_ = fd;
        out_.clear();
        // Starting both clocks here puts the first ping a second away and keeps an old session's
        // silence from counting against this one.
        lastPing_ = lastHeard_ = SteadyClock::now();
    }
    // Holds Flush back until Pump sees the TCP connect finish; what is queued meanwhile stays in
    // out_.
    connecting_ = true;
    address_ = address;
    nickname_ = nickname;
    version_ = gameVersion;
    in_.clear();
    inbox_.clear();
    waitingBy_.clear();
    droppedTotal_ = 0;
    room_.clear();  // the token alone says which seat a rejoin takes back
    actor_ = master_ = maxPlayers_ = 0;
    roomProps_ = json::object();
    state_ = State::Connecting;
    // Goes into the buffer just cleared, so it is the first frame the relay receives.
    return Send({{"op", "connect"}, {"nickname", nickname}, {"version", gameVersion}}, "connect");
}

bool RoomClient::ReconnectAndRejoin(std::string* error) {
    if (token_.empty() || address_.empty()) {
        if (error) *error = "RoomClient: no room to rejoin";
        Log::Warn("RoomClient: no room to rejoin; nothing is sent");
        return false;
    }
    const std::string token = token_;
    if (!Connect(address_, nickname_, version_, error)) return false;
    // Set only once Connect has succeeded. It makes Dispatch swallow the "connected" notice, so
    // the listeners hear only how the rejoin itself ended. The rejoin frame is queued behind the
    // connect frame, and both leave in that order.
    rejoin_ = true;
    return Send({{"op", "rejoin"}, {"token", token}}, "rejoin");
}

void RoomClient::Disconnect() {
    if (state_ == State::Disconnected) return;
    // A single non-blocking attempt: what the kernel does not take now is discarded by
    // CloseSocket.
    Flush();  // a leave queued just before goes out first
    CloseSocket();
    // Queued after the close and delivered by the next Pump, so a listener is not called back from
    // inside its own Disconnect call.
    localNotices_.push_back("DisconnectByClientLogic");
}

// Takes outMutex_, which is not recursive, so callers must not hold it. Calling it again on a
// closed client is harmless, as the descriptor is checked and then set to -1.
void RoomClient::CloseSocket() {
    std::lock_guard lock(outMutex_);
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    out_.clear();
    connecting_ = false;
    state_ = State::Disconnected;
    in_.clear();
    inbox_.clear();
    waitingBy_.clear();
    // The room stays known (token and seat) for a rejoin; its live state does not.
    players_.clear();
    master_ = 0;
}

// Closes before telling the listeners, so a handler already sees Disconnected and can call
// ReconnectAndRejoin from within OnDisconnected.
void RoomClient::Lost(const std::string& cause) {
    Log::Warn("RoomClient: connection lost (" + cause + ")");
    CloseSocket();
    Each([&](RoomListener& l) { l.OnDisconnected(cause); });
}

// Only queues: true means the frame is in out_, not that the relay has it. Encoding happens before
// the lock is taken, so a large message does not hold up a Flush on another thread.
bool RoomClient::Send(json message, const char* what) {
    if (state_ == State::Disconnected) {
        Log::Warn(std::string("RoomClient: ") + what + " while disconnected; nothing is sent");
        return false;
    }
    std::string error;
    std::string frame = rooms::EncodeFrame(message, &error);
    if (frame.empty()) {
        Log::Warn(std::string("RoomClient: ") + what + ": " + error);
        return false;
    }
    std::lock_guard lock(outMutex_);
    out_ += frame;
    return true;
}

bool RoomClient::JoinRandomRoom(const std::string& lobby, const std::string& filter, int maxPlayers) {
    if (state_ != State::Connected) {
        Log::Warn("RoomClient: join random outside the lobby; nothing is sent");
        return false;
    }
    // The outcome arrives later as a "joined" or "joinFailed" notice; until then the state stays
    // Connected.
    return Send({{"op", "joinRandom"}, {"lobby", lobby}, {"filter", filter}, {"maxPlayers", maxPlayers}}, "join");
}

bool RoomClient::CreateRoom(const std::string& lobby, int maxPlayers, const json& props,
                            const std::vector<std::string>& lobbyProps) {
    if (state_ != State::Connected) {
        Log::Warn("RoomClient: create outside the lobby; nothing is sent");
        return false;
    }
    return Send({{"op", "create"}, {"lobby", lobby}, {"maxPlayers", maxPlayers}, {"props", props},
                 {"lobbyProps", lobbyProps}},
                "create");
}

bool RoomClient::LeaveRoom(bool becomeInactive) {
    if (!InRoom()) return false;
    token_.clear();  // a room left on purpose is not rejoined
    // The client still counts as in the room until the relay's "left" notice is dispatched.
    return Send({{"op", "leave"}, {"inactive", becomeInactive}}, "leave");
}

bool RoomClient::SetRoomProperties(const json& props) {
    if (!InRoom() || !props.is_object()) return false;
    // roomProps_ is left alone here; it changes when the relay sends the setting back as
    // "propertyChanged", the same way as for the other clients.
    return Send({{"op", "setProps"}, {"target", "room"}, {"props", props}}, "room properties");
}

bool RoomClient::SetPlayerProperties(const json& props) {
    if (!InRoom() || !props.is_object()) return false;
    return Send({{"op", "setProps"}, {"target", "player"}, {"props", props}}, "player properties");
}

bool RoomClient::SetRoomOpen(bool open, bool visible) {
    if (!IsMaster()) return false;
    return Send({{"op", "setRoom"}, {"open", open}, {"visible", visible}}, "room state");
}

bool RoomClient::Call(RoomTarget target, const std::string& name, const json& args) {
    if (!InRoom()) {
        Log::Warn("RoomClient: call " + name + " outside a room; nothing is sent");
        return false;
    }
    return Send({{"op", "call"}, {"target", TargetName(target)}, {"name", name}, {"args", args}}, "call");
}

bool RoomClient::LoadLevel(const std::string& scene) {
    if (!IsMaster()) {
        Log::Warn("RoomClient: only the master loads the room's scene; " + scene + " is not loaded");
        return false;
    }
    // Queued before the local load, so a request that could not be queued leaves this client in
    // its present scene too.
    if (!Send({{"op", "loadScene"}, {"scene", scene}}, "load scene")) return false;
    if (sceneLoader_) sceneLoader_(scene);
    else SceneManager::LoadScene(scene, LoadMode::Single);
    return true;
}

// The lock is held across the whole send loop, so two threads flushing at once cannot mix the
// bytes of their frames.
void RoomClient::Flush() {
    std::lock_guard lock(outMutex_);
    if (fd_ < 0 || connecting_) return;
    const auto now = SteadyClock::now();
    if (pings_ && now - lastPing_ >= kPingEvery) {
        out_ += rooms::EncodeFrame({{"op", "ping"}});
        lastPing_ = now;
    }
    while (!out_.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the process by default.
        const ssize_t n = send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL);
        if (n <= 0) break;
        // The kernel may take only part of the buffer. If it takes 3000 of 5000 bytes, the last
        // 2000 stay at the front and go next, so a frame is never cut or repeated.
        out_.erase(0, size_t(n));
    }
}

// Works in a fixed order: finish a pending connect, send, read, cut frames, deliver notices, log
// drops, and report disconnects last. Reading goes on while messages are paused; only the delivery
// loop stops.
void RoomClient::Pump() {
    if (fd_ >= 0) {
        if (connecting_) {
            pollfd p{fd_, POLLOUT, 0};
            // With a zero timeout this only asks. A pending connect becomes ready whether it
            // succeeded or failed, so SO_ERROR has to be read to tell which.
            if (poll(&p, 1, 0) > 0) {
                int err = 0;
                socklen_t len = sizeof err;
                getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
                if (err) {
                    Log::Warn(std::string("RoomClient: cannot reach ") + address_ + ": " + std::strerror(err));
                    CloseSocket();
                    // Reported at the end of this same Pump, since CloseSocket has just emptied
                    // the inbox.
                    localNotices_.push_back("ExceptionOnConnect");
                } else {
                    connecting_ = false;
                }
            }
        }
        // Tested afresh rather than as an else, so a connect that finished just above sends its
        // first frames in this pump.
        if (fd_ >= 0 && !connecting_) {
            Flush();
            char buf[16384];
            bool closed = false;
            // The limit is checked before a read, so the total can pass it by less than one
            // buffer.
            for (size_t read = 0; read < kReadPerPump;) {
                const ssize_t n = recv(fd_, buf, sizeof buf, 0);
                if (n > 0) {
                    in_.append(buf, size_t(n));
                    read += size_t(n);
                    lastHeard_ = SteadyClock::now();
                    continue;
                }
                // Zero means the relay closed its end. EAGAIN or EWOULDBLOCK only means nothing
                // more has arrived, and EINTR leaves the rest for the next pump.
                closed = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
                break;
            }
            // After a bad frame the start of the next one is unknown, so the stream is treated as
            // closed. Good frames ahead of it are already in the inbox.
            if (!TakeFrames()) closed = true;
            if (closed && inbox_.empty()) {
                Lost("ServerDisconnect");
            } else if (closed) {
                // Deliver what came before the close first.
                localNotices_.push_back("ServerDisconnect");
                // Only the descriptor is closed here. CloseSocket would empty the inbox and reset
                // the state before the delivery loop below has run.
                std::lock_guard lock(outMutex_);
                if (fd_ >= 0) close(fd_);
                fd_ = -1;
            } else if (SteadyClock::now() - lastHeard_ > kSilenceLimit) {
                Lost("ServerTimeout");
            }
        }
    }
    // paused_ is tested before each notice, so a listener that pauses messages stops delivery
    // right after the notice it is handling.
    for (size_t delivered = 0; !paused_ && !inbox_.empty() && delivered < kDeliverPerPump; ++delivered) {
        // Moved out and popped before Dispatch, because a listener may call Disconnect, which
        // clears the inbox.
        Inbound next = std::move(inbox_.front());
        inbox_.pop_front();
        if (next.sender) {
            auto it = waitingBy_.find(next.sender);
            // Keeps waitingBy_ equal to the number of inbox entries per sender; an entry that
            // reaches zero is removed, so departed actors do not pile up.
            if (it != waitingBy_.end() && --it->second == 0) waitingBy_.erase(it);
        }
        Dispatch(next.notice);
    }
    ReportDropped(false);
    if (!localNotices_.empty() && (inbox_.empty() || fd_ < 0)) {
        // Taken out first, since a handler may disconnect again and add a cause while these are
        // being reported.
        auto causes = std::move(localNotices_);
        localNotices_.clear();
        if (fd_ < 0 && state_ != State::Disconnected) CloseSocket();
        for (const auto& cause : causes) Each([&](RoomListener& l) { l.OnDisconnected(cause); });
    }
}

// Walks in_ with an offset and erases once at the end, so many small frames do not shift the
// buffer once per frame. The bytes of an unfinished frame stay for the next pump.
bool RoomClient::TakeFrames() {
    size_t offset = 0;
    bool good = true;
    while (true) {
        json notice;
        std::string error;
        const auto r = rooms::DecodeFrameAt(in_, offset, notice, &error);
        if (r == rooms::FrameRead::NeedMore) break;
        if (r == rooms::FrameRead::Bad) {
            Log::Warn("RoomClient: " + error);
            good = false;
            break;
        }
        const std::string ev = notice.value("ev", "");
        // Nothing to do: receiving its bytes has already refreshed lastHeard_ in Pump.
        if (ev == "pong") continue;
        if (ev == "refused") {
            Log::Warn("RoomClient: the relay refused " + notice.value("op", std::string("a request")) + ": " +
                      notice.value("reason", std::string("no reason given")));
            continue;
        }
        // A peer's calls wait under its actor number; past its share it floods, and the calls it adds are
        // dropped so that everyone else's still come through. Settings are state, and are never dropped.
        int sender = 0;
        if (ev == "call" && notice.contains("actor") && notice["actor"].is_number_integer())
            sender = notice["actor"].get<int>();
        // Sender 0 means not counted and never dropped, which exempts this client's own calls when
        // they come back.
        if (sender == actor_) sender = 0;
        if (sender) {
            size_t& waiting = waitingBy_[sender];
            // With 8192 calls of one sender waiting, its next one is dropped, until a delivery
            // brings the count to 8191.
            if (waiting >= kMaxWaitingPerSender) {
                Drops& d = dropped_[sender];
                // The time is set by the first drop only, so a steady flood cannot keep postponing
                // its own log line.
                if (d.count++ == 0) d.since = SteadyClock::now();
                ++droppedTotal_;
                continue;
            }
            ++waiting;
        }
        inbox_.push_back({std::move(notice), sender});
    }
    in_.erase(0, offset);
    return good;
}

void RoomClient::ReportDropped(bool all) {
    const auto now = SteadyClock::now();
    for (auto it = dropped_.begin(); it != dropped_.end();) {
        if (!all && now - it->second.since < kPingEvery) {
            ++it;
            continue;
        }
        Log::Warn("RoomClient: " + std::to_string(it->second.count) + " notices from actor " + std::to_string(it->first) +
                  " dropped: it sends faster than this client takes them");
        // Erasing resets the count, so the sender's next drop starts a new interval. erase returns
        // the following entry, which keeps the loop valid.
        it = dropped_.erase(it);
    }
}

// Updates the mirrored state before calling the listeners, so a handler that queries the client
// sees the result of the notice. An event name not matched here is ignored.
void RoomClient::Dispatch(const json& n) {
    const std::string ev = n.value("ev", "");
    // A missing or non-integer field reads as 0 instead of throwing.
    auto intOf = [&](const char* key) { return n.contains(key) && n[key].is_number_integer() ? n[key].get<int>() : 0; };
    if (ev == "connected") {
        state_ = State::Connected;
        if (rejoin_) return;  // the rejoin's own answer follows
        Each([](RoomListener& l) { l.OnConnectedToMaster(); });
    } else if (ev == "joined") {
        rejoin_ = false;
        state_ = State::InRoom;
        room_ = n.value("room", "");
        token_ = n.value("token", "");
        actor_ = intOf("actor");
        master_ = intOf("master");
        maxPlayers_ = intOf("maxPlayers");
        roomProps_ = n.contains("props") && n["props"].is_object() ? n["props"] : json::object();
        // The notice carries the full roster, so the old one is replaced rather than merged; after
        // a rejoin, players who left meanwhile would otherwise remain.
        players_.clear();
        if (n.contains("players") && n["players"].is_array())
            for (const auto& p : n["players"]) {
                if (!p.is_object()) continue;
                RoomPlayer rp;
                rp.actor = p.value("actor", 0);
                rp.nickname = p.value("nickname", "");
                rp.props = p.contains("props") && p["props"].is_object() ? p["props"] : json::object();
                rp.active = p.value("active", true);
                players_[rp.actor] = rp;
            }
        // The creator hears OnCreatedRoom first and then OnJoinedRoom, with the room's state
        // filled in for both.
        if (n.value("created", false)) Each([](RoomListener& l) { l.OnCreatedRoom(); });
        Each([](RoomListener& l) { l.OnJoinedRoom(); });
    } else if (ev == "joinFailed") {
        if (rejoin_) {
            rejoin_ = false;
            // The relay did not give the seat back, so the token is dropped and a further
            // ReconnectAndRejoin is refused locally.
            token_.clear();
        }
        const int code = intOf("code");
        const std::string message = n.value("message", "");
        Each([&](RoomListener& l) { l.OnJoinRandomFailed(code, message); });
    } else if (ev == "entered" && n.contains("player") && n["player"].is_object()) {
        const auto& p = n["player"];
        RoomPlayer rp;
        rp.actor = p.value("actor", 0);
        rp.nickname = p.value("nickname", "");
        rp.props = p.contains("props") && p["props"].is_object() ? p["props"] : json::object();
        players_[rp.actor] = rp;
        // The stored entry keeps isLocal and isMaster at false; Player works them out for the copy
        // handed to the listeners.
        const RoomPlayer player = Player(rp.actor);
        Each([&](RoomListener& l) { l.OnPlayerEnteredRoom(player); });
    } else if (ev == "playerLeft") {
        const int actor = intOf("actor");
        // Copied before the entry may be erased, so the listeners still get the leaver's nickname
        // and properties.
        RoomPlayer player = Player(actor);
        player.active = false;
        // An inactive seat stays in the roster with its properties, but PlayerCount no longer
        // counts it.
        if (n.value("inactive", false)) players_[actor].active = false;
        else players_.erase(actor);
        Each([&](RoomListener& l) { l.OnPlayerLeftRoom(player); });
    } else if (ev == "left") {
        state_ = State::Connected;
        room_.clear();
        actor_ = master_ = maxPlayers_ = 0;
        roomProps_ = json::object();
        players_.clear();
        Each([](RoomListener& l) { l.OnLeftRoom(); });
    } else if (ev == "masterChanged") {
        master_ = intOf("actor");
        const RoomPlayer player = Player(master_);
        Each([&](RoomListener& l) { l.OnMasterClientSwitched(player); });
    } else if (ev == "propertyChanged") {
        const json props = n.contains("props") && n["props"].is_object() ? n["props"] : json::object();
        // Set before the listeners run, so LastPropertiesActor answers for this notice inside
        // their handlers.
        propsActor_ = intOf("actor");
        if (n.value("target", "") == "player") {
            const int actor = intOf("player");
            // Merges key by key: {a:1, b:2} with a change of {b:3} becomes {a:1, b:3}. Indexing
            // creates an entry for an actor not listed yet, which is why its number is written
            // next.
            for (auto& [k, v] : props.items()) players_[actor].props[k] = v;
            players_[actor].actor = actor;
            const RoomPlayer player = Player(actor);
            Each([&](RoomListener& l) { l.OnPlayerPropertiesUpdate(player, props); });
        } else {
            for (auto& [k, v] : props.items()) roomProps_[k] = v;
            Each([&](RoomListener& l) { l.OnRoomPropertiesUpdate(props); });
        }
    } else if (ev == "call") {
        RoomCall call;
        call.name = n.value("name", "");
        call.args = n.contains("args") ? n["args"] : json::array();
        call.sender = intOf("actor");
        call.serverTime = n.contains("serverTime") && n["serverTime"].is_number() ? n["serverTime"].get<int64_t>() : 0;
        call.seq = n.contains("seq") && n["seq"].is_number() ? n["seq"].get<int64_t>() : 0;
        Each([&](RoomListener& l) { l.OnCall(call); });
    } else if (ev == "loadScene") {
        const std::string scene = n.value("scene", "");
        // A client that does not sync scenes stays where it is when the master loads one.
        if (!syncScene_ || scene.empty()) return;
        if (sceneLoader_) sceneLoader_(scene);
        else SceneManager::LoadScene(scene, LoadMode::Single);
    } else if (ev == "disconnected") {
        // Only queued here; Pump reports the cause after its delivery loop.
        localNotices_.push_back(n.value("cause", "ServerDisconnect"));
    }
}

// Returns a copy with the flags computed from the current actor_ and master_, so a master change
// needs no update of the stored entries. An unknown actor gives a default player carrying that
// number.
RoomPlayer RoomClient::Player(int actor) const {
    RoomPlayer p;
    auto it = players_.find(actor);
    if (it != players_.end()) p = it->second;
    p.actor = actor;
    p.isLocal = actor == actor_;
    p.isMaster = actor == master_;
    return p;
}

int RoomClient::PlayerCount() const {
    return int(std::count_if(players_.begin(), players_.end(), [](const auto& e) { return e.second.active; }));
}

std::vector<RoomPlayer> RoomClient::Players() const {
    std::vector<RoomPlayer> out;
    for (const auto& [actor, p] : players_) out.push_back(Player(actor));
    return out;
}

void RoomClient::AddListener(RoomListener* listener) {
    // Ignores null and repeated additions, so a listener hears a notice once. The pointers are not
    // owned: a listener must be removed before it is destroyed.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void RoomClient::RemoveListener(RoomListener* listener) { std::erase(listeners_, listener); }

template <class F>
void RoomClient::Each(F&& f) {
    // A listener may remove itself (or another) while handling a notice.
    const auto snapshot = listeners_;
    // Looks each one up in the live list again before the call, so one removed by an earlier
    // handler is skipped. A listener added during a notice first hears the next one.
    for (RoomListener* l : snapshot)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(*l);
}

// The listeners and pending causes go without an OnDisconnected call. With the token and address
// cleared too, ReconnectAndRejoin is refused until a new Connect and join.
void RoomClient::Reset() {
    CloseSocket();
    listeners_.clear();
    localNotices_.clear();
    paused_ = syncScene_ = rejoin_ = false;
    pings_ = true;
    sceneLoader_ = nullptr;
    room_.clear();
    token_.clear();
    address_.clear();
    actor_ = master_ = maxPlayers_ = 0;
    roomProps_ = json::object();
}

}  // namespace engine
