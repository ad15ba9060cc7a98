#pragma once
// Matchmaking of the ranking screen: connects under the player's nickname, joins a recent open two-seat
// room of the chapter's lobby or creates one carrying the match terms, and, on the room's master, loads
// the match scene once both seats are taken or `SecondsForWait` after creating the room. While that scene
// loads, a keep-alive thread flushes the room client every 100 ms; it stops by its flag, woken out of its
// wait, and is joined by AbortThread (the match scene's transport, Disconnect and destruction call it).
// Everything else runs on the main thread.
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/Component.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"
#include "engine/rooms/RoomClient.h"

namespace engine {
template <class T>
class FieldSet;
}

enum class PhotonMatcherEvent {
    OnLog = 0,
    OnConnectedToMaster = 1,
    OnDisconnected = 2,
    OnJoinRandomFailed = 3,
    OnCreatedRoom = 4,
    OnJoinedRoom = 5,
    OnLeftRoom = 6,
    OnPlayerEnteredRoom = 7,
    OnPlayerLeftRoom = 8,
};

class PhotonMatcher : public engine::Component, public engine::RoomListener {
public:
    using Handler = std::function<void(const std::vector<nlohmann::json>&)>;

    PhotonMatcher();
    ~PhotonMatcher() override;
    static void Describe(engine::FieldSet<PhotonMatcher>& f);

    std::string GameLevel = "PVP_0";
    int ExceptRoomTimeoutFilter = 3;  // minutes
    int LobbyIndex = 0;
    std::vector<std::string> LobbyNames;
    bool AllowAI = true;
    int SecondsForWait = 3;
    static constexpr const char* GameVersion = "1";
    static constexpr int ExpectedMaxPlayers = 2;
    // One filtered lobby per name of LobbyNames, made when the object wakes.
    std::vector<std::string> Lobbies;
    engine::Disposable startTimer;
    std::optional<std::string> propertyKey;
    std::optional<nlohmann::json> propertyValue;
    std::function<bool()> DisconnectConditionCheck = [] { return false; };
    std::map<PhotonMatcherEvent, Handler> EventCallbacks;
    static std::atomic<bool> threadRun;
    static std::thread thread;

    void Awake() override;
    void OnDestroy() override;

    // Remembers the extra room property and connects to "rooms.address"; no nickname gives "Name" and 8 digits.
    void Connect(const std::optional<std::string>& nickname, const std::optional<std::string>& key,
                 const std::optional<nlohmann::json>& value);
    void LeaveRoom();
    void Disconnect();
    static void AbortThread();
    void EventCallback(PhotonMatcherEvent e, const std::vector<nlohmann::json>& parameters);
    void Log(const std::string& text);
    // The last server time in minutes, rounded up.
    int GetCurrentMin() const;

    void JoinRoom();
    void CreateLoom();
    void StartGameScene();

    // Room notices.
    void OnConnectedToMaster() override;
    void OnDisconnected(const std::string& cause) override;
    void OnJoinRandomFailed(int code, const std::string& message) override;
    void OnCreatedRoom() override;
    void OnJoinedRoom() override;
    void OnLeftRoom() override;
    void OnPlayerEnteredRoom(const engine::RoomPlayer& player) override;
    void OnPlayerLeftRoom(const engine::RoomPlayer& player) override;

private:
    const std::string& CurrentLobby() const;
    engine::Random random_{engine::LaunchSeed(0x9A7C4E11ull)};
    // The match scene is started once per room: a later arrival (a rejoin) must not load it again.
    bool sceneStarted_ = false;
};

// The player as the matcher's and launcher's handlers get it.
nlohmann::json RoomPlayerJson(const engine::RoomPlayer& player);
