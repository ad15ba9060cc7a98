/*
 * Lays out a Wanted mission from the spot groups that are children of the randomiser. A
 * randomisation draws a group, then a target spot inside it, turns the target roughly towards the
 * player's spot, builds an escape path, and places the rig at once or when the rig reports that it
 * is ready. The escape path has to exist before the rig is placed, because the view limits are
 * measured against its first point. SetTargetRunAway separately ties a timer to the HUD, and that
 * timer starts the target walking. The static entry points work on the one instance held in
 * g_randomizer, while PersonSelectClothes shares only the remembered draw.
 */
#include "actors/PlayerTargetRandomizer.h"

#include <algorithm>
#include <cmath>

#include "actors/Actor.h"
#include "actors/ActorMoveController.h"
#include "actors/MissionWatch.h"
#include "actors/ModeProgressDraw.h"
#include "core/GameUtils.h"
#include "core/data/DataMission.h"
#include "engine/data/Decimal.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/navigation/WaypointPath.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/MeshRenderer.h"
#include "engine/time/Timers.h"
#include "mission/Mission_X.h"
#include "player/Player.h"
#include "player/PlayerRotationController.h"

ENGINE_REGISTER_COMPONENT(PlayerTargetRandomizer)
ENGINE_REGISTER_COMPONENT(PersonSelectClothes)

