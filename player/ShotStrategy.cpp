/*
 * Takes one trigger press from the refusal check to the crowd alarm and holds the aiming, recoil
 * and reporting helpers that a ray test can call. Init has to run first, because Fire and the
 * recoil read the values it copies from the hub. Fire spends the bullet, runs the caller's ray
 * test before or after the recoil, and starts the timer that allows the next shot. FindCandidate
 * and RangeStep settle what was struck, and EmitShot reports it.
 */
#include "player/ShotStrategy.h"

#include <cmath>

#include "actors/Actor.h"
#include "actors/PersonManager.h"
#include "core/GameUtils.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/pool/Pool.h"
#include "engine/time/Timers.h"
#include "mission/Mission_X.h"
#include "player/EffectLayers.h"
#include "player/Gun.h"
#include "player/HitAction.h"
#include "player/NormalAim.h"
#include "player/Player.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerGunSelectController.h"
#include "player/PlayerHolders.h"
#include "player/PlayerReloadController.h"
#include "player/PlayerRotationController.h"
#include "player/PlayerShootController.h"
#include "player/PlayerZoomControoller.h"
#include "range/ShootingMark.h"
#include "range/ShootingRangeModeManager.h"

// The values are copied once, so a later change on the hub stays unseen here until Init runs
// again. Without a hub the header's defaults stay, such as a delay of 1.0, but the player and the
// HitAction are already set by then.
void ShotStrategy::Init() {
    Mission_X* mission = Mission_X::Instance();
    player = mission && mission->player ? mission->player.Get() : GetComponent<Player>();
    hitAction = GetGameObject()->AddComponent<HitAction>();
    const PlayerShootController* hub = shoot_;
    if (!hub) return;
    weaponType = hub->weaponType;
    currentGunDamage = hub->currentGunDamage;
    shootDelay = hub->shootDelay;
    ShakeScopeAim_Time = hub->ShakeScopeAim_Time;
    ShakeScopeAim_Strength = hub->ShakeScopeAim_Strength;
}

namespace {
engine::GameObject* MainCameraObject(const PlayerCameraController* cameras, const PlayerZoomControoller* zoom) {
    if (cameras && cameras->MainCamera) return cameras->MainCamera.Get();
    return zoom && zoom->MainCamera ? zoom->MainCamera->GetGameObject() : nullptr;
}
}  // namespace

void ShotStrategy::Fire(const std::function<void()>& rayTest, bool rayTestFirst) {
    Player* p = player.Get();
    if (!p) return;
    PlayerReloadController* reload = reload_;
    if (shootDelayTrigger || (reload && reload->reloading)) return;
    if (PlayerShootController* hub = shoot_) hub->PlayFireSound();
    shootDelayTrigger = true;
    if (PlayerBulletController* bullets = bullets_) {
        bullets->CurrentBulletCount -= 1;
        bullets->SetUIView();
    }
    if (reload) reload->CheckRealodView();
    // With rayTestFirst the ray is cast before ShakeScopeAim puts the camera back to zero and
    // starts a new kick; otherwise it is cast after.
    if (rayTestFirst) rayTest();
    ShakeScopeAim();
    if (!rayTestFirst) rayTest();

    // An older timer still running would clear the flag in the middle of this shot's delay, so it
    // is dropped first.
    shootDelayTimer_.Dispose();
    engine::Ref<ShotStrategy> self(this);
    shootDelayTimer_ = engine::Timers::After(shootDelay, [self] {
        // The timer can fire after the strategy is gone. The flag is still set during this
        // callback, so CheckReload finishes before a new press can pass.
        if (!self) return;
        // The empty magazine is noticed only now, once the shot has had its time.
        if (PlayerReloadController* r = self->reload_) r->CheckReload();
        self->shootDelayTimer_ = engine::Disposable();
        self->shootDelayTrigger = false;
    });

    EjectShell();
    AlarmCrowd();
}

// Each call refills the one member list, so a caller that needs two results must copy the first.
const std::vector<engine::RaycastHit>& ShotStrategy::HubHits(const glm::quat& rotation, float range) const {
    const PlayerShootController* hub = shoot_;
    if (hub && hub->RaycastAll) hub->RaycastAll(rotation, range, hubHits_);
    else hubHits_.clear();
    return hubHits_;
}

float ShotStrategy::Range() const {
    return range_ ? range_->currentGunRange : 1000.0f;
}

void ShotStrategy::CountMiss() const {
    if (Mission_X* mission = Mission_X::Instance()) mission->missionResultData.miss += 1;
}

