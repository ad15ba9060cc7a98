/*
 * Drives matchmaking as a chain of notices: Connect leads to OnConnectedToMaster and JoinRoom, and
 * a failed join to CreateLoom. The scene has two triggers, the full-room handler installed by
 * Awake and the timer set by CreateLoom; both end in StartGameScene, which acts on the master
 * alone and once per joined room. That method pauses messages, closes the room and starts the
 * keep-alive thread before it loads the level. The thread and its flag are static, so one thread
 * serves the whole process and AbortThread can stop it without a matcher.
 */
#include "range/PhotonMatcher.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <limits>
#include <mutex>

#include "core/GameSceneManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "engine/config/Settings.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/SceneManager.h"
#include "engine/time/Timers.h"
#include "range/RoomEventLog.h"

using nlohmann::json;

std::atomic<bool> PhotonMatcher::threadRun{true};
std::thread PhotonMatcher::thread;

namespace {
// Wakes the keep-alive thread out of its 100 ms wait when it is stopped, so the join does not hold the frame
// for the rest of the wait. Made before the joiner below, so they outlive it.
std::mutex g_keepAliveMutex;
std::condition_variable g_keepAliveWake;

// A process that ends while the thread runs joins it rather than aborting; made after `thread`, so it goes first.
struct JoinAtExit {
    ~JoinAtExit() { PhotonMatcher::AbortThread(); }
} g_joinAtExit;
}  // namespace

namespace {
engine::RoomClient& Client() { return engine::RoomClient::Shared(); }
}  // namespace

json RoomPlayerJson(const engine::RoomPlayer& p) {
    return {{"actor", p.actor}, {"nickname", p.nickname}, {"isMaster", p.isMaster}, {"isLocal", p.isLocal}};
}

