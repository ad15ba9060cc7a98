#pragma once
// A non-player person or object of a mission, its hit points, and its head and body hit zones. How a
// hit is applied and what a death sets off come with the actors' own rules.
#include <cstdint>

#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
}
class ActorHitCheck;
class ActorBoltLogic;

class ActorEnergy : public engine::Component {
public:
    static void Describe(engine::FieldSet<ActorEnergy>& f);
    int32_t currentEnergy = 100;
};

class Actor : public engine::Component {
public:
    static void Describe(engine::FieldSet<Actor>& f);

    GameDefine::ActorID actorID = GameDefine::ActorID::Citizen;
    GameDefine::ActorActionType currentActorActionType = GameDefine::ActorActionType::Idle;
    bool isLive = true;
    engine::Ref<ActorEnergy> actorEnergy;
    GameDefine::HitObject hitObject = GameDefine::HitObject::Person;
    GameDefine::ETCObjectType objectType = GameDefine::ETCObjectType::Drone;
    engine::Ref<ActorHitCheck> actorHitCheck;
    engine::Ref<ActorBoltLogic> actorBoltLogic;
    engine::Ref<engine::GameObject> flow;
    // The pending player-dead timer, if any.
    engine::Disposable playerDeadTimer;

    void Awake() override;
    // Stores the action state only; Dead marks the actor dead for the actor logic, nothing more.
    void SetPersonActionType(GameDefine::ActorActionType type) { currentActorActionType = type; }
};

// The path from a hit zone to its actor.
class ActorHitCheck : public engine::Component {
public:
    static void Describe(engine::FieldSet<ActorHitCheck>& f);
    engine::Ref<Actor> actor;
    float radius_Drum = 15.0f;

    void Awake() override;
};

class ActorCollider : public engine::Component {
public:
    enum class PersonColliderType : int { Head = 0, Body = 1 };
    static void Describe(engine::FieldSet<ActorCollider>& f);

    PersonColliderType currentPersonColliderType = PersonColliderType::Body;
    engine::Ref<ActorHitCheck> actorHitCheck;

    void Awake() override;
};
