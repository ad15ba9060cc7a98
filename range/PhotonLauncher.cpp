/*
 * Turns the room client's notices into calls of registered handlers, looked up by property key,
 * call name or event; property and call handlers run inside Guarded. Readiness takes a detour:
 * SetReady writes a room property, and a delivered change goes through OnRoomPropertiesUpdate to
 * OnReadyAnnounced, where ready_ decides whether it counts before OnReady and OnStart are raised.
 * The launcher listens from OnEnable to OnDisable, and its own logging passes through the event
 * table too. PhotonAIAgent stands apart and holds running patterns until they are disposed.
 */
#include "range/PhotonLauncher.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "core/GameUtils.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "range/PhotonMatcher.h"

using nlohmann::json;

namespace {
engine::RoomClient& Client() { return engine::RoomClient::Shared(); }

// A peer's value of a type its handler does not expect is a broken message: the handler's work on it is
// dropped and logged, never left to end the frame.
template <class F>
void Guarded(PhotonLauncher& launcher, const std::string& what, F&& handler) {
    // The catch covers nlohmann's own exceptions, such as the type_error of reading a string from
    // a number; anything else a handler throws passes through. What the handler changed before the
    // throw stays changed, so it should read its values before acting on them.
    try {
        handler();
    } catch (const json::exception& e) {
        launcher.Log("PhotonLauncher / " + what + " / dropped, a value of the wrong type: " + e.what());
    }
}
}  // namespace

PhotonLauncher::PhotonLauncher() {
    // Log prints nothing itself: it raises OnLog, and this default entry does the printing.
    // Replacing the entry redirects whatever goes through Log.
    EventCallbacks[PhotonLauncherEvent::OnLog] = [](const Values& p) {
        if (!p.empty() && p[0].is_string()) GameUtils::Log(p[0].get<std::string>());
    };
}

PhotonLauncher::~PhotonLauncher() { Client().RemoveListener(this); }

void PhotonLauncher::Describe(engine::FieldSet<PhotonLauncher>&) {}

void PhotonLauncher::Awake() {
    // The thread started by PhotonMatcher::StartGameScene is joined first, so it no longer flushes
    // the client once the match scene takes over.
    PhotonMatcher::AbortThread();
    RoomPropertiesUpdateCallback[ReadyKey] = [self = engine::Ref<PhotonLauncher>(this)](const json& value) {
        if (self) self->OnReadyAnnounced(value);
    };
}

void PhotonLauncher::OnReadyAnnounced(const json& value) {
    const int actor = Client().LastPropertiesActor();
    if (!value.is_number_integer()) {
        Log("PhotonLauncher / OnRoomPropertiesUpdate() / \"r\" is not an int (" + value.dump() + "); the announcement is dropped");
        return;
    }
    if (IgnoredActors.count(actor)) {
        Log("PhotonLauncher / OnRoomPropertiesUpdate() / \"r\" from actor " + std::to_string(actor) +
            ", whose seat was refused, is dropped");
        return;
    }
    std::string why;
    // The count is taken before Announce so that the difference gives the seats this announcement
    // added: from 0 to 2 is reported as (+2).
    const int before = ready_.Count();
    if (!ready_.Announce(actor, value.get<int64_t>(), actor == Client().MasterActor(), &why)) {
        if (RefusedReady) RefusedReady(ReadyKey, actor, why);
        else Log("PhotonLauncher / OnRoomPropertiesUpdate() / \"r\" from actor " + std::to_string(actor) + " dropped: " + why);
        return;
    }
    ReadyCounted(ready_.Count() - before);
}

void PhotonLauncher::ReadyCounted(int seats) {
    // The public count is refreshed before the events, so their handlers read the new number. With
    // one seat counted, a second player's announcement logs ReadyCount 2 (+1), raises OnReady and,
    // the tally now being complete, OnStart after it.
    ReadyCount = ready_.Count();
    Log("PhotonLauncher / OnRoomPropertiesUpdate() / OnReady / ReadyCount: " + std::to_string(ReadyCount) + " (+" +
        std::to_string(seats) + ")");
    EventCallback(PhotonLauncherEvent::OnReady, {});
    if (ready_.Complete()) {
        Log("PhotonLauncher / OnRoomPropertiesUpdate() / All ready!");
        EventCallback(PhotonLauncherEvent::OnStart, {});
    }
}

