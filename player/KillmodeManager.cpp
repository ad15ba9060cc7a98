/*
 * Carries a shot from its recorded hits to damage, bullet flight, score and effects. The
 * CheckHitObject forms sort struck actors into targets and bystanders and pass on to ShootTarget
 * or ShootCitizen, which deal damage, start the flight and queue a landing timer that plays the
 * stored hit effects. The CheckLastShot forms deal no damage and compare the kills a shot would
 * make with the actors still living, so they belong before the shooting. AfterTargetDamage reads
 * shoot_->LastShot to choose the flight. Init has to run first, as it fetches the controllers and
 * the gun damage.
 */
#include "player/KillmodeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "actors/Actor.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/sound/GameSoundManager.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "mission/ControlUI.h"
#include "mission/GamePlayDataManager.h"
#include "mission/MissionFlow_End.h"
#include "mission/Mission_X.h"
#include "player/HitAction.h"
#include "player/Player.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerDecalController.h"
#include "player/PlayerShootController.h"

ENGINE_REGISTER_COMPONENT(KillmodeManager)

namespace {

Mission_ResultData* Counts() {
    Mission_X* mission = Mission_X::Instance();
    return mission ? &mission->missionResultData : nullptr;
}

}  // namespace

void KillmodeManager::Describe(engine::FieldSet<KillmodeManager>&) {}

void KillmodeManager::Init() {
    // Without a mission or rig the controllers become null; later steps test for that and fall
    // back, for example to a head rate of 1 and a flight time of 5.
    Mission_X* mission = Mission_X::Instance();
    player = mission ? mission->player.Get() : nullptr;
    shoot_ = player ? player->playerShootController : nullptr;
    bullets_ = player ? player->playerBulletController : nullptr;
    decals_ = player ? player->playerDecalController : nullptr;
    const GamePlayDataManager* data = GetComponent<GamePlayDataManager>();
    if (data && data->sumWeaponData) {
        const char* text = data->sumWeaponData->normal_attack.c_str();
        char* end = nullptr;
        const double value = std::strtod(text, &end);
        // The fraction is cut off, so "12.9" gives 12; text that does not start with a number
        // keeps the former damage.
        if (end != text && std::isfinite(value)) currentGunDamage = static_cast<int32_t>(value);
    }
}

float KillmodeManager::FlightTime() const {
    return bullets_ ? bullets_->throwBulletTime : 5.0f;
}

void KillmodeManager::HitZone(ActorCollider* zone, const engine::RaycastHit& hit) {
    if (zone) zone->Hit(currentGunDamage, hit.point, hit.normal);
}

void KillmodeManager::CheckHitObject(HitAction* record) {
    if (!record) return;
    const Actor* actor = ActorOf(record->hit);
    if (!actor) return;
    Mission_ResultData* counts = Counts();
    if (AsTarget(*actor)) {
        ShootTarget(record->hit);
        if (counts) counts->hit += 1;
    } else if (GameDefine::IsBystander(actor->actorID)) {
        ShootCitizen(record->hit);
        if (counts) counts->miss += 1;
    }
}

void KillmodeManager::CheckHitObject_ShotGun(HitAction* record) {
    if (!record) return;
    const Actor* actor = ActorOf(record->hit);
    if (!actor) return;
    if (AsTarget(*actor)) {
        ShootTarget(record);
        // The volley counts itself once; a drum pellet under the group rule counts again.
        if (actor->actorID == GameDefine::ActorID::MapObject)
            if (Mission_ResultData* counts = Counts()) counts->hit += 1;
    } else if (GameDefine::IsBystander(actor->actorID)) {
        ShootCitizen(record->hit, record->direction, record->index);
    }
}

void KillmodeManager::CheckHitObject_Penetration(HitAction* record) {
    if (!record) return;
    if (!GroupRule()) GameUtils::Log("KillModeManager / CheckHitObject_Penetration()");
    HitPenetration& pierced = record->hitPenetration;
    Mission_ResultData* counts = Counts();
    bool target = false;
    // Every struck actor is counted by itself, so one bullet through two targets and a bystander
    // adds two hits and one miss.
    for (const engine::RaycastHit& h : pierced.hits_Target) {
        const Actor* actor = ActorOf(h);
        if (!actor) continue;
        if (AsTarget(*actor)) {
            target = true;
            if (counts) counts->hit += 1;
        } else if (GameDefine::IsBystander(actor->actorID)) {
            if (counts) counts->miss += 1;
        }
    }
    pierced.targetHit = target;
    // One target among the hits sends the whole record down the target path, where bystanders in
    // it are damaged too. A record without targets, even an empty one, takes the citizen path.
    if (target)
        ShootTarget(pierced);
    else
        ShootCitizen(pierced);
}

