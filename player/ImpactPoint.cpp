/*
 * Alerts the actors around a bullet's impact. CheckArea first recomputes the radius from the
 * mission's table and the rig's weapon, then gathers the colliders in that sphere, alerts the
 * living actors found by their heads, and returns the object to its pool. The rig must be handed
 * over before the call, or the earlier radius is used.
 */
#include "player/ImpactPoint.h"

#include <cmath>
#include <cstdlib>

#include "actors/Actor.h"
#include "actors/ActorBoltLogic.h"
#include "core/GameUtils.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/pool/Pool.h"
#include "mission/MissionReward.h"
#include "mission/Mission_X.h"
#include "player/Player.h"
#include "player/PlayerShootController.h"

ENGINE_REGISTER_COMPONENT(ImpactPoint)

void ImpactPoint::Describe(engine::FieldSet<ImpactPoint>& f) { f.Field("radius", &ImpactPoint::radius); }

void ImpactPoint::UpdateRadius() {
    const Mission_X* mission = Mission_X::Instance();
    const Player* rig = rig_.Get();
    const MissionReward* reward = mission ? mission->missionReward.Get() : nullptr;
    // Without a rig, reward or table the radius keeps its previous value, which on a pooled probe
    // may come from an earlier shot.
    if (!rig || !reward || !reward->dataMission) return;
    const std::string* text = DataMission::At(reward->dataMission->BulletDetectionRate,
                                              static_cast<size_t>(std::max(0, mission->level)));
    const char* begin = text ? text->c_str() : nullptr;
    char* end = nullptr;
    const double rate = begin ? std::strtod(begin, &end) : 0.0;
    // The whole cell must be one finite number: "12x" stops strtod at the x and is refused, as is
    // a cell with no number, where end stays at begin.
    if (!text || end == begin || *end != '\0' || !std::isfinite(rate)) {
        // A table without this level keeps the last radius rather than alerting nobody or everybody.
        engine::Log::Warn("ImpactPoint: no BulletDetectionRate for level " + std::to_string(mission->level) +
                          "; radius stays " + std::to_string(radius));
        return;
    }
    const PlayerShootController* shoot = rig->playerShootController;
    const float range = !shoot              ? 1.0f
                        : rig->haveSilencer ? shoot->impactDetectionRange_Silencer
                                            : shoot->impactDetectionRange_Normal;
    // A rate of 0.5 with a range of 20 gives a radius of 10.
    radius = static_cast<float>(rate) * range;
}

void ImpactPoint::CheckArea() {
    UpdateRadius();
    engine::Physics::OverlapSphere(GetTransform().Position(), radius, touched_);
    for (engine::Collider* c : touched_) {
        const ActorCollider* zone = c ? c->GetComponent<ActorCollider>() : nullptr;
        // Other zones of a body are passed over, so an actor with one head zone reacts once,
        // however many of its colliders are in the sphere.
        if (!zone || zone->currentPersonColliderType != ActorCollider::PersonColliderType::Head) continue;
        ActorHitCheck* check = zone->actorHitCheck.Get();
        Actor* actor = check ? check->actor.Get() : nullptr;
        if (!actor || actor->currentActorActionType == GameDefine::ActorActionType::Dead) continue;
        actor->RaiseOnActorGraphs("OnHit");
        GameUtils::Log("Finding Player " + actor->GetGameObject()->Name());
        ActorBoltLogic* logic =
            actor->actorBoltLogic ? actor->actorBoltLogic.Get() : actor->GetComponent<ActorBoltLogic>();
        if (logic) logic->StartFindPlayer();
    }
    // Returned last, and only if the pool still counts it as spawned, so a second check does not
    // hand it back twice.
    if (engine::SpawnPool* pool = engine::PoolManager::Get("GamePoolManager"))
        if (pool->IsSpawned(GetGameObject())) pool->Despawn(GetGameObject());
}
