/*
 * Gathers what one piercing shot strikes and passes it on as a single record. CheckShootRayCast
 * sorts the hub's hits into targets and the nearest building, drops the targets behind that
 * building, reports the shot and then picks one outcome: the hub's ModePenetrationAction, a
 * building bullet or a sky bullet. The last two also count a miss. The record is shared with the
 * kill rule and reused from shot to shot, so its lists and flags are reset first.
 */
#include "player/PenetrationActionManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "core/GameUtils.h"
#include "engine/object/ComponentRegistry.h"
#include "player/HitAction.h"
#include "player/Player.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerShootController.h"
#include "range/ShootingMark.h"

ENGINE_REGISTER_COMPONENT(PenetrationActionManager)

void PenetrationActionManager::Describe(engine::FieldSet<PenetrationActionManager>&) {}

void PenetrationActionManager::Shoot() {
    Fire([this] { CheckShootRayCast(); }, true);
}

namespace {
// The nearest of `hits`, the earlier one on equal distances.
const engine::RaycastHit& Nearest(const std::vector<engine::RaycastHit>& hits) {
    // front() needs a non-empty list, which the caller checks first.
    const engine::RaycastHit* best = &hits.front();
    for (const engine::RaycastHit& h : hits)
        if (h.distance < best->distance) best = &h;
    return *best;
}
}  // namespace

void PenetrationActionManager::CheckShootRayCast() {
    Player* p = player.Get();
    HitAction* record = hitAction.Get();
    if (!p || !record) return;
    PlayerShootController* hub = shoot_;
    HitPenetration& pierce = record->hitPenetration;
    // hit_Building and hit_LastOne are not reset, so they belong to this shot only when
    // buildingHit is set or hits_Target has entries.
    pierce.hits_Target.clear();
    pierce.buildingHit = false;
    pierce.targetHit = false;
    float building = 0.0f;
    bool found = false;

    // Each pierced actor keeps its first hit in the order the test returns them. Actors are told apart
    // by themselves: pool copies of one template all bear its name.
    std::vector<const Actor*> pierced;
    const std::vector<engine::RaycastHit>& hits = HubHits(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), Range());
    for (const engine::RaycastHit& h : hits) {
        const engine::GameObject* go = h.GetGameObject();
        // Skipped before found can be set: a ray that meets nothing but such areas still counts as
        // a sky shot.
        if (!go || go->Name() == "ThreatArea") continue;
        if (go->CompareTag("Building")) {
            if (building == 0.0f || h.distance < building) {
                pierce.buildingHit = true;
                building = h.distance;
                pierce.hit_Building = h;
                found = true;
            }
        } else if (go->CompareTag("Target")) {
            found = true;
            if (!go->GetComponent<ActorCollider>()) continue;
            const Actor* actor = ActorOf(h);
            // A second hit on the same actor is dropped even when it is nearer, so one bullet
            // yields one entry per actor. Hits without an actor cannot be compared and are all
            // kept.
            if (actor && std::find(pierced.begin(), pierced.end(), actor) != pierced.end()) continue;
            if (actor) pierced.push_back(actor);
            pierce.hits_Target.push_back(h);
        }
    }

    // In the shooting range the match hears of the shot; a hit on a range target is the record's hit.
    if (engine::RaycastHit rangeHit; RangeStep(p->GetTransform().Forward(), Range(), rangeHit)) {
        // Anything else the range step returns leaves record->hit as it was.
        const engine::GameObject* struck = rangeHit.GetGameObject();
        if (struck && struck->GetComponentInParent<ShootingMark>()) record->hit = rangeHit;
    }

    // Nobody behind the wall is pierced; one standing exactly at it is.
    if (pierce.buildingHit)
        std::erase_if(pierce.hits_Target, [building](const engine::RaycastHit& h) { return h.distance > building; });
    // Despite its name, hit_LastOne is the nearest target left. With targets at 10 and 30 and a
    // building at 20, the one at 30 is erased and the one at 10 is stored here.
    if (!pierce.hits_Target.empty()) pierce.hit_LastOne = Nearest(pierce.hits_Target);

    // Both lists follow the order of hits_Target, one entry per hit, so equal indexes describe the
    // same target.
    std::vector<std::string> names, nouns;
    for (const engine::RaycastHit& h : pierce.hits_Target) {
        const Actor* actor = h.GetGameObject()->GetComponentInParent<Actor>();
        names.push_back(actor ? actor->GetGameObject()->Name() : h.GetGameObject()->Name());
        nouns.push_back(actor ? actor->PlayerNoun() : "something");
    }
    const engine::RaycastHit* shown = !pierce.hits_Target.empty() ? &pierce.hit_LastOne
                                      : pierce.buildingHit        ? &pierce.hit_Building
                                                                  : nullptr;
    EmitShot("Penetration", shown, !pierce.hits_Target.empty(), 1, names, nouns);

    // found stays true when every target was erased behind the building, so that shot falls
    // through to the building branch.
    if (!found) {
        ShootSky(record);
        CountMiss();
    } else if (!pierce.hits_Target.empty()) {
        if (hub && hub->ModePenetrationAction) hub->ModePenetrationAction(record);
    } else if (pierce.buildingHit) {
        ShootBuilding(record);
        CountMiss();
    }
}

void PenetrationActionManager::ShootBuilding(HitAction* hit) {
    GameUtils::Log("PlayerShootController / CheckShootRayCast () / Building");
    if (bullets_)
        bullets_->ThrowBullet_Building(hit->hitPenetration.hit_Building);
}

void PenetrationActionManager::ShootSky(HitAction*) {
    GameUtils::Log("PlayerShootController / CheckShootRayCast () / Sky");
    if (bullets_) bullets_->ThrowBullet_Sky();
}