// Under the group rule a MapObject such as a drum counts too, so shooting it adds a hit and
// follows the target flight.
bool KillmodeManager::AsTarget(const Actor& actor) const {
    return actor.actorID == GameDefine::ActorID::Target ||
           (GroupRule() && actor.actorID == GameDefine::ActorID::MapObject);
}

// Shared tail of the target shots, run after the damage. Exactly one of the two flight callbacks
// is called, before this method returns; they hold what varies between shots, while the time
// scale, sound and landing are handled here.
void KillmodeManager::AfterTargetDamage(const std::function<void()>& finalFlight,
                                        const std::function<void()>& flight, bool pellet) {
    const bool last = shoot_ && shoot_->LastShot;
    const std::string flag = last ? "True" : "False";
    if (!GroupRule() && !pellet) GameUtils::Log("KillModeManager - LastShot : " + flag);
    if (GroupRule() && pellet && last) GameUtils::Log("KillGroupModeManager - LastShot : " + flag);
    if (last) {
        // Freezes everything on the scaled clock while the final bullet flies.
        engine::Time::SetTimeScale(0.0f);
        // Set ahead of the flight and of StartLanding, which reads it through FlightTime when the
        // timer is queued; a later change does not move a running timer.
        if (bullets_) bullets_->throwBulletTime = 5.0f;
        Mission_X* mission = Mission_X::Instance();
        if (mission && mission->controlUI) mission->controlUI->GetGameObject()->SetActive(false);
        finalFlight();
        MainCore* core = MainCore::Instance();
        if (core && core->gameSoundManager) {
            if (player && player->haveSilencer)
                core->gameSoundManager->Play_ES_InGame_LastTarget_Silencer();
            else
                core->gameSoundManager->Play_ES_InGame_LastTarget();
        }
    } else {
        flight();
    }
    if (pellet && !GroupRule()) GameUtils::Log("KillModeManager - LastShot : " + flag + ", " + std::to_string(FlightTime()));
    const std::string landedLine = pellet && GroupRule()
                                       ? "KillGroupModeManager - LastShot : " + flag + ", " + std::to_string(FlightTime())
                                       : std::string();
    StartLanding([landedLine] {
        if (!landedLine.empty()) GameUtils::Log(landedLine);
    });
}

void KillmodeManager::ShootTarget(const engine::RaycastHit& hit) {
    ActorCollider* zone = ZoneOf(hit);
    if (!zone) return;
    // A target takes its damage at once, while queued hit effects wait for the landing.
    HitZone(zone, hit);
    engine::Ref<PlayerBulletController> bullets = bullets_;
    AfterTargetDamage(
        [bullets, hit] {
            if (bullets) bullets->ThrowBullet_LastShot_Target(hit);
        },
        [bullets, hit] {
            if (bullets) bullets->ThrowBullet_Citizen(hit);
        });
}

void KillmodeManager::ShootTarget(HitAction* pellet) {
    if (!pellet) return;
    ActorCollider* zone = ZoneOf(pellet->hit);
    if (!zone) return;
    HitZone(zone, pellet->hit);
    engine::Ref<PlayerBulletController> bullets = bullets_;
    const engine::RaycastHit hit = pellet->hit;
    const glm::vec3 direction = pellet->direction;
    const std::string index = pellet->index;
    AfterTargetDamage(
        [bullets, hit, direction, index] {
            if (bullets)
                bullets->ThrowBullet_LastShot_Target(hit, direction, index);
        },
        [bullets, hit, direction, index] {
            if (bullets)
                bullets->ThrowBullet_Citizen(hit, direction, index, engine::Ease::Linear);
        },
        true);
}