void PhotonLauncher::CountReadyForComputer(const std::vector<int>& actors) {
    const int before = ready_.Count();
    // The whole list is counted before anything is raised, so two new seats give one OnReady, not
    // two. A list that adds nothing raises nothing.
    for (int actor : actors) ready_.CountForComputer(actor);
    if (ready_.Count() > before) ReadyCounted(ready_.Count() - before);
}

void PhotonLauncher::OnEnable() {
    Client().AddListener(this);
    // A missing seed becomes a null value and fails the integer test just as a wrongly typed one
    // does. PhotonMatcher::CreateLoom writes the seed under the same "s". Enabling the launcher
    // again reseeds, which restarts the sequence.
    const json& seed = Client().RoomProperties().contains(RandomSeedKey) ? Client().RoomProperties()[RandomSeedKey] : json();
    if (seed.is_number_integer()) {
        rand.Seed(seed.get<int32_t>());
    } else {
        Log("PhotonLauncher / OnEnable / room property \"s\" is not an int (" + seed.dump() +
            "); the shared sequence is seeded with 0");
        rand.Seed(0);
    }
}

// The master paused incoming messages before loading this scene; Start comes once the whole scene is in.
void PhotonLauncher::Start() { Client().SetMessagesPaused(false); }

void PhotonLauncher::OnDisable() { Client().RemoveListener(this); }

void PhotonLauncher::SetReady(int count) {
    Log("PhotonLauncher / SetReady / " + Client().Nickname() + " / " + std::to_string(count) + " / " + GetTime());
    Client().SetRoomProperties({{ReadyKey, count}});
}

void PhotonLauncher::SendRPC(const std::string& rpc, const json& parameters, engine::RoomTarget target) {
    // Name and arguments travel as a two-element array, the exact shape OnCall tests for, so both
    // ends must change together.
    Client().Call(target, "ReceiveRPC", json::array({rpc, parameters}));
}

// A draw advances the shared sequence, so clients agree only while they make the same draws in the
// same order.
int PhotonLauncher::GetNextRandomRange(int min, int max) { return rand.Range(min, max); }

void PhotonLauncher::LeaveRoom() {
    Log("PhotonLauncher / LeaveRoom / " + Client().Nickname() + " / " + GetTime());
    Client().LeaveRoom(true);
}

void PhotonLauncher::Disconnect() {
    Log("PhotonLauncher / Disconnect / " + Client().Nickname() + " / " + GetTime());
    Client().Disconnect();
}

void PhotonLauncher::EventCallback(PhotonLauncherEvent e, const Values& parameters) {
    auto it = EventCallbacks.find(e);
    if (it != EventCallbacks.end() && it->second) it->second(parameters);
}

void PhotonLauncher::Log(const std::string& text) { EventCallback(PhotonLauncherEvent::OnLog, {text}); }

std::string PhotonLauncher::GetTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Microseconds within the second, divided by 100, give 0 to 9999 and so fit the four digits
    // below: 123456 microseconds print as .1234.
    const auto tenths = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000 / 100;
    char out[32];
    std::snprintf(out, sizeof out, "%02d:%02d:%02d.%04d", local.tm_hour, local.tm_min, local.tm_sec, int(tenths));
    return out;
}

void PhotonLauncher::OnRoomPropertiesUpdate(const json& changed) {
    if (changed.empty()) return;
    // Every writer changes one property at a time; only the first key counts.
    const auto first = changed.begin();
    auto it = RoomPropertiesUpdateCallback.find(first.key());
    if (it == RoomPropertiesUpdateCallback.end() || !it->second) {
        Log("PhotonLauncher / OnRoomPropertiesUpdate() / no handler for " + first.key());
        return;
    }
    Guarded(*this, "room property " + first.key(), [&] { it->second(first.value()); });
}

