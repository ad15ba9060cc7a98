#include "player/NormalActionManager.h"

#include "actors/PersonManager.h"
#include "core/GameUtils.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/time/Timers.h"
#include "mission/Mission_X.h"
#include "player/HitAction.h"
#include "player/Player.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerHolders.h"
#include "player/PlayerReloadController.h"
#include "player/PlayerShootController.h"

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
    CheckShootRayCast();

    shootDelayTimer_.Dispose();
    engine::Ref<NormalActionManager> self(this);
    shootDelayTimer_ = engine::Timers::After(shootDelay, [self] {
        if (!self) return;
        self->shootDelayTimer_ = engine::Disposable();
        self->shootDelayTrigger = false;
    });

    Mission_X* mission = Mission_X::Instance();
    if (mission && mission->personManager && !p->haveSilencer &&
        mission->missionType != GameDefine::MissionType::PrisonEscape &&
        mission->missionType != GameDefine::MissionType::MultiKill)
        mission->personManager->StartAllRunAway();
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
    engine::EventLog::Emit("shot", {{"hit", onTarget}, {"object", struck ? struck->Name() : ""}},
                           struck ? std::string(onTarget ? "Shot hits " : "Shot strikes ") + struck->Name()
                                  : "Shot goes into the sky");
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

void NormalActionManager::OnDestroy() { shootDelayTimer_.Dispose(); }