void KillmodeManager::ShootTarget(HitPenetration& record) {
    if (!GroupRule()) GameUtils::Log("KillModeManager / ShootTarget()");
    for (const engine::RaycastHit& h : record.hits_Target) HitZone(ZoneOf(h), h);
    engine::Ref<PlayerBulletController> bullets = bullets_;
    const HitPenetration flown = record;
    AfterTargetDamage(
        [bullets, flown] {
            if (bullets) bullets->ThrowBullet_LastShot_Target(flown);
        },
        [bullets, flown] {
            if (bullets) bullets->ThrowBullet_Penetration(flown);
        });
}

void KillmodeManager::ShootCitizen(const engine::RaycastHit& hit) {
    ActorCollider* zone = ZoneOf(hit);
    if (!zone) return;
    engine::Ref<ActorCollider> target(zone);
    engine::Ref<KillmodeManager> self(this);
    // A bystander is hurt only when the bullet lands, in contrast to a target. Both references are
    // tested then, since either object may be gone by that time.
    StartLanding([self, target, hit] {
        if (self && target) self->HitZone(target.Get(), hit);
    });
    if (bullets_) bullets_->ThrowBullet_Citizen(hit);
}

void KillmodeManager::ShootCitizen(const engine::RaycastHit& hit, const glm::vec3& direction,
                                   const std::string& index) {
    ActorCollider* zone = ZoneOf(hit);
    if (!zone) return;
    // Within a volley the damage is immediate, unlike the single shot above; the landing below
    // therefore has nothing to do but play the effects.
    HitZone(zone, hit);
    PlayerBulletController* bullets = bullets_.Get();
    // Once a pellet of this volley has completed the mission, the rest fly with the final kill's easing.
    const engine::Ease ease = shoot_ && shoot_->LastShot && bullets ? bullets->throwBulletEaseType : engine::Ease::Linear;
    if (bullets) bullets->ThrowBullet_Citizen(hit, direction, index, ease);
    StartLanding([] {});
}

void KillmodeManager::ShootCitizen(HitPenetration& record) {
    engine::Ref<KillmodeManager> self(this);
    // Each zone gets its own landing with the same delay, so all the damage falls together as one
    // bullet flies.
    for (const engine::RaycastHit& h : record.hits_Target) {
        ActorCollider* zone = ZoneOf(h);
        if (!zone) continue;
        engine::Ref<ActorCollider> target(zone);
        StartLanding([self, target, h] {
            if (self && target) self->HitZone(target.Get(), h);
        });
    }
    if (bullets_) bullets_->ThrowBullet_Penetration(record);
}

void KillmodeManager::StartLanding(std::function<void()> landed) {
    engine::Ref<KillmodeManager> self(this);
    // The timer is unscaled so that it runs out even at time scale 0, and it is kept in landings_
    // so OnDestroy can cancel it.
    landings_.Add(engine::Timers::After(
        FlightTime(),
        [self, landed = std::move(landed)] {
            if (!self) return;
            landed();
            // Tested again because landed() can deal damage, and what follows from that may remove
            // this object.
            if (self) self->PlayHitEffects();
        },
        engine::TimeKind::Unscaled));
}

void KillmodeManager::PlayHitEffects() {
    PlayerDecalController* decals = decals_.Get();
    if (!decals) return;
    // An effect may queue further effects; those wait for the next landing.
    auto effects = std::move(decals->ActorHitEffect);
    // Moving from a standard container need not empty it, so it is cleared explicitly before the
    // effects run and possibly add to it.
    decals->ActorHitEffect.clear();
    for (auto& effect : effects)
        if (effect) effect();
}

std::vector<Actor*> KillmodeManager::Living() {
    std::vector<Actor*> living;
    // An actor missing from these lists cannot make a shot the last one under the single-target
    // rule, since its CheckLastShot forms look the actor up here.
    for (MissionFlow_End* end : engine::GameObject::FindObjectsOfType<MissionFlow_End>())
        for (const auto& ref : end->personList)
            if (Actor* a = ref.Get(); a && a->isLive) living.push_back(a);
    return living;
}

bool KillmodeManager::CheckTargetActor(const Actor* actor, const std::vector<Actor*>& list) {
    return actor && std::find(list.begin(), list.end(), actor) != list.end();
}

bool KillmodeManager::Lethal(int64_t damage, const Actor& actor) {
    // An actor without actorEnergy counts as having 0, so zero damage already kills it. Damage
    // equal to the energy is enough: 50 against 50 is lethal.
    const int32_t energy = actor.actorEnergy ? actor.actorEnergy->currentEnergy : 0;
    return damage >= energy;
}

