#pragma once
// The match controller of the shooting range ("PVP_0"): one ranked match on this client, from the seats
// published in the room to the result panel. The master gathers the seats, fills the empty one with a
// computer opponent, draws seat positions and the target schedule and publishes the set-up ("gi"); every
// client places the seats, reports ready, and on the common start releases targets, computer seats and the
// countdown. Hits travel as calls that every client applies in the relay's order, so both reach the same
// scores. Calls from the peer are checked before anything of them is applied (range/MatchCallChecks.h): a
// hit scores only on a target the shared schedule has on the range at the shot's time, with a damage the
// seat's weapon can do by this client's own balance table, and no later than the relay and the clocks allow.
// A room whose terms differ from that table, or a set-up other than what this client would build from it and
// the published seats, is left before anything is built or paid; a peer's seat the table cannot back, or whose
// player never reports ready, is played by the computer.
// Main thread only.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "core/data/DataWeapon.h"
#include "engine/data/Json.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"
#include "engine/time/Disposable.h"
#include "range/MatchCallChecks.h"
#include "range/PhotonLauncher.h"
#include "range/ShootingMarkSpawnDataset.h"
#include "range/ShootingRangeAIDataset.h"
#include "range/ShootingRangeModeData.h"
#include "range/UI_GlobalRanking.h"

// A seat's weapon travels as the record's object form.
inline void EngineJsonWrite(engine::json::Writer& w, const DataWeapon& v) { w.Raw(DataWeapon::Serialize(v)); }
inline bool EngineJsonRead(const nlohmann::json& j, DataWeapon& v, engine::json::ReadContext& ctx) {
    std::optional<DataWeapon> read = j.is_object() ? DataWeapon::FromObjectJson(j.dump()) : std::nullopt;
    if (!read) return ctx.Fail("expected a weapon record");
    v = std::move(*read);
    return true;
}

class ShootingMark;
class ShootingMarkManager;
class ShootingRangeAIManager;
class UI_PVPMission_Complete;

class ShootingRangeModeManager : public engine::Component {
public:
    enum class RPC { HitShootingMark = 0, HitShootingMarkByAI = 1, Shoot = 2 };
    enum class RoomProperty { GameInitialized = 0 };
    enum class PlayerProperty { PlayerData = 0 };
    using ModeData = ShootingRangeModeData;

    // One seat: player property "pd" of its player, and an entry of the set-up.
    struct PlayerData {
        int ActorNumber = 0;
        std::string Nickname;
        bool IsAI = false;
        int PositionIndex = 0;
        glm::vec3 Position{0.0f};  // filled on each client from PositionIndex
        std::optional<DataWeapon> Weapon;
        bool HaveSilencer = false;
        std::optional<ShootingRangeAIParameter> AiParameter;
    };
    // The match set-up, room property "gi", written by the master only.
    struct GameInitialData {
        ShootingMarkSpawnDataset SpawnDataset;
        std::map<int, PlayerData> PlayerDataset;  // by actor number
        ShootingRangeModeData ModeData;
        int64_t GameFinishTimestamp = 0;
    };

    static void Describe(engine::FieldSet<ShootingRangeModeManager>& f);

    // What the end of a match gives: a tie is a defeat; rank score and score coins count whole units.
    struct Outcome {
        bool win = false;
        int rankScore = 0;
        int scoreCoin = 0;
    };
    static Outcome GetOutcome(float self, float other, const ShootingRangeModeData& rules);

    engine::Ref<ShootingMarkManager> SpawnManager;
    engine::Ref<ShootingRangeAIManager> AIManager;
    engine::Ref<PhotonLauncher> Launcher;
    engine::Ref<engine::GameObject> UI_PopUp_Loading;
    engine::Ref<UI_PVPMission_Complete> UI_MissionMenu_Complete;
    std::vector<engine::Ref<engine::Transform>> PlayerPositions;

    bool Initialized = false;
    GameInitialData GameData;
    UI_GlobalRanking::IngameMissionData MissionData;
    float playerScore = 0;
    float otherPlayerScore = 0;
    const std::map<RPC, std::string> RPCs{{RPC::HitShootingMark, "hsm"}, {RPC::Shoot, "sho"}};
    const std::map<RoomProperty, std::string> RoomProperties{{RoomProperty::GameInitialized, "gi"}};
    const std::map<PlayerProperty, std::string> PlayerProperties{{PlayerProperty::PlayerData, "pd"}};

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The player's shot strategies: a shot that met a range target, and one that met none.
    void HitShootingMark(ShootingMark* mark, float damage, bool headshot, const glm::vec3& dir);
    void Shoot(const glm::vec3& dir);
    // Ends the match once; the HUD's countdown calls it at zero.
    void GameFinish();