namespace {
engine::Ref<PlayerTargetRandomizer> g_randomizer;

std::string Vec(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
}  // namespace

// ---- PlayerSpots ----------------------------------------------------------------------------------

namespace PlayerSpots {

void PlaceRig(const engine::Transform& spot, const std::vector<const engine::Transform*>& sweep, float& leftAngle,
              float& rightAngle) {
    Mission_X* m = Mission_X::Instance();
    Player* rig = m ? m->player.Get() : nullptr;
    if (!rig) {
        engine::Log::Warn("player spots: no rig to place at '" + spot.GetGameObject()->Name() + "'");
        return;
    }
    rig->GetTransform().SetPosition(spot.Position());
    // The limits are passed by reference and start from what the caller already holds, so they
    // carry over from call to call. From 0 and 360, points at angles 20 and -15 give a left value
    // of 20 and a right value of -15.
    for (const engine::Transform* point : sweep) {
        const float a = GameUtils::GetAngleByTransform(spot.Position(), spot.EulerAngles(), point);
        leftAngle = std::max(leftAngle, a);
        rightAngle = std::min(rightAngle, a);
    }
    GameUtils::Log("Angles LRAngle : " + std::to_string(leftAngle + 5) + ", " + std::to_string(std::fabs(rightAngle) + 5));
    // The right value is kept with its sign, so it is turned into a size here, and both sides get
    // a margin of 8 so that a point does not sit right on the limit. Values of 20 and -15 become
    // limits of 28 and 23.
    if (PlayerRotationController* look = rig->playerRotationController)
        look->SetDefualtRotationFromEulerByDetail(spot.EulerAngles(), leftAngle + 8, std::fabs(rightAngle) + 8, 40, 40);
}

// The camera is reached through the mission's start flow object. If any link on the way is
// missing, the camera stays where it is and nothing is logged.
void SetStartCamera(const engine::Transform& spot) {
    Mission_X* m = Mission_X::Instance();
    engine::GameObject* flow = m ? m->B_MissionFlows_Start.Get() : nullptr;
    MissionFlow_Start* start = flow ? flow->GetComponent<MissionFlow_Start>() : nullptr;
    if (engine::Transform* camera = start ? start->StartCamera.Get() : nullptr) {
        camera->SetPosition(spot.Position());
        camera->SetEulerAngles(spot.EulerAngles());
    }
}

}  // namespace PlayerSpots

// ---- PlayerTargetRandomizer -----------------------------------------------------------------------

void PlayerTargetRandomizer::Describe(engine::FieldSet<PlayerTargetRandomizer>& f) {
    f.Field("target", &PlayerTargetRandomizer::target).Field("wayPointManager", &PlayerTargetRandomizer::wayPointManager);
}

void PlayerTargetRandomizer::Awake() { g_randomizer = this; }

void PlayerTargetRandomizer::OnDestroy() {
    observer.Dispose();
    watches_.Dispose();
    // Another randomiser may have woken since and taken the slot, so it is cleared only while it
    // still points here.
    if (g_randomizer.Get() == this) g_randomizer.Reset();
}

// A randomiser that is being destroyed counts as absent, so the static calls do not start work on
// an object that is on its way out.
PlayerTargetRandomizer* PlayerTargetRandomizer::Instance() {
    PlayerTargetRandomizer* r = g_randomizer.Get();
    return r && !r->IsDestroying() ? r : nullptr;
}

void PlayerTargetRandomizer::StartRandomizedMission() {
    GameUtils::Log("PlayerTargetRandomizer / StartRandomizedMission()");
    PlayerTargetRandomizer* r = Instance();
    if (!r) return;
    // The record has to be read before the draws, since both of them decide from this one copy
    // whether to reuse a stored index. The first draw's write does not change what the second one
    // sees.
    r->dataModeProgress = ModeProgressDraw::Read();
    r->RandomizeInternal();
}

void PlayerTargetRandomizer::Randomize() {
    GameUtils::Log("PlayerTargetRandomizer / Randomize()");
    if (PlayerTargetRandomizer* r = Instance()) r->RandomizeInternal();  // over dataModeProgress as last read
}

// An index out of range gives null, which covers the -1 of a draw that had nothing to choose from.
engine::Transform* PlayerTargetRandomizer::Group(int index) const {
    return index >= 0 && index < GetTransform().ChildCount() ? GetTransform().GetChild(index) : nullptr;
}

// Follows group, child 1, child `list`, and returns that node's children in order. A missing level
// gives an empty list, so callers need only test for empty. List 0 holds the target spots and list
// 2 the escape points.
std::vector<engine::Ref<engine::Transform>> PlayerTargetRandomizer::Points(engine::Transform* group, int list) const {
    std::vector<engine::Ref<engine::Transform>> out;
    engine::Transform* lists = group && group->ChildCount() > 1 ? group->GetChild(1) : nullptr;
    engine::Transform* points = lists && lists->ChildCount() > list ? lists->GetChild(list) : nullptr;
    for (int i = 0; points && i < points->ChildCount(); ++i) out.emplace_back(points->GetChild(i));
    return out;
}

// The group is drawn first because the target spots and escape points are looked up inside it.
// Each early return leaves the earlier steps in place: a missing target, for example, is noticed
// only after the player index has been drawn and possibly stored.
void PlayerTargetRandomizer::RandomizeInternal() {
    using T = GameDefine::DataModeProgressIndexType;
    Actor* actor = target.Get();
    // 1.
    const int p = ModeProgressDraw::Draw(GetTransform().ChildCount(), T::PlayerPositionIndex, random_, "player spot groups",
                                         dataModeProgress);
    engine::Transform* group = Group(p);
    if (!group || group->ChildCount() == 0 || !actor) {
        // When p is -1 the draw has already logged the reason, so the warning is kept for a group
        // without children or a missing target.
        if (p >= 0) engine::Log::Warn("PlayerTargetRandomizer '" + Name() + "': no player spot or target; nothing is placed");
        return;
    }
    playerIndex_temp = p;
    engine::Transform* player = group->GetChild(0);
    PlayerTargetTransformSet = {player, Points(group, 0)};
    pair = PlayerTargetTransformSet;
    currentPlayer = player;
    // 2.
    const std::vector<engine::Ref<engine::Transform>>& spots = pair.points;
    // KeepStored matters because the number of spots can differ from group to group. With 4
    // remembered and only 3 spots here, the draw hands back 4, the check below turns it into 0,
    // and the stored 4 is not overwritten.
    int t = ModeProgressDraw::Draw(static_cast<int>(spots.size()), T::TargetPositionIndex, random_, "target spots",
                                   dataModeProgress, ModeProgressDraw::OutOfList::KeepStored);
    if (spots.empty()) return;  // the draw logged it
    // A remembered spot the group no longer has becomes the first; the record keeps what it holds.
    if (t < 0 || t >= static_cast<int>(spots.size())) t = 0;
    targetIndex_temp = t;
    engine::Transform* spot = spots[static_cast<size_t>(t)].Get();
    if (!spot) return;
    // 3.-4.
    actor->GetTransform().SetPosition(spot->Position());
    // The base yaw points from the target's spot to the player's, and a random offset of up to 80
    // degrees to either side is added: a yaw of 90 with an offset of -30 faces 60. The offset is
    // not stored, so a replay keeps the spot but may change the facing.
    const float yaw = GameUtils::GetAngleByTransformBy360(spot->Position(), glm::vec3(0.0f), player);
    GameUtils::Log("PlayerTargetRandomizer tempAngle1 : " + std::to_string(yaw) + ", " + Vec(player->Position()));
    actor->GetTransform().SetEulerAngles(glm::vec3(0.0f, yaw + static_cast<float>(random_.Range(-80, 80)), 0.0f));
    GameUtils::Log("PlayerTargetRandomizer tempAngle2 : " + std::to_string(actor->GetTransform().EulerAngles().y));
    // 5. The escape point is not remembered: a replay may leave another way.
    const std::vector<engine::Ref<engine::Transform>> escapes = Points(group, 2);
    engine::GameObject* parent = wayPointManager.Get();
    if (escapes.empty() || !parent) {
        engine::Log::Warn("PlayerTargetRandomizer '" + Name() + "': no escape points or no wayPointManager; the target has no escape path");
    } else if (engine::Transform* e = escapes[static_cast<size_t>(random_.Range(0, static_cast<int32_t>(escapes.size())))].Get()) {
        TargetLastWaypointSet = {spot, {e, e}};
        engine::GameObject* pathObject =
            engine::GameObject::Create("RunAwayPath" + std::to_string(GameUtils::GetGameTime().Ticks()), parent);
        auto* path = pathObject->AddComponent<engine::WaypointPath>();
        // Points of an earlier draw must go first, because Sweep takes the front entry as the
        // escape point to keep in view.
        waypoints.clear();
        // Both path points are placed on the same drawn escape point, so the path has two entries
        // but a single destination.
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* point = engine::GameObject::Create(e->GetGameObject()->Name(), pathObject);
            point->GetTransform().SetPosition(e->Position());
            waypoints.emplace_back(&point->GetTransform());
        }
        // Patrol and run-away share the path, so the target heads for the same place whether the
        // escape timer sets it walking or it is frightened into running.
        if (ActorMoveController* mover = actor->actorMoveController.Get()) {
            mover->patrolPath = path;
            mover->runAwayPath = path;
        }
    }
    engine::EventLog::Emit("spots", {{"player", p}, {"target", t}},
                           "spots: player " + std::to_string(p) + ", target " + std::to_string(t));
    // 6.
    Mission_X* m = Mission_X::Instance();
    Player* rig = m ? m->player.Get() : nullptr;
    if (!rig) return;
    // A rig that is already ready is placed now, since waiting for its ready event could mean
    // waiting for something that has already happened.
    if (rig->isGameReadyComplete) {
        SetPlayerTransform();
        return;
    }
    engine::Ref<PlayerTargetRandomizer> self(this);
    // The callback takes no spot with it; it reads currentPlayer when it runs and so uses the
    // latest draw. The subscription is held in watches_, which OnDestroy disposes.
    watches_ += rig->OnGameReadyComplete.AddListener([self] {
        if (self) self->SetPlayerTransform();
    });
}