bool KillmodeManager::Lethal(const engine::RaycastHit& hit, const Actor& actor) const {
    const ActorCollider* zone = ZoneOf(hit);
    const bool head = zone && zone->currentPersonColliderType == ActorCollider::PersonColliderType::Head;
    const float headRate = shoot_ ? shoot_->headShotDamage : 1.0f;
    // The product is cut to a whole number: 15 at a rate of 1.5 is 22.5 and counts as 22.
    return Lethal(head ? static_cast<int64_t>(static_cast<float>(currentGunDamage) * headRate) : currentGunDamage, actor);
}

int64_t KillmodeManager::VolleyDamage(const HitShotGun& entry) const {
    const float headRate = shoot_ ? shoot_->headShotDamage : 1.0f;
    int64_t sum = 0;
    for (const engine::RaycastHit& h : entry.hits_Raycast) {
        const ActorCollider* zone = ZoneOf(h);
        const bool head = zone && zone->currentPersonColliderType == ActorCollider::PersonColliderType::Head;
        // Each pellet is cut to a whole number before adding. With damage 15 and rate 1.5, two
        // head pellets and one body pellet give 22 + 22 + 15 = 59. The 64-bit sum leaves room for
        // many pellets.
        sum += head ? static_cast<int64_t>(static_cast<float>(currentGunDamage) * headRate) : currentGunDamage;
    }
    return sum;
}

void KillmodeManager::CountMultiKill(int killed) {
    Mission_ResultData* counts = Counts();
    if (!counts) return;
    if (killed >= 2) counts->doubleKillCount += 1;
    if (killed >= 4) counts->tripleKillCount += 1;
}

bool KillmodeManager::CheckLastShot(const engine::RaycastHit& hit) {
    GameUtils::Log("CheckLastShot / RaycastHit = " + (hit.GetGameObject() ? hit.GetGameObject()->Name() : std::string()));
    const std::vector<Actor*> living = Living();
    Actor* actor = ActorOf(hit);
    // One living person has to remain and it has to be the one struck; a lethal hit on an actor
    // outside the list does not count.
    return living.size() == 1 && actor && Lethal(hit, *actor) &&
           actor->currentActorActionType != GameDefine::ActorActionType::Dead && CheckTargetActor(actor, living);
}

bool KillmodeManager::CheckLastShot(HitPenetration& record) {
    GameUtils::Log("CheckLastShot / HitPenetration = " + std::to_string(record.hits_Target.size()));
    const std::vector<Actor*> living = Living();
    int killed = 0;
    for (const engine::RaycastHit& h : record.hits_Target) {
        Actor* actor = ActorOf(h);
        if (!actor || actor->currentActorActionType == GameDefine::ActorActionType::Dead) continue;
        if (actor->actorID == GameDefine::ActorID::Target && Lethal(h, *actor) && CheckTargetActor(actor, living))
            ++killed;
    }
    // Writes to the mission's result counters, so this check has to be made once per shot.
    CountMultiKill(killed);
    // Without the test for an empty list, zero kills of zero living would pass as a last shot.
    const bool last = !living.empty() && killed == static_cast<int>(living.size());
    GameUtils::Log("CheckLastShot / HitPenetration = " + std::to_string(record.hits_Target.size()) +
                   " / personCount = " + std::to_string(living.size()) + " / hitPersonCount = " +
                   std::to_string(killed) + " / isLastShoot = " + (last ? "True" : "False"));
    return last;
}

bool KillmodeManager::CheckLastShot(HitAction* record) {
    if (!record) return false;
    const std::vector<Actor*> living = Living();
    int killed = 0;
    for (const HitShotGun& entry : record->hitShotGun) {
        Actor* actor = entry.hit_Target.Get();
        if (!actor || actor->currentActorActionType == GameDefine::ActorActionType::Dead) continue;
        // Pellets are added up per actor first: three of 20 kill a target with energy 60, though
        // none would alone.
        if (actor->actorID == GameDefine::ActorID::Target && Lethal(VolleyDamage(entry), *actor) &&
            CheckTargetActor(actor, living))
            ++killed;
    }
    CountMultiKill(killed);
    return !living.empty() && killed == static_cast<int>(living.size());
}

// Cancels landings still pending, so no damage or effects arrive after the rule is gone.
void KillmodeManager::OnDestroy() { landings_.Dispose(); }
