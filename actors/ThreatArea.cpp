/*
 * Makes civilians scream and flee when they enter a trigger, and tags object trees at start. The
 * trigger follows the links from collider to ActorCollider, ActorHitCheck and Actor; a missing
 * link ends the call quietly.
 */
#include "actors/ThreatArea.h"

#include "actors/Actor.h"
#include "actors/ActorBoltLogic.h"
#include "actors/ActorMoveController.h"
#include "core/GameUtils.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"

ENGINE_REGISTER_COMPONENT(ThreatArea)
ENGINE_REGISTER_COMPONENT(SetTags)

void ThreatArea::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    GameUtils::Log(other->GetGameObject()->Name());
    const ActorCollider* zone = other->GetComponent<ActorCollider>();
    const ActorHitCheck* check = zone ? zone->actorHitCheck.Get() : nullptr;
    Actor* actor = check ? check->actor.Get() : nullptr;
    if (!actor || actor->actorID != GameDefine::ActorID::Citizen) return;
    // Scream and flight do not depend on each other: an actor without one part still does the
    // other.
    if (ActorBoltLogic* logic = actor->actorBoltLogic.Get()) logic->Play_ScreamSound();
    if (ActorMoveController* move = actor->actorMoveController.Get()) move->StartRunAway();
}

void SetTags::Describe(engine::FieldSet<SetTags>& f) { f.Field("tagName", &SetTags::tagName); }

void SetTags::Start() { GameUtils::SetTagRecursively(GetGameObject(), tagName); }