bool ShotStrategy::FindCandidate(const glm::vec3& direction, const glm::quat& rotation, float range,
                                 engine::RaycastHit& candidate, bool log) const {
    const Player* p = player.Get();
    if (!p) return false;
    const PlayerShootController* hub = shoot_;
    candidate = engine::RaycastHit();
    bool found = engine::Physics::Raycast(p->GetTransform().Position(), direction, candidate, range);
    if (!hub || !hub->RaycastAll) return found;
    bool chosen = false;
    for (const engine::RaycastHit& h : HubHits(rotation, range)) {
        const engine::GameObject* go = h.GetGameObject();
        if (!go || go->Name() == "ThreatArea") continue;
        // The first accepted hub hit replaces the probe even when it is farther; after that only a
        // strictly nearer one does. With a probe at 40 and hub hits at 60, 50 and 50, the
        // candidate goes to 60 and then to the first 50.
        if (chosen && !(h.distance < candidate.distance)) continue;
        candidate = h;
        chosen = found = true;
        if (log) GameUtils::Log("PlayerShootController / RaycastAll () / " + go->Name());
    }
    return found;
}

// The fraction is dropped after the head factor is applied: a gun damage of 25 with a factor of
// 1.5 gives 37.5 and returns 37.
float ShotStrategy::RangeDamage(int32_t gunDamage, bool head, float headShotDamage) {
    const float damage = static_cast<float>(gunDamage) * (head ? headShotDamage : 1.0f);
    return std::trunc(damage);
}

bool ShotStrategy::RangeStep(const glm::vec3& direction, float range, engine::RaycastHit& candidate) const {
    Mission_X* mission = Mission_X::Instance();
    const Player* p = player.Get();
    if (!mission || mission->missionType != GameDefine::MissionType::ShootingRange || !p) return false;
    candidate = engine::RaycastHit();
    engine::RaycastHit hit;
    const bool met = engine::Physics::Raycast(p->GetTransform().Position(), direction, hit, range);
    if (met) candidate = hit;
    const engine::GameObject* struck = met ? hit.GetGameObject() : nullptr;
    ShootingMark* mark = nullptr;
    // The mark may sit on a parent of the object that was met, so the search climbs until it finds
    // one or runs out of parents. A miss starts with null and skips the loop.
    for (const engine::Transform* t = struck ? &struck->GetTransform() : nullptr; t && !mark; t = t->Parent())
        mark = t->GetGameObject()->GetComponent<ShootingMark>();
    ShootingRangeModeManager* match = mission->ShootingRangeModeManager.Get();
    // True also without a match: the candidate has been replaced by then, though no hit or miss is
    // reported.
    if (!match) return true;
    if (mark) {
        // The name tested is that of the object met, not of the parent that may hold the mark.
        const bool head = struck->Name() == "Head";
        const PlayerShootController* hub = shoot_;
        match->HitShootingMark(mark, RangeDamage(currentGunDamage, head, hub ? hub->headShotDamage : 1.0f), head,
                               direction);
    } else {
        match->Shoot(direction);
    }
    return true;
}

void ShotStrategy::EmitShot(const char* strategy, const engine::RaycastHit* hit, bool onTarget, int rays,
                            const std::vector<std::string>& pierced, const std::vector<std::string>& piercedNouns) {
    if (!engine::EventLog::Heard()) return;
    const engine::GameObject* struck = hit ? hit->GetGameObject() : nullptr;
    // A zone is named for its part of the body; the line names the person it belongs to.
    const Actor* owner = struck ? struck->GetComponentInParent<Actor>() : nullptr;
    const std::string actorName = owner ? owner->GetGameObject()->Name() : "";
    std::string line = "Shot goes into the sky";
    std::string verbose = line;
    if (struck) {
        // Both lines start alike. For an object with no Actor on it or above it they part: a hit
        // on target with an object named Crate reads "Shot hits a mark" in one and "Shot hits
        // Crate" in the other.
        line = verbose = std::string(onTarget ? "Shot hits " : "Shot strikes ");
        if (owner) {
            line += owner->PlayerNoun() + (owner->GetGameObject() != struck ? " (" + struck->Name() + ")" : "");
            verbose = line;
        } else {
            line += onTarget ? "a mark" : "the scenery";
            verbose += struck->Name();
        }
    }
    const std::string tail = rays > 1 ? " (" + std::to_string(rays) + " rays)" : "";
    line += tail;
    verbose += tail;
    if (pierced.size() > 1) {
        line += ", piercing";
        verbose += ", piercing";
        for (size_t i = 0; i < pierced.size(); ++i) {
            // The nouns may be fewer than the names: with three names and one noun, the last two
            // read as "something".
            line += (i ? ", " : " ") + (i < piercedNouns.size() ? piercedNouns[i] : std::string("something"));
            verbose += " " + pierced[i];
        }
    }
    engine::EventLog::Emit("shot",
                           {{"hit", onTarget},
                            {"object", struck ? struck->Name() : ""},
                            {"actor", actorName},
                            {"strategy", strategy},
                            {"rays", rays},
                            {"pierced", pierced}},
                           line, verbose);
}

