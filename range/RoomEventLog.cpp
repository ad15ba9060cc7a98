/*
 * Turns notices of the shared room client into structured events, each with a readable line. The
 * listener's callbacks and Emit all end in Write, which reads room name, master flag and active
 * players from the client at the moment of the call, so an entry shows the state as it stands
 * then.
 */
#include "range/RoomEventLog.h"

#include <nlohmann/json.hpp>

#include "engine/log/EventLog.h"
#include "engine/rooms/RoomClient.h"

namespace {
// An actor of 0 stands for the local client, so callers without a player can leave it out; if the
// local number is 0 as well, the readable line drops the actor part.
void Write(const std::string& action, const std::string& cause = {}, int actor = 0) {
    auto& c = engine::RoomClient::Shared();
    nlohmann::json players = nlohmann::json::array();
    for (const auto& p : c.Players())
        if (p.active) players.push_back(p.nickname);
    const int who = actor ? actor : c.LocalActor();
    nlohmann::json fields = {{"action", action},       {"room", c.RoomName()}, {"actor", who},
                             {"master", c.IsMaster()}, {"players", players},   {"cause", cause}};
    std::string line = "Room: " + action;
    if (!c.RoomName().empty()) line += " " + c.RoomName();
    if (who) line += " (actor " + std::to_string(who) + (c.IsMaster() ? ", this client is master" : "") + ")";
    if (!cause.empty()) line += ": " + cause;
    engine::EventLog::Emit("room", fields, line);
}

struct Listener : engine::RoomListener {
    void OnConnectedToMaster() override { Write("connected"); }
    void OnDisconnected(const std::string& cause) override { Write("disconnected", cause); }
    void OnCreatedRoom() override { Write("created"); }
    // The master writes nothing here; a client that creates its room is reported through "created"
    // instead.
    void OnJoinedRoom() override {
        if (!engine::RoomClient::Shared().IsMaster()) Write("joined");
    }
    void OnPlayerEnteredRoom(const engine::RoomPlayer& p) override { Write("player_entered", {}, p.actor); }
    void OnPlayerLeftRoom(const engine::RoomPlayer& p) override { Write("player_left", {}, p.actor); }
    void OnLeftRoom() override { Write("left"); }
};
}  // namespace

void RoomEventLog::Attach() {
    // Static, so the address handed to the client stays valid after this call returns.
    static Listener listener;
    engine::RoomClient::Shared().AddListener(&listener);
}

void RoomEventLog::Emit(const std::string& action, const std::string& cause) { Write(action, cause); }