void PhotonLauncher::OnPlayerPropertiesUpdate(const engine::RoomPlayer& player, const json& changed) {
    if (changed.empty()) return;
    const auto first = changed.begin();
    auto it = PlayerPropertiesUpdateCallback.find(first.key());
    if (it == PlayerPropertiesUpdateCallback.end() || !it->second) {
        Log("PhotonLauncher / OnPlayerPropertiesUpdate() / no handler for " + first.key());
        return;
    }
    Guarded(*this, "player property " + first.key(), [&] { it->second(player, first.value()); });
}

void PhotonLauncher::OnPlayerLeftRoom(const engine::RoomPlayer& player) {
    Log("PhotonLauncher / OnPlayerLeftRoom / " + player.nickname);
    EventCallback(PhotonLauncherEvent::OnPlayerLeftRoom, {RoomPlayerJson(player)});
}

void PhotonLauncher::OnLeftRoom() {
    Log("PhotonLauncher / OnLeftRoom");
    EventCallback(PhotonLauncherEvent::OnLeftRoom, {});
}

void PhotonLauncher::OnDisconnected(const std::string& cause) {
    Log("PhotonLauncher / OnDisconnected / " + cause);
    EventCallback(PhotonLauncherEvent::OnDisconnected, {cause});
}

void PhotonLauncher::OnJoinRandomFailed(int code, const std::string& message) {
    Log("PhotonLauncher / OnJoinRandomFailed / " + std::to_string(code) + " " + message);
    EventCallback(PhotonLauncherEvent::OnDisconnected, {"RejoinFailed"});
}

void PhotonLauncher::OnCall(const engine::RoomCall& call) {
    if (call.name != "ReceiveRPC") return;
    if (!call.args.is_array() || call.args.size() != 2 || !call.args[0].is_string()) {
        Log("PhotonLauncher / ReceiveRPC / a call that is not [name, arguments] is dropped: " + call.args.dump());
        return;
    }
    const std::string name = call.args[0].get<std::string>();
    PhotonMessageInfo info;
    info.timestamp = call.serverTime;
    info.seq = call.seq;
    for (const auto& p : Client().Players())
        if (p.actor == call.sender) info.sender = p;
    // Set outside the search, so a caller not found among the current players still has its actor
    // number; its nickname and other fields then keep their defaults.
    info.sender.actor = call.sender;
    Log("PhotonLauncher / ReceiveRPC / " + name + " / " + info.sender.nickname + " / " + GetTime());
    auto it = RPCCallBacks.find(name);
    if (it == RPCCallBacks.end() || !it->second) {
        if (UnknownRPC) UnknownRPC(name, info);
        return;
    }
    Guarded(*this, "ReceiveRPC " + name, [&] { it->second(call.args[1], info); });
}

void PhotonAIAgent::AddAIPattern(const std::string& id, Pattern factory) {
    GameUtils::Log("PhotonAIAgent / AddAIPattern / " + id);
    // emplace leaves an existing id untouched: the first factory stays and a later one under that
    // id is dropped.
    AIPatternInstantiators.emplace(id, std::move(factory));
}

void PhotonAIAgent::StartPatterns() {
    GameUtils::Log("PhotonAIAgent / StartPatterns");
    // Factories run in the map's id order. A second start without DisableAI in between runs them
    // again and adds to the same list.
    for (auto& [id, factory] : AIPatternInstantiators)
        for (auto& d : factory()) disposables.push_back(std::move(d));
}

void PhotonAIAgent::DisableAI() {
    GameUtils::Log("PhotonAIAgent / DisableAI");
    // Patterns that have already ended are skipped. The factories stay registered, so
    // StartPatterns can run them afresh.
    for (auto& d : disposables)
        if (d.IsLive()) d.Dispose();
    disposables.clear();
}

ENGINE_REGISTER_COMPONENT(PhotonLauncher)