// One shake turns the look; the other moves the scope overlay when zoomed, or the camera when not.
// The old pair is stopped first, or two shots would move the same objects at once.
void ShotStrategy::ShakeScopeAim() {
    DisableShakeTweener();
    if (!player) return;

    // The view kick: the look is turned by every step of a 2D shake, so a shake that runs to its end
    // turns the view back where it was.
    kickOffset_ = glm::vec2(0.0f);
    engine::Ref<ShotStrategy> self(this);
    shakeTweener1 = engine::Tweens::Shake(
                        [] { return glm::vec3(0.0f); },
                        [self](glm::vec3 x) {
                            ShotStrategy* m = self.Get();
                            if (!m) return;
                            // The tween reports an offset from zero, while the look takes changes,
                            // so only the difference since the last step is passed. Going from 0
                            // to 3 and then to 1 turns the look by -3 and then by +2, which leaves
                            // it at -1.
                            const glm::vec2 now(x);
                            if (PlayerRotationController* look = m->look_)
                                look->AddRotationDelta(m->kickOffset_ - now);
                            m->kickOffset_ = now;
                        },
                        ShakeScopeAim_Time, glm::vec3(ShakeScopeAim_Strength, ShakeScopeAim_Strength, 0.0f), 10,
                        90.0f, true)
                        .SetLink(this);

    PlayerZoomControoller* zoom = zoom_;
    engine::GameObject* overlay = zoom ? zoom->ScopeAim.Get() : nullptr;
    engine::GameObject* camera = MainCameraObject(cameras_, zoom_);
    // A shake stopped halfway leaves its object displaced, so both objects start again from zero.
    if (overlay) overlay->GetTransform().SetPosition(glm::vec3(0.0f));
    if (camera) camera->GetTransform().SetLocalPosition(glm::vec3(0.0f));

    // Zoomed in, neither the camera nor the crosshair is shaken, even when there is no overlay to
    // shake.
    if (zoom && zoom->zoomCount != 1.0f) {
        if (!overlay) return;
        engine::Ref<engine::GameObject> o(overlay);
        shakeTweener2 = engine::Tweens::ShakePosition(overlay->GetTransform(), ShakeScopeAim_Time,
                                                      ShakeScopeAim_Strength, 10, 90.0f, false, true)
                            .OnComplete([o] {
                                if (o) o->GetTransform().SetPosition(glm::vec3(0.0f));
                            });
        return;
    }
    if (camera) {
        engine::Ref<engine::GameObject> c(camera);
        // The camera gets a hundredth of the strength: the default of 30 becomes 0.3 here, while
        // the overlay takes the full 30.
        shakeTweener2 = engine::Tweens::ShakePosition(camera->GetTransform(), ShakeScopeAim_Time,
                                                      ShakeScopeAim_Strength / 100.0f, 10, 90.0f, false, true)
                            .OnComplete([c] {
                                if (c) c->GetTransform().SetLocalPosition(glm::vec3(0.0f));
                            });
    }
    NormalAim* crosshair = zoom && zoom->NormalAim ? zoom->NormalAim->GetComponent<NormalAim>() : nullptr;
    if (crosshair) crosshair->AddShakeStrength(ShakeScopeAim_Strength);
}

void ShotStrategy::DisableShakeTweener() {
    if (shakeTweener1.IsPlaying()) shakeTweener1.Kill(false);
    if (shakeTweener2.IsPlaying()) shakeTweener2.Kill(false);
    shakeTweener1 = engine::Tween();
    shakeTweener2 = engine::Tween();
}

void ShotStrategy::EjectShell() {
    const PlayerBulletController* bullets = bullets_;
    if (!bullets || bullets->ShellEffect.empty()) return;
    const PlayerGunSelectController* mount = gunSelect_;
    const Sniper::Gun* gun = mount ? mount->gun.Get() : nullptr;
    const engine::Transform* magazine = gun ? gun->MagazinePos_1.Get() : nullptr;
    engine::SpawnPool* pool = engine::PoolManager::Get("GamePoolManager");
    if (!magazine || !pool) return;
    engine::GameObject* shell = pool->Spawn(bullets->ShellEffect);
    if (!shell) return;
    shell->GetTransform().SetPosition(magazine->Position());
    GameUtils::SetLayerRecursively(shell, ProjectLayer("DynamicObjects"));
    pool->Despawn(shell, 1.0);
}

void ShotStrategy::AlarmCrowd() {
    const Player* p = player.Get();
    Mission_X* mission = Mission_X::Instance();
    Orvane::PersonManager* crowd = mission ? mission->personManager.Get() : nullptr;
    // A crowd can only come from a mission, so the mission is not null once the crowd test has
    // passed. The alarm does not depend on what the shot struck.
    if (!p || !crowd || p->haveSilencer || mission->missionType == GameDefine::MissionType::PrisonEscape ||
        mission->missionType == GameDefine::MissionType::MultiKill)
        return;
    crowd->StartAllRunAway();
    crowd->StartTargetOnHitEvent();
}

void ShotStrategy::OnDestroy() {
    // The timer and the tweens call back into this object, so they are stopped along with it.
    shootDelayTimer_.Dispose();
    DisableShakeTweener();
}