void PlayerTargetRandomizer::SetPlayerTransform() {
    const engine::Transform* spot = currentPlayer.Get();
    if (!spot) return;
    PlayerSpots::PlaceRig(*spot, Sweep(), leftAngle, rightAngle);
    SetStartCameraToPlayer();
}

// The target comes first, then the first escape waypoint, and whichever is missing is left out.
// The result holds raw pointers, so it is meant to be used straight away and not stored.
std::vector<const engine::Transform*> PlayerTargetRandomizer::Sweep() const {
    std::vector<const engine::Transform*> sweep;
    if (const Actor* actor = target.Get()) sweep.push_back(&actor->GetTransform());
    if (!waypoints.empty() && waypoints.front()) sweep.push_back(waypoints.front().Get());
    return sweep;
}

void PlayerTargetRandomizer::SetStartCameraToPlayer() {
    if (const engine::Transform* spot = currentPlayer.Get()) PlayerSpots::SetStartCamera(*spot);
}

void PlayerTargetRandomizer::SetTargetRunAway(const DataMission& dataMission) {
    GameUtils::Log("SetTargetRunAway");
    PlayerTargetRandomizer* r = Instance();
    if (!r) {
        engine::Log::Warn("PlayerTargetRandomizer: no randomiser in the scene; the Wanted target never starts walking");
        return;
    }
    engine::Ref<PlayerTargetRandomizer> self(r);
    // The mission data is copied because the callback runs when the HUD is shown, by which time
    // the caller's reference may no longer be valid.
    const DataMission data = dataMission;
    r->watches_ += MissionWatch::WhenHudShown([self, data] {
        if (self) self->StartEscapeTimer(data);
    }, false);
}

