#pragma once
// A non-player person or object of a mission: its kind, action state and liveness, its hit points, its
// hit resolution and its head and body hit zones. A death is where the actor meets the end rules.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
class FlowGraphController;
}  // namespace engine
class Actor;
class ActorHitCheck;
class ActorBoltLogic;
class ActorAction;
class ActorAnimationController;
class ActorMoveController;
class ActorMoveEvent;
class GetHitAnimation;

// A callback wired in the scene: raises a named event on the graphs of an object ("self" or none: the
// actor's own). Written {"on": {"ref": "Path"}, "trigger": "EventName"}, as a graph step triggers one.
struct ActorSceneEvent {
    engine::Ref<engine::GameObject> target;
    bool onSelf = true;
    std::string eventName;
    // The object the event goes to, with `self` the actor's (null when a wired object is gone).
    engine::GameObject* Target(engine::GameObject* self) const { return onSelf ? self : target.Get(); }
    void Invoke(engine::GameObject* self) const;
};

template <>
struct engine::FieldCodec<ActorSceneEvent> {
    static bool Read(const nlohmann::json& j, ActorSceneEvent& v, const RefResolver& refs, std::string& error);
    static nlohmann::json Write(const ActorSceneEvent& v, const RefWriter& refs);
};

// Hit points, loaded from the balance table each time the actor is enabled.
class ActorEnergy : public engine::Component {
public:
    static void Describe(engine::FieldSet<ActorEnergy>& f);

    // Index of the actor's entry in its kind's column of the hit-point row.
    int32_t energyType = 0;
    // May go below 0.
    int32_t currentEnergy = 100;
    int32_t maxEnergy = 100;

    void OnEnable() override;
    void SetEnergyData();
    void AddDamage(int32_t damage);
};

class Actor : public engine::Component {
public:
    static void Describe(engine::FieldSet<Actor>& f);

    // Who a player sees in a line of the log: "a bystander", "the briefcase carrier"; the object's name
    // for kinds a player has no word for. `capital` for the start of a line.
    std::string PlayerNoun(bool capital = false) const;

    GameDefine::ActorID actorID = GameDefine::ActorID::Citizen;
    GameDefine::ActorActionType currentActorActionType = GameDefine::ActorActionType::None;
    engine::Ref<ActorEnergy> actorEnergy;
    engine::Ref<ActorAction> actorAction;
    engine::Ref<ActorBoltLogic> actorBoltLogic;
    bool isLive = true;
    // Raised first thing in a death routine.
    std::vector<ActorSceneEvent> onDeadEvents;
    engine::Ref<ActorAnimationController> actorAnimationController;
    engine::Ref<ActorMoveController> actorMoveController;
    engine::Ref<ActorMoveEvent> actorMoveEvent;
    engine::Ref<ActorHitCheck> actorHitCheck;
    // The death routine chosen when the actor is created.
    std::function<void()> DeadAction;
    GameDefine::HitObject hitObject = GameDefine::HitObject::Person;
    GameDefine::ETCObjectType objectType = GameDefine::ETCObjectType::Drone;
    GameDefine::GunType haveGunType = GameDefine::GunType::None;
    engine::Ref<engine::Transform> gunPosition;
    // The pending player-dead timer of a multi-kill shooter; empty when none.
    engine::Disposable playerDeadTimer;
    GameDefine::ActorActionType_AfterDead currentActorActionType_AfterDead = GameDefine::ActorActionType_AfterDead::Freeze;
    engine::Ref<engine::FlowGraphController> flow;
    engine::Disposable FallingTimer;
    glm::vec3 velocity{0.0f};

    void Awake() override;
    // A shooter switched off (or destroyed) takes its player-dead timer with it and tells the kill rule.
    void OnDisable() override;
    void OnDestroy() override;

    // Runs the death routine once; a dead actor ignores it.
    void Dead();
    // Stores the action state only; Dead marks the actor dead for the actor logic, nothing more.
    void SetPersonActionType(GameDefine::ActorActionType type) { currentActorActionType = type; }
    void OnTargetRunAway();
    void OnTargetDespawn();
    void StartShootPlayer();
    void DisposePlayerDeadTimer();
    void FallingStart();
    void Test();

    // Raises the event on the actor's graphs: its own scene graph and its flow graph when it has one.
    void RaiseOnActorGraphs(const std::string& eventName);
    // Raises the event on the mission's end-flow object (logged when the mission has none).
    void RaiseOnEndFlow(const std::string& eventName);