PhotonMatcher::PhotonMatcher() : random_(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {
    EventCallbacks[PhotonMatcherEvent::OnLog] = [](const std::vector<json>& p) {
        if (!p.empty() && p[0].is_string()) GameUtils::Log(p[0].get<std::string>());
    };
}

PhotonMatcher::~PhotonMatcher() { Client().RemoveListener(this); }

void PhotonMatcher::Describe(engine::FieldSet<PhotonMatcher>& f) {
    f.Field("GameLevel", &PhotonMatcher::GameLevel)
        .Field("ExceptRoomTimeoutFilter", &PhotonMatcher::ExceptRoomTimeoutFilter)
        .Field("LobbyIndex", &PhotonMatcher::LobbyIndex)
        .Field("LobbyNames", &PhotonMatcher::LobbyNames)
        .Field("AllowAI", &PhotonMatcher::AllowAI)
        .Field("SecondsForWait", &PhotonMatcher::SecondsForWait);
}

void PhotonMatcher::Awake() {
    Lobbies = LobbyNames;
    // The full-room trigger lives in this table entry: with two seats and two players it starts
    // the scene. Another handler put under the same event replaces it and leaves the timer as the
    // only trigger.
    EventCallbacks[PhotonMatcherEvent::OnPlayerEnteredRoom] = [self = engine::Ref<PhotonMatcher>(this)](
                                                                  const std::vector<json>&) {
        if (!self) return;
        const auto& c = Client();
        if (c.InRoom() && c.MaxPlayers() == c.PlayerCount()) self->StartGameScene();
    };
    // The matcher hears the room for as long as it lives; it outlives its screen's hiding in the pool.
    Client().AddListener(this);
}

void PhotonMatcher::OnDestroy() {
    startTimer.Dispose();
    Client().RemoveListener(this);
    AbortThread();
}

const std::string& PhotonMatcher::CurrentLobby() const {
    // Static, because the function returns a reference and an index outside the list still needs a
    // string that outlives the call.
    static const std::string none;
    if (LobbyIndex < 0 || LobbyIndex >= int(Lobbies.size())) return none;
    return Lobbies[size_t(LobbyIndex)];
}

void PhotonMatcher::Connect(const std::optional<std::string>& nickname, const std::optional<std::string>& key,
                            const std::optional<json>& value) {
    propertyKey = key;
    propertyValue = value;
    std::string nick;
    if (nickname) {
        nick = *nickname;
    } else {
        char digits[16];
        // Zero padding keeps the length fixed: a draw of 1234 gives "Name00001234".
        std::snprintf(digits, sizeof digits, "%08d", random_.Range(0, 100000000));
        nick = std::string("Name") + digits;
    }
    // Event log, listener and scene loader are in place before the client connects, so notices
    // that follow find them ready.
    RoomEventLog::Attach();
    Client().AddListener(this);
    Client().SetAutomaticallySyncScene(true);
    Client().SetSceneLoader([](const std::string& scene) {
        if (MainCore::Instance() && MainCore::Instance()->gameSceneManager)
            MainCore::Instance()->gameSceneManager->LoadScene(scene);
        else
            engine::SceneManager::LoadScene(scene, engine::LoadMode::Single);
    });
    const std::string address = engine::Settings::Get("rooms.address", "");
    std::string error;
    if (address.empty()) error = "no room service is set (\"rooms.address\"); matchmaking does not start";
    else if (Client().Connect(address, nick, GameVersion, &error)) return;
    // A missing address and a failed Connect end alike, as an OnDisconnected event carrying the
    // error; the caller gets no return value to test.
    Log("PhotonMatcher / Connect / " + error);
    RoomEventLog::Emit("disconnected", error);
    EventCallback(PhotonMatcherEvent::OnDisconnected, {error});
}

void PhotonMatcher::LeaveRoom() {
    // The timer goes first, or it could still call StartGameScene after the room was left.
    startTimer.Dispose();
    Client().LeaveRoom(true);
}

void PhotonMatcher::Disconnect() {
    // The thread is joined before the client disconnects, so no keep-alive flush runs alongside
    // the disconnect.
    AbortThread();
    Client().Disconnect();
}

void PhotonMatcher::AbortThread() {
    if (!thread.joinable()) return;
    {
        // The flag changes under the mutex; otherwise the thread could test it, miss the
        // notification and sleep out its wait. The lock is released before the join, since the
        // thread needs it to leave the wait. The call blocks until a flush in progress ends, and
        // must not come from the thread itself.
        std::lock_guard lock(g_keepAliveMutex);
        threadRun = false;
    }
    g_keepAliveWake.notify_all();
    thread.join();
    thread = std::thread();
}

void PhotonMatcher::EventCallback(PhotonMatcherEvent e, const std::vector<json>& parameters) {
    auto it = EventCallbacks.find(e);
    if (it != EventCallbacks.end() && it->second) it->second(parameters);
}

void PhotonMatcher::Log(const std::string& text) { EventCallback(PhotonMatcherEvent::OnLog, {text}); }

int PhotonMatcher::GetCurrentMin() const {
    const StaticSet* set = MainCore::Instance() ? MainCore::Instance()->staticSet : nullptr;
    const int64_t ticks = set ? set->ServerDateTime.Ticks() : 0;
    constexpr int64_t kMinute = engine::DateTime::TicksPerMinute;
    // Adding one tick less than a minute rounds up: 0 ticks give 0, 1 tick gives 1, exactly one
    // minute gives 1 and one tick more gives 2.
    return static_cast<int>((ticks + kMinute - 1) / kMinute);
}

void PhotonMatcher::OnConnectedToMaster() {
    if (DisconnectConditionCheck && DisconnectConditionCheck()) {
        Log("PhotonMatcher / OnConnectedToMaster / the wait was cancelled; disconnecting");
        Disconnect();
        return;
    }
    JoinRoom();
    EventCallback(PhotonMatcherEvent::OnConnectedToMaster, {});
}

void PhotonMatcher::JoinRoom() {
    // At server minute 1000 with the default 3 the filter is "C0 > 997", so a room stamped 998
    // passes and one stamped 997 does not. CreateLoom stamps C0 from the same clock.
    const std::string filter = "C0 > " + std::to_string(GameUtils::GetServerTimeMin() - ExceptRoomTimeoutFilter);
    Log("PhotonMatcher / JoinRoom / " + CurrentLobby() + " / " + filter);
    Client().JoinRandomRoom(CurrentLobby(), filter, ExpectedMaxPlayers);
}

void PhotonMatcher::OnJoinRandomFailed(int code, const std::string& message) {
    CreateLoom();
    EventCallback(PhotonMatcherEvent::OnJoinRandomFailed, {static_cast<int16_t>(code), message});
}

void PhotonMatcher::CreateLoom() {
    // "s" must stay an integer within int32, as PhotonLauncher::OnEnable reads it that way and
    // otherwise seeds with 0. The extra property is assigned last, so a key equal to "C0" or "s"
    // would overwrite that entry.
    json props = {{"C0", GameUtils::GetServerTimeMin()},
                  {"s", random_.Range(0, std::numeric_limits<int32_t>::max())}};
    if (propertyKey && propertyValue) props[*propertyKey] = *propertyValue;
    Client().CreateRoom(CurrentLobby(), ExpectedMaxPlayers, props, {"C0"});
    if (AllowAI) {
        // An earlier timer is dropped so that one at most is pending. With AllowAI off no timer is
        // set, and the scene waits for the second player.
        startTimer.Dispose();
        startTimer = engine::Timers::After(SecondsForWait, [self = engine::Ref<PhotonMatcher>(this)] {
            if (self) self->StartGameScene();
        });
    }
}

void PhotonMatcher::StartGameScene() {
    startTimer.Dispose();
    auto& c = Client();
    if (!c.IsMaster() || sceneStarted_) return;
    sceneStarted_ = true;
    // Messages are held back before the load begins, so those meant for the match scene wait until
    // PhotonLauncher::Start lets them flow.
    c.SetMessagesPaused(true);
    c.SetRoomOpen(false, false);
    // Any earlier thread must be joined first: assigning to a joinable std::thread ends the
    // process. The flag is raised after that, because AbortThread leaves it false and the new loop
    // would end at once.
    AbortThread();
    threadRun = true;
    thread = std::thread([] {
        int count = 0;
        std::unique_lock lock(g_keepAliveMutex);
        while (threadRun) {
            lock.unlock();
            // The flush runs without the lock, so AbortThread can set the flag meanwhile. The
            // thread captures no matcher and may outlive the one that started it.
            engine::RoomClient::Shared().Flush();
            ++count;
            lock.lock();
            g_keepAliveWake.wait_for(lock, std::chrono::milliseconds(100), [] { return !threadRun; });
        }
        lock.unlock();
        GameUtils::Log("PhotonMatcher / ThreadComplete / Count: " + std::to_string(count));
    });
    c.LoadLevel(GameLevel);
}

void PhotonMatcher::OnDisconnected(const std::string& cause) {
    startTimer.Dispose();
    EventCallback(PhotonMatcherEvent::OnDisconnected, {cause});
}

void PhotonMatcher::OnCreatedRoom() { EventCallback(PhotonMatcherEvent::OnCreatedRoom, {}); }
void PhotonMatcher::OnJoinedRoom() {
    // A new room may start its scene again; the flag is cleared before handlers hear of the join.
    sceneStarted_ = false;
    EventCallback(PhotonMatcherEvent::OnJoinedRoom, {});
}
void PhotonMatcher::OnLeftRoom() { EventCallback(PhotonMatcherEvent::OnLeftRoom, {}); }

void PhotonMatcher::OnPlayerEnteredRoom(const engine::RoomPlayer& player) {
    for (const auto& p : Client().Players())
        Log("###### key: " + std::to_string(p.actor) + ", actorID: " + std::to_string(p.actor) +
            ", NickName: " + p.nickname + ", isMaster: " + (p.isMaster ? "True" : "False"));
    EventCallback(PhotonMatcherEvent::OnPlayerEnteredRoom, {RoomPlayerJson(player)});
}

void PhotonMatcher::OnPlayerLeftRoom(const engine::RoomPlayer& player) {
    EventCallback(PhotonMatcherEvent::OnPlayerLeftRoom, {RoomPlayerJson(player)});
}

ENGINE_REGISTER_COMPONENT(PhotonMatcher)