// The record is read afresh here and not taken from dataModeProgress, so the wait matches the
// MissionDataIndex held when the HUD appears.
void PlayerTargetRandomizer::StartEscapeTimer(const DataMission& dataMission) {
    const DataModeProgress record = ModeProgressDraw::Read();
    // The sign is tested before the cast, since -1 as a size_t would be a huge index. A negative
    // index, a missing entry and text that does not give a whole number all end in the same
    // warning, with no timer started.
    const std::string* entry = record.MissionDataIndex >= 0
                                   ? DataMission::At(dataMission.EscapeWaitingTime, static_cast<size_t>(record.MissionDataIndex))
                                   : nullptr;
    auto parsed = entry ? engine::Decimal::Parse(*entry) : std::nullopt;
    auto whole = parsed ? parsed->ToInt32() : std::nullopt;
    if (!whole) {
        engine::Log::Warn("PlayerTargetRandomizer: no whole EscapeWaitingTime at level " +
                          std::to_string(record.MissionDataIndex) + "; the target does not start walking");
        return;
    }
    const int seconds = *whole;
    engine::Ref<PlayerTargetRandomizer> self(this);
    // An earlier timer keeps running; only its handle is replaced.
    observer = engine::Timers::After(seconds, [self, seconds] {
        GameUtils::Log("SetTargetRunAway Timer :" + std::to_string(seconds));
        Actor* actor = self ? self->target.Get() : nullptr;
        ActorMoveController* mover = actor ? actor->actorMoveController.Get() : nullptr;
        // The target and its mover are looked up when the timer fires. One whose patrol type is no
        // longer None is left alone, so a patrol already chosen is not started over.
        if (mover && mover->currentStartPatrolType == ActorMoveController::StartPatrolType::None) mover->StartPatrol();
    });
}

void PlayerTargetRandomizer::NextPosition() { Step(1); }
void PlayerTargetRandomizer::PreviousPosition() { Step(-1); }

// Moves only the temporary indexes and the objects in the scene; nothing is written to the mode
// progress. All spots of a group are visited before the group changes.
void PlayerTargetRandomizer::Step(int direction) {
    const int groups = GetTransform().ChildCount();
    Actor* actor = target.Get();
    if (groups == 0 || !actor) return;
    targetIndex_temp += direction;
    int spots = static_cast<int>(Points(Group(playerIndex_temp), 0).size());
    if (targetIndex_temp < 0 || targetIndex_temp >= spots) {
        // Adding groups before the remainder keeps the result from going negative: with 3 groups,
        // stepping back from group 0 gives (0 - 1 + 3) % 3 = 2, and stepping on from group 2 gives
        // 0.
        playerIndex_temp = (playerIndex_temp + direction + groups) % groups;
        spots = static_cast<int>(Points(Group(playerIndex_temp), 0).size());
        // Going forward enters the new group at its first spot, going back at its last. A group
        // without spots gives 0 and not -1, and the size test further down then leaves the target
        // where it is.
        targetIndex_temp = direction > 0 ? 0 : std::max(0, spots - 1);
        engine::Transform* group = Group(playerIndex_temp);
        currentPlayer = group && group->ChildCount() > 0 ? group->GetChild(0) : nullptr;
        if (currentPlayer)
            GameUtils::Log("PlayerTargetRandomizer currentPlayer.position : " + Vec(currentPlayer->Position()));
    }
    const auto points = Points(Group(playerIndex_temp), 0);
    if (targetIndex_temp < static_cast<int>(points.size()) && points[static_cast<size_t>(targetIndex_temp)])
        actor->GetTransform().SetPosition(points[static_cast<size_t>(targetIndex_temp)]->Position());
    Mission_X* m = Mission_X::Instance();
    if (Player* rig = m ? m->player.Get() : nullptr; rig && currentPlayer) rig->GetTransform().SetPosition(currentPlayer->Position());
    SetAngle_Test();
}

