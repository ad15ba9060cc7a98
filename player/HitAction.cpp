/*
 * Walks from a ray hit to the struck object's zone and on through the zone's hit check to the
 * actor, giving null as soon as a link is missing.
 */
#include "player/HitAction.h"

#include "actors/Actor.h"
#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(HitAction)

void HitAction::Describe(engine::FieldSet<HitAction>&) {}

ActorCollider* ZoneOf(const engine::RaycastHit& hit) {
    engine::GameObject* go = hit.GetGameObject();
    return go ? go->GetComponent<ActorCollider>() : nullptr;
}

Actor* ActorOf(const engine::RaycastHit& hit) {
    const ActorCollider* zone = ZoneOf(hit);
    const ActorHitCheck* check = zone ? zone->actorHitCheck.Get() : nullptr;
    return check ? check->actor.Get() : nullptr;
}
