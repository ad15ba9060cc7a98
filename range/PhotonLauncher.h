#pragma once
// The match scene's one gateway to its room: handler tables for room-property changes, player-property
// changes, launcher events and named calls; readiness, calls, the shared random sequence, leave and
// disconnect. It stops the matchmaking keep-alive thread when it wakes and lets incoming messages flow
// again once the scene has loaded. Main thread.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/Component.h"
#include "engine/random/SubtractiveRandom.h"
#include "engine/rooms/RoomClient.h"
#include "range/MatchCallChecks.h"

namespace engine {
template <class T>
class FieldSet;
}

enum class PhotonLauncherEvent { OnLog = 0, OnReady = 1, OnStart = 2, OnPlayerLeftRoom = 3, OnLeftRoom = 4, OnDisconnected = 5 };

// What came with a relayed call: the relay's time stamp and the sender.
struct PhotonMessageInfo {
    int64_t timestamp = 0;
    int64_t seq = 0;
    engine::RoomPlayer sender;
};

class PhotonLauncher : public engine::Component, public engine::RoomListener {
public:
    using Values = std::vector<nlohmann::json>;
    using RoomHandler = std::function<void(const nlohmann::json& value)>;
    using PlayerHandler = std::function<void(const engine::RoomPlayer& player, const nlohmann::json& value)>;
    using EventHandler = std::function<void(const Values& parameters)>;
    using RpcHandler = std::function<void(const nlohmann::json& arguments, const PhotonMessageInfo& info)>;

    PhotonLauncher();
    ~PhotonLauncher() override;
    static void Describe(engine::FieldSet<PhotonLauncher>& f);

    int ReadyCount = 0;  // seats reported ready, one announcement a player
    // The room's shared sequence; one per launcher, so two clients in one process draw apart.
    engine::SubtractiveRandom rand;
    static constexpr const char* ReadyKey = "r";
    static constexpr const char* RandomSeedKey = "s";
    static constexpr int SeatCount = 2;
    std::map<std::string, RoomHandler> RoomPropertiesUpdateCallback;
    std::map<std::string, PlayerHandler> PlayerPropertiesUpdateCallback;
    std::map<PhotonLauncherEvent, EventHandler> EventCallbacks;
    std::map<std::string, RpcHandler> RPCCallBacks;
    // Players whose ready announcements count for nothing (their seat was refused; the master announces it).
    std::set<int> IgnoredActors;
    // A relayed call whose name has no handler (dropped).
    std::function<void(const std::string& name, const PhotonMessageInfo& info)> UnknownRPC;
    // A ready announcement that counts for nothing (a repeat, or more seats than the sender has); logged
    // when it is not set.
    std::function<void(const std::string& key, int sender, const std::string& reason)> RefusedReady;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void SetReady(int count);
    // The player's seat is counted ready.
    bool IsCounted(int actor) const { return ready_.Counted(actor); }
    // The seats of `actors` counted ready on this client alone: the computer plays them (nothing is sent).
    void CountReadyForComputer(const std::vector<int>& actors);
    // Target groups: others, all (relayed by the server), all and kept for later joiners.
    void SendRPC(const std::string& rpc, const nlohmann::json& parameters, engine::RoomTarget target);
    int GetNextRandomRange(int min, int max);
    void LeaveRoom();
    void Disconnect();
    void EventCallback(PhotonLauncherEvent e, const Values& parameters);
    void Log(const std::string& text);
    static std::string GetTime();

    void OnRoomPropertiesUpdate(const nlohmann::json& changed) override;
    void OnPlayerPropertiesUpdate(const engine::RoomPlayer& player, const nlohmann::json& changed) override;
    void OnPlayerLeftRoom(const engine::RoomPlayer& player) override;
    void OnLeftRoom() override;
    void OnDisconnected(const std::string& cause) override;
    // In the match scene a join can only be a rejoin: its failure is the connection lost for good.
    void OnJoinRandomFailed(int code, const std::string& message) override;
    void OnCall(const engine::RoomCall& call) override;

private:
    void OnReadyAnnounced(const nlohmann::json& value);
    void ReadyCounted(int seats);
    MatchCalls::ReadyTally ready_{SeatCount};
};

// A computer seat's behaviour: pattern factories started together and disposed together.
class PhotonAIAgent {
public:
    using Pattern = std::function<std::vector<engine::Disposable>()>;
    // The same factory (by its id) added twice is kept once.
    void AddAIPattern(const std::string& id, Pattern factory);
    void StartPatterns();
    void DisableAI();
    size_t LiveCount() const { return disposables.size(); }

    std::map<std::string, Pattern> AIPatternInstantiators;
    std::vector<engine::Disposable> disposables;
};