    void ReceiveGameStartEvent();
    // Seconds the master waits for the start once it has published the set-up; then the computer plays a
    // seat whose player never reported ready.
    static constexpr double kStartWaitSeconds = 15;
    void ReceiveOnPlayerLeftRoomEvent(const engine::RoomPlayer& player);
    void ReceiveOnDisconnectedEvent(const std::string& cause);
    void ReceiveHitRPC(const nlohmann::json& args, const PhotonMessageInfo& info);
    void ReceiveShootRPC(const nlohmann::json& args, const PhotonMessageInfo& info);
    void ReceivePlayerDataProperty(const engine::RoomPlayer& player, const nlohmann::json& value);
    void ReceiveGameInitializedMessage(const nlohmann::json& value);
    void OnApplicationFocus(bool focus) override;

    void GameDataInitialize();
    void PlayShootEffect(int actorNumber, const glm::vec3& dir, bool onScratch);
    void UpdateScoreUI();

    // Where the match is (for the runner's lines and the checks).
    enum class Phase { Starting, WaitingForSetUp, Placing, WaitingForStart, Playing, Finished };
    Phase phase() const { return phase_; }
    // The local rig's head-shot multiplier (the balance rate when there is no rig).
    float HeadFactor() const;
    // The built match the peers' hits are checked against: targets, and each seat's bound by this client's table.
    const MatchCalls::Range& CallRange() const { return range_; }
    // This client's weapon rows and part tables.
    static MatchCalls::WeaponTable OwnWeaponTable();

private:
    void RegisterHandlers();
    void PublishSeat();
    void PlaceSeats();
    void StartCountdown(int64_t nowMs);
    // A call from the relay that fails a check: dropped, logged, nothing applied. The first refusal of a
    // sender for a reason is logged at once; the same again within the second is counted, and the count
    // logged when the second is up (reasons that differ only in their numbers are one reason).
    void Refuse(const std::string& call, int sender, const std::string& reason);
    // Logs the counted refusals whose second is up (all of them with `all`).
    void ReportRefusals(bool all);
    // The peer checks common to both calls; the seat that shot, or nullptr (refused).
    const PlayerData* CheckCall(const std::string& call, const PhotonMessageInfo& info, int actor);
    void ApplyHit(int actor, int index, float damage, bool head, int64_t time, int64_t serverTime);
    void ShowScorePopup(const ShootingMark& mark, bool self, int points);
    void EndLikeLostConnection(const std::string& why);
    // The room's terms against this client's own row of the chapter's range mode.
    bool CheckRoomTerms(std::string* why) const;
    // The master's set-up against what this client would build from its table, the accepted terms and the
    // seats published in the room.
    bool CheckSetUp(const GameInitialData& data, std::string* why) const;
    // The master, once the start is overdue: the computer plays every seat that has not reported ready.
    void PlaySilentSeats();
    void ReceiveHit(const nlohmann::json& args, const PhotonMessageInfo& info, int64_t arrivedMs);
    // Each seat's weapon bound by this client's table; false (`why` set) for a seat the table cannot back.
    bool BoundSeats(std::string* why);
    // The end is reached: this client has finished, or the other's countdown (whole seconds) may have.
    bool Decided() const;
    bool IsLocal(int actor) const;
    // An active player of the room has this actor number (a computer seat, or a leaver's, has none).
    static bool PlayerInRoom(int actor);

    Phase phase_ = Phase::Starting;
    bool seatsPlaced_ = false;
    bool targetsBuilt_ = false;
    bool rejoinTried_ = false;
    bool leaving_ = false;
    bool energyPaid_ = false;
    std::string termsRefused_;  // why the room's terms are not this client's; empty when they are
    std::vector<int> takeOverAtStart_;  // leavers after the set-up, before the start
    int64_t lastSeq_ = -1;
    int64_t countdownEndMs_ = 0;  // server clock; this client's own countdown reaches zero about then
    // Hits that came before this client's targets existed, applied in order once they do.
    struct PendingHit {
        nlohmann::json args;
        PhotonMessageInfo info;
        int64_t arrivedMs = 0;  // this client's clock when it came: how late it was is measured from then
    };
    std::deque<PendingHit> pending_;
    std::map<int, size_t> pendingBy_;  // queued hits by the seat they name; only seats of the set-up
    size_t pendingDropped_ = 0;
    // Refusals counted since they were last logged, by sender, call and reason (its numbers masked).
    struct Refusals {
        std::string call, reason;  // the first of them
        size_t count = 0;          // since the last line
        double since = 0;          // unscaled seconds of the last line
    };
    std::map<std::tuple<int, std::string, std::string>, Refusals> refusals_;
    // Players whose seat this client (the master) refused: the computer plays it, and their calls count for nothing.
    std::set<int> refused_;
    MatchCalls::Range range_;
    engine::CompositeDisposable disposables_;
    engine::Random random_{engine::LaunchSeed(0x5E0DE514ull)};
};

ENGINE_JSON_FIELDS(ShootingRangeModeManager::PlayerData, ActorNumber, Nickname, IsAI, PositionIndex, Position, Weapon,
                   HaveSilencer, AiParameter)
ENGINE_JSON_FIELDS(ShootingRangeModeManager::GameInitialData, SpawnDataset, PlayerDataset, ModeData,
                   GameFinishTimestamp)
