#include "player/NormalActionManager.h"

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

ENGINE_REGISTER_COMPONENT(NormalActionManager)

void NormalActionManager::Describe(engine::FieldSet<NormalActionManager>&) {}

void NormalActionManager::Init() {
    Mission_X* mission = Mission_X::Instance();
    player = mission && mission->player ? mission->player.Get() : GetComponent<Player>();
    hitAction = GetGameObject()->AddComponent<HitAction>();
    const PlayerShootController* hub = player ? player->playerShootController : nullptr;
    if (!hub) return;
    weaponType = hub->weaponType;
    currentGunDamage = hub->currentGunDamage;
    shootDelay = hub->shootDelay;
    ShakeScopeAim_Time = hub->ShakeScopeAim_Time;
    ShakeScopeAim_Strength = hub->ShakeScopeAim_Strength;
}

namespace {
engine::GameObject* MainCameraObject(const Player* p) {
    if (p->playerCameraController && p->playerCameraController->MainCamera)
        return p->playerCameraController->MainCamera.Get();
    const PlayerZoomControoller* zoom = p->playerZoomControoller;
    return zoom && zoom->MainCamera ? zoom->MainCamera->GetGameObject() : nullptr;
}
}  // namespace

void NormalActionManager::Shoot() {
    Player* p = player.Get();
    if (!p) return;
    PlayerReloadController* reload = p->playerReloadController;
    if (shootDelayTrigger || (reload && reload->reloading)) return;
    PlayerShootController* hub = p->playerShootController;
    if (hub) hub->PlayFireSound();
    shootDelayTrigger = true;
    if (PlayerBulletController* bullets = p->playerBulletController) {
        bullets->CurrentBulletCount -= 1;
        bullets->SetUIView();
    }
    if (reload) reload->CheckRealodView();
    ShakeScopeAim();
    CheckShootRayCast();

    shootDelayTimer_.Dispose();
    engine::Ref<NormalActionManager> self(this);
    shootDelayTimer_ = engine::Timers::After(shootDelay, [self] {
        if (!self) return;
        // The empty magazine is noticed only now, once the shot has had its time.
        Player* rig = self->player.Get();
        if (rig && rig->playerReloadController) rig->playerReloadController->CheckReload();
        self->shootDelayTimer_ = engine::Disposable();
        self->shootDelayTrigger = false;
    });

    EjectShell();
    AlarmCrowd();
}

void NormalActionManager::ShakeScopeAim() {
    DisableShakeTweener();
    Player* p = player.Get();
    if (!p) return;

    // The view kick: the look is turned by every step of a 2D shake, so a shake that runs to its end
    // turns the view back where it was.
    kickOffset_ = glm::vec2(0.0f);
    engine::Ref<NormalActionManager> self(this);
    shakeTweener1 = engine::Tweens::Shake(
                        [] { return glm::vec3(0.0f); },
                        [self](glm::vec3 x) {
                            NormalActionManager* m = self.Get();
                            if (!m) return;
                            const glm::vec2 now(x);
                            Player* rig = m->player.Get();
                            if (rig && rig->playerRotationController)
                                rig->playerRotationController->AddRotationDelta(m->kickOffset_ - now);
                            m->kickOffset_ = now;
                        },
                        ShakeScopeAim_Time, glm::vec3(ShakeScopeAim_Strength, ShakeScopeAim_Strength, 0.0f), 10,
                        90.0f, true)
                        .SetLink(this);

    PlayerZoomControoller* zoom = p->playerZoomControoller;
    engine::GameObject* overlay = zoom ? zoom->ScopeAim.Get() : nullptr;
    engine::GameObject* camera = MainCameraObject(p);
    if (overlay) overlay->GetTransform().SetPosition(glm::vec3(0.0f));
    if (camera) camera->GetTransform().SetLocalPosition(glm::vec3(0.0f));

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
        shakeTweener2 = engine::Tweens::ShakePosition(camera->GetTransform(), ShakeScopeAim_Time,
                                                      ShakeScopeAim_Strength / 100.0f, 10, 90.0f, false, true)
                            .OnComplete([c] {
                                if (c) c->GetTransform().SetLocalPosition(glm::vec3(0.0f));
                            });
    }
    NormalAim* crosshair = zoom && zoom->NormalAim ? zoom->NormalAim->GetComponent<NormalAim>() : nullptr;
    if (crosshair) crosshair->AddShakeStrength(ShakeScopeAim_Strength);
}

