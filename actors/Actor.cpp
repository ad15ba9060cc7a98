#include "actors/Actor.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"

ENGINE_REGISTER_COMPONENT(ActorEnergy)
ENGINE_REGISTER_COMPONENT(Actor)
ENGINE_REGISTER_COMPONENT(ActorHitCheck)
ENGINE_REGISTER_COMPONENT(ActorCollider)

void ActorEnergy::Describe(engine::FieldSet<ActorEnergy>& f) { f.Field("currentEnergy", &ActorEnergy::currentEnergy); }

void Actor::Describe(engine::FieldSet<Actor>& f) {
    f.Field("actorID", &Actor::actorID)
        .Field("currentActorActionType", &Actor::currentActorActionType)
        .Field("hitObject", &Actor::hitObject)
        .Field("objectType", &Actor::objectType)
        .Field("actorEnergy", &Actor::actorEnergy)
        .Field("actorHitCheck", &Actor::actorHitCheck)
        .Field("flow", &Actor::flow);
}

void Actor::Awake() {
    // A template may leave the parts unset when they sit on the actor's own tree.
    if (!actorEnergy) actorEnergy = GetComponent<ActorEnergy>();
    if (!actorHitCheck) actorHitCheck = GetComponentInChildren<ActorHitCheck>(true);
}

void ActorHitCheck::Describe(engine::FieldSet<ActorHitCheck>& f) {
    f.Field("actor", &ActorHitCheck::actor).Field("radius_Drum", &ActorHitCheck::radius_Drum);
}

void ActorHitCheck::Awake() {
    if (!actor) actor = GetComponentInParent<Actor>(true);
}

void ActorCollider::Describe(engine::FieldSet<ActorCollider>& f) {
    f.Field("currentPersonColliderType", &ActorCollider::currentPersonColliderType)
        .Field("actorHitCheck", &ActorCollider::actorHitCheck);
}

void ActorCollider::Awake() {
    if (!actorHitCheck) actorHitCheck = GetComponentInParent<ActorHitCheck>(true);
}