void PlayerTargetRandomizer::SetAngle_Test() {
    engine::Transform* spot = currentPlayer.Get();
    Actor* actor = target.Get();
    if (!spot || !actor) return;
    // The spot turns to face the target, through a stand-in that looks from the spot.
    engine::GameObject* temp = engine::GameObject::Create("temp");
    temp->GetTransform().SetPosition(spot->Position());
    const float yaw = GameUtils::GetAngleByTransformBy360(spot->Position(), glm::vec3(0.0f), &actor->GetTransform());
    temp->GetTransform().SetEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
    // The spot itself is turned, and this has to come before PlaceRig, which measures the view
    // angles from the spot's own rotation.
    spot->SetRotation(temp->GetTransform().Rotation());
    engine::GameObject::Destroy(temp);
    PlayerSpots::PlaceRig(*spot, Sweep(), leftAngle, rightAngle);
    // The authoring view keeps fixed limits, whatever the sweep found.
    Mission_X* m = Mission_X::Instance();
    if (Player* rig = m ? m->player.Get() : nullptr; rig && rig->playerRotationController)
        rig->playerRotationController->SetDefualtRotationFromEulerByDetail(spot->EulerAngles(), 50, 50, 40, 40);
}

// ---- PersonSelectClothes --------------------------------------------------------------------------

void PersonSelectClothes::Describe(engine::FieldSet<PersonSelectClothes>& f) {
    f.Field("clotheTextures", &PersonSelectClothes::clotheTextures).Field("personMaterial", &PersonSelectClothes::personMaterial);
}

bool PersonSelectClothes::IsPerson() const {
    const Actor* actor = GetComponent<Actor>();
    return actor && actor->hitObject == GameDefine::HitObject::Person;
}

// An index outside the list changes nothing, so the -1 of an empty draw can be passed in directly
// and the person keeps its present texture.
void PersonSelectClothes::Wear(int index) {
    engine::GameObject* holder = personMaterial.Get();
    engine::MeshRenderer* renderer = holder ? holder->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer || index < 0 || index >= static_cast<int>(clotheTextures.size())) return;
    renderer->material.mainTexture = clotheTextures[static_cast<size_t>(index)];
}

void PersonSelectClothes::OnEnable() {
    if (!IsPerson()) return;
    if (clotheTextures.empty()) {
        engine::Log::Warn("PersonSelectClothes '" + Name() + "': no clothes textures; the person keeps its own");
        return;
    }
    // This choice comes from the component's own random source and is not stored, so it can differ
    // at each enable.
    Wear(random_.Range(0, static_cast<int32_t>(clotheTextures.size())));
}

void PersonSelectClothes::Start() {
    if (!IsPerson()) return;
    const Mission_X* m = Mission_X::Instance();
    const GameDefine::MissionType type = m ? m->missionType : GameDefine::MissionType::None;
    GameUtils::Log("missiontype : " + GameDefine::ToString(type));
    // The actor can be used without a null check because IsPerson has already found one on this
    // object.
    if (type != GameDefine::MissionType::Wanted || GetComponent<Actor>()->actorID != GameDefine::ActorID::Target) return;
    // Uses the overload that reads the record at the moment of the call. With 3 textures and a
    // Ready record that holds 1, the target gets 0 or 2, and that index is what a replay finds.
    Wear(ModeProgressDraw::Draw(static_cast<int>(clotheTextures.size()), GameDefine::DataModeProgressIndexType::SpawnDataIndex,
                                random_, "clothes textures"));
}
