/*
 * Fires one volley as a set of ray tests and turns the results into bullets, kill handling and a
 * score. Shoot hands CheckShootRayCast to Fire, and that method works in two passes: it casts the
 * rays and groups target hits by actor, then acts on the rays it kept. Both passes share the
 * HitAction record, and hitChecker carries the outcome to the mission tally.
 */
#include "player/BuckshotActionManager.h"

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "actors/Actor.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Transform.h"
#include "mission/Mission_X.h"
#include "player/HitAction.h"
#include "player/Player.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerShootController.h"

ENGINE_REGISTER_COMPONENT(BuckshotActionManager)

void BuckshotActionManager::Describe(engine::FieldSet<BuckshotActionManager>&) {}

void BuckshotActionManager::Init() {
    ShotStrategy::Init();
    const PlayerShootController* hub = shoot_;
    if (!hub) return;
    bulletSpreadAngle = hub->bulletSpreadAngle;
    oneShotQuantity = hub->oneShotQuantity;
}

void BuckshotActionManager::Shoot() {
    // Cleared even for a refused press: a flag left from the last volley would turn its next hit into
    // a final kill.
    if (shoot_) shoot_->LastShot = false;
    Fire([this] { CheckShootRayCast(); }, false);
}

// Rays that strike actors A, A and B leave two records, with counts 2 and 1. A target hit with no
// actor behind it leaves hitChecker as it was. The caller must already have checked hitAction,
// which is used here untested.
void BuckshotActionManager::Group(const engine::RaycastHit& hit) {
    Actor* actor = ActorOf(hit);
    if (!actor) return;
    hitChecker = true;
    std::vector<HitShotGun>& records = hitAction->hitShotGun;
    for (HitShotGun& r : records) {
        if (r.hit_Target.Get() != actor) continue;
        r.hits_Raycast.push_back(hit);
        r.hits_Count += 1;
        return;
    }
    records.push_back(HitShotGun{engine::Ref<Actor>(actor), {hit}, 1});
}

void BuckshotActionManager::CheckShootRayCast() {
    Player* p = player.Get();
    HitAction* record = hitAction.Get();
    if (!p || !record) return;
    PlayerShootController* hub = shoot_;
    const float range = Range();
    const glm::vec3 forward = p->GetTransform().Forward();

    struct Ray {
        engine::RaycastHit hit;
        bool found;
        glm::vec3 direction;
    };
    record->hitShotGun.clear();
    std::vector<Ray> rays;
    rays.reserve(static_cast<size_t>(oneShotQuantity > 1 ? oneShotQuantity : 1));

    // The centre ray is kept even when it strikes nothing, so rays.front() below exists and index
    // 0 is the aim. Of 8 rays with 2 pellets into nothing, 6 remain, numbered 0 to 5.
    Ray centre{engine::RaycastHit(), false, forward};
    centre.found = FindCandidate(forward, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), range, centre.hit, false);
    if (const engine::GameObject* go = centre.hit.GetGameObject(); go && go->CompareTag("Target")) Group(centre.hit);
    rays.push_back(centre);

    for (int32_t i = 1; i < oneShotQuantity; ++i) {
        // The drawn angle scales a random point in the unit sphere, so no Euler component exceeds
        // bulletSpreadAngle. Swapping the two draws would change the pattern a fixed seed gives.
        const float angle = random.Range(0.0f, bulletSpreadAngle);
        const glm::quat turn = engine::Transform::EulerToQuat(random.InsideUnitSphere() * angle);
        const glm::vec3 direction = glm::normalize(turn * forward);
        Ray pellet{engine::RaycastHit(), false, direction};
        pellet.found = FindCandidate(direction, turn, range, pellet.hit, false);
        const engine::GameObject* go = pellet.hit.GetGameObject();
        // A pellet into nothing is neither shown nor numbered.
        if (!go) continue;
        if (go->CompareTag("Target")) Group(pellet.hit);
        rays.push_back(pellet);
    }

    const Ray& first = rays.front();
    EmitShot("Buckshot", first.found ? &first.hit : nullptr, hitChecker, static_cast<int>(rays.size()), {});
    // This waits until every ray is grouped, so the first handler call already finds the whole
    // volley in hitShotGun. The one record is refilled for each ray.
    for (size_t k = 0; k < rays.size(); ++k) {
        record->hit = rays[k].hit;
        record->direction = rays[k].direction;
        record->index = PlayerBulletController::IndexText(static_cast<int>(k));
        if (!rays[k].found) {
            ShootSky(record);
            continue;
        }
        const engine::GameObject* go = rays[k].hit.GetGameObject();
        if (!go) continue;
        if (go->CompareTag("Target")) {
            if (hub && hub->ModeShotGunAction) hub->ModeShotGunAction(record);
        } else if (go->CompareTag("Building")) {
            ShootBuilding(record);
        }
    }

    Mission_X* mission = Mission_X::Instance();
    if (!mission) return;
    if (hitChecker) {
        hitChecker = false;
        mission->missionResultData.hit += 1;
    } else {
        mission->missionResultData.miss += 1;
    }
}

void BuckshotActionManager::ShootBuilding(HitAction* hit) {
    if (bullets_)
        bullets_->ThrowBullet_Building(hit->hit, hit->direction, hit->index);
}

void BuckshotActionManager::ShootSky(HitAction* hit) {
    if (bullets_)
        bullets_->ThrowBullet_Sky(hit->direction, hit->index);
}