void NormalActionManager::DisableShakeTweener() {
    if (shakeTweener1.IsPlaying()) shakeTweener1.Kill(false);
    if (shakeTweener2.IsPlaying()) shakeTweener2.Kill(false);
    shakeTweener1 = engine::Tween();
    shakeTweener2 = engine::Tween();
}

void NormalActionManager::EjectShell() {
    const Player* p = player.Get();
    const PlayerBulletController* bullets = p ? p->playerBulletController : nullptr;
    if (!bullets || bullets->ShellEffect.empty()) return;
    const PlayerGunSelectController* mount = p->playerGunSelectController;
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

void NormalActionManager::AlarmCrowd() {
    const Player* p = player.Get();
    Mission_X* mission = Mission_X::Instance();
    Orvane::PersonManager* crowd = mission ? mission->personManager.Get() : nullptr;
    if (!p || !crowd || p->haveSilencer || mission->missionType == GameDefine::MissionType::PrisonEscape ||
        mission->missionType == GameDefine::MissionType::MultiKill)
        return;
    crowd->StartAllRunAway();
    crowd->StartTargetOnHitEvent();
}

void NormalActionManager::CheckShootRayCast() {
    Player* p = player.Get();
    HitAction* record = hitAction.Get();
    if (!p || !record) return;
    PlayerShootController* hub = p->playerShootController;
    engine::Transform& rig = p->GetTransform();
    const float range = p->playerGunRangeController ? p->playerGunRangeController->currentGunRange : 1000.0f;

    engine::RaycastHit candidate;
    bool found = engine::Physics::Raycast(rig.Position(), rig.Forward(), candidate, range);
    bool chosen = false;
    if (hub && hub->RaycastAll) {
        for (const engine::RaycastHit& h : hub->RaycastAll(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), range)) {
            const engine::GameObject* go = h.GetGameObject();
            if (!go || go->Name() == "ThreatArea") continue;
            if (chosen && !(h.distance < candidate.distance)) continue;
            candidate = h;
            chosen = found = true;
            GameUtils::Log("PlayerShootController / RaycastAll () / " + go->Name());
        }
    }
    record->hit = candidate;

    Mission_X* mission = Mission_X::Instance();
    auto countMiss = [mission] {
        if (mission) mission->missionResultData.miss += 1;
    };
    const engine::GameObject* struck = found ? candidate.GetGameObject() : nullptr;
    const bool onTarget = struck && struck->CompareTag("Target");
    // A zone is named for its part of the body; the line names the person it belongs to.
    const Actor* owner = struck ? struck->GetComponentInParent<Actor>() : nullptr;
    const std::string actorName = owner ? owner->GetGameObject()->Name() : "";
    std::string line = "Shot goes into the sky";
    if (struck) {
        line = std::string(onTarget ? "Shot hits " : "Shot strikes ");
        line += owner && owner->GetGameObject() != struck ? actorName + " (" + struck->Name() + ")" : struck->Name();
    }
    engine::EventLog::Emit("shot", {{"hit", onTarget}, {"object", struck ? struck->Name() : ""}, {"actor", actorName}},
                           line);
    if (!found) {
        ShootSky(record);
        countMiss();
        return;
    }
    if (!struck) return;
    GameUtils::Log("PlayerShootController / CheckShootRayCast () / " + struck->Name());
    if (struck->CompareTag("Target")) {
        if (hub && hub->ModeAction) hub->ModeAction(record);
    } else if (struck->CompareTag("Building")) {
        ShootBuilding(record);
        countMiss();
    }
}

void NormalActionManager::ShootBuilding(HitAction* hit) {
    GameUtils::Log("PlayerShootController / CheckShootRayCast () / Building");
    if (player && player->playerBulletController) player->playerBulletController->ThrowBullet_Building(hit->hit);
}

void NormalActionManager::ShootSky(HitAction*) {
    GameUtils::Log("PlayerShootController / CheckShootRayCast () / Sky");
    if (player && player->playerBulletController) player->playerBulletController->ThrowBullet_Sky();
}

void NormalActionManager::OnDestroy() {
    shootDelayTimer_.Dispose();
    DisableShakeTweener();
}