    // The floor distance below the actor (0 when nothing is below), as the fall measures it.
    float FloorDistance() const;
    // The shoot time of a multi-kill shooter when the scene has no waypoint mutator to say.
    static constexpr double kDefaultShootTime = 5.0;

private:
    void Dead_Person();
    void Dead_ETCObject();
    void CheckAllKill();
    void ReportWaveDeath();
    // What both deaths share: the flag, the event and the listeners.
    void MarkDead(const std::string& how);
    // Speed 0 and stopped; with `switchOff` the agent and the path mover are disabled as well.
    void StopMovers(bool switchOff);
    void StopPathMover(bool switchOff);
    // The actor logic's death clean-up and its shot effects' stop, then its scene graphs switched off.
    void CleanUpLogic();
    // A dead target may complete the mission; a dead bystander fails it.
    void ReportDeathToEndRules();
    void StartFallingRun();
    void StepFallingRun(const std::shared_ptr<engine::Disposable>& run);

    float floorDistance_ = 0;
    int fallingRuns_ = 0;
    engine::CompositeDisposable fallingHandles_;
};

// An actor's hit resolution: damage, counts, death, and the visible part of the hit queued for the
// bullet's landing.
class ActorHitCheck : public engine::Component {
public:
    using HitCheck = std::function<void(int zone, int32_t damage, glm::vec3 hitPoint, glm::vec3 hitNormal)>;
    static void Describe(engine::FieldSet<ActorHitCheck>& f);

    engine::Ref<Actor> actor;
    engine::Ref<GetHitAnimation> getHitAnimation;
    float getHitAngleX = 0;
    float getHitAngleY = 0;
    bool playHitAnim = true;
    HitCheck HitCheckAction;
    std::vector<engine::Ref<Actor>> hits_Target;
    float radius_Drum = 15.0f;
    std::string playAnim;
    glm::vec3 hitPoint{0.0f};
    glm::vec3 hitScale{1.0f};
    bool isDead = false;

    void Awake() override;

    // zone: ActorCollider::PersonColliderType as a number (Head 0, Body 1).
    void Hit(int zone, int32_t damage, glm::vec3 point, glm::vec3 normal);
    void Hit_Person(int zone, int32_t damage, glm::vec3 point, glm::vec3 normal);
    void Hit_ETCObject(int zone, int32_t damage, glm::vec3 point, glm::vec3 normal);
    void ExplodeDrum(float radius);
    void PlayDeathEffectByDrum(float angle);

    void SpawnBloodEffect();
    void SpawnSmokeEffect();
    void SpawnExplosionEffect();

    float CalcHitAngleX(glm::vec3 point, glm::vec3 weaponPosition);
    // The horizontal hit direction against `forward`: 0 from the front, +-90 from a side, 180 behind.
    static float HitAngleX(glm::vec3 forward, glm::vec3 point, glm::vec3 weaponPosition);
    float GetRandomHitAngleY();
    // The vertical value of a death shown without a hit of its own (a blast, a kill by another actor).
    float RandomDeathHitAngleY() { return random_.Range(0.5f, 1.5f); }

    // The multiplier of head hits from the balance table (1 when the table does not say).
    static float HeadShotDamageRate();

private:
    // Appends an effect to the rig's queue of effects that play when the bullet lands; it does nothing
    // if this hit check is gone by then.
    void QueueEffect(void (ActorHitCheck::*effect)());
    void QueueEffect(std::function<void()> effect);
    void RaiseOnHit();
    void PlayQueuedAnimation();
    void AlarmCrowd();
    glm::vec3 PlayerPosition(bool* found = nullptr) const;

    engine::Random random_{engine::LaunchSeed(static_cast<uint64_t>(InstanceId()))};
};

// A head or body hit zone on a collider of the actor model; forwards a shot to its actor.
class ActorCollider : public engine::Component {
public:
    enum class PersonColliderType : int { Head = 0, Body = 1 };
    static void Describe(engine::FieldSet<ActorCollider>& f);

    PersonColliderType currentPersonColliderType = PersonColliderType::Body;
    engine::Ref<ActorHitCheck> actorHitCheck;
    engine::Ref<engine::GameObject> ModelObj;

    void Awake() override;
    void Hit(int32_t damage, glm::vec3 hitPoint, glm::vec3 hitNormal);
};
