// The rig's smaller controllers: magazine, reload state, impact particles and path travel.
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/sound/GameSoundManager.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "player/Button_Shoot.h"
#include "player/Player.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerDecalController.h"
#include "player/PlayerMoveController.h"
#include "player/PlayerReloadController.h"
#include "player/PlayerShootController.h"

ENGINE_REGISTER_COMPONENT(PlayerBulletController)
ENGINE_REGISTER_COMPONENT(PlayerReloadController)
ENGINE_REGISTER_COMPONENT(PlayerDecalController)
ENGINE_REGISTER_COMPONENT(PlayerMoveController)

void PlayerBulletController::Describe(engine::FieldSet<PlayerBulletController>& f) {
    f.Field("bulletCameraPos_Start", &PlayerBulletController::bulletCameraPos_Start)
        .Field("bulletCameraPos_Moving", &PlayerBulletController::bulletCameraPos_Moving)
        .Field("bulletCameraPos_Ending", &PlayerBulletController::bulletCameraPos_Ending);
}

void PlayerBulletController::SetUIView() {
    if (button_Shoot) button_Shoot->SetBulletView(CurrentBulletCount, MaxBulletCount);
}

void PlayerBulletController::SpawnBullet() {
    const Player* hub = GetComponent<Player>();
    const PlayerShootController* shoot = hub ? hub->playerShootController : nullptr;
    spawnedPellets = shoot && shoot->oneShotQuantity > 0 ? shoot->oneShotQuantity : 1;
    GameUtils::Log("PlayerBulletController / SpawnBullet() / " + std::to_string(spawnedPellets));
}

void PlayerReloadController::Describe(engine::FieldSet<PlayerReloadController>&) {}

void PlayerReloadController::CheckRealodView() {
    const Player* hub = GetComponent<Player>();
    const PlayerBulletController* bullets = hub ? hub->playerBulletController : nullptr;
    if (!bullets || !Button_Reload) return;
    const int cur = bullets->CurrentBulletCount, max = bullets->MaxBulletCount;
    Button_Reload->SetActive(cur > 0 && cur < max);
}

void PlayerReloadController::SetReloadSound() {
    const Player* hub = GetComponent<Player>();
    const PlayerShootController* shoot = hub ? hub->playerShootController : nullptr;
    using Play = void (GameSoundManager::*)();
    Play chosen = nullptr;
    switch (shoot ? shoot->weaponType : GameDefine::GunType::None) {
        case GameDefine::GunType::SniperRifle:
            chosen = &GameSoundManager::Play_ES_InGame_Reload_SniperRifle;
            break;
        case GameDefine::GunType::AssaultRifle:
            chosen = &GameSoundManager::Play_ES_InGame_Reload_AssaultRifle;
            break;
        case GameDefine::GunType::ShotGun:
            chosen = &GameSoundManager::Play_ES_InGame_Reload_Shotgun;
            break;
        case GameDefine::GunType::Pistol:
            chosen = &GameSoundManager::Play_ES_InGame_Reload_Pistol;
            break;
        default:
            return;
    }
    ReloadSoundAction = [chosen] {
        MainCore* c = MainCore::Instance();
        if (c && c->gameSoundManager) (c->gameSoundManager->*chosen)();
    };
}

void PlayerDecalController::Describe(engine::FieldSet<PlayerDecalController>& f) {
    f.Field("sniperRifleHitParticle", &PlayerDecalController::sniperRifleHitParticle)
        .Field("assaultRifleHitParticle", &PlayerDecalController::assaultRifleHitParticle)
        .Field("shotGunHitParticle", &PlayerDecalController::shotGunHitParticle)
        .Field("pistolHitParticle", &PlayerDecalController::pistolHitParticle);
}

void PlayerMoveController::Describe(engine::FieldSet<PlayerMoveController>&) {}

void PlayerMoveController::Init() {
    initialised = true;
    GameUtils::Log("PlayerMoveController / Init() / " + GameDefine::ToString(playerMoveType));
}

void PlayerBulletController::ThrowBullet_Building(const engine::RaycastHit&) {
    GameUtils::Log("PlayerBulletController / ThrowBullet_Building()");
}

void PlayerBulletController::ThrowBullet_Sky() { GameUtils::Log("PlayerBulletController / ThrowBullet_Sky()"); }

void PlayerBulletController::ThrowBullet_Citizen(const engine::RaycastHit&) {
    GameUtils::Log("PlayerBulletController / ThrowBullet_Citizen()");
}

void PlayerBulletController::ThrowBullet_LastShot_Target(const engine::RaycastHit&) {
    GameUtils::Log("PlayerBulletController / ThrowBullet_LastShot_Target()");
    // The ride runs on real time; the world stays stopped until it ends.
    rideTimer_.Dispose();
    rideTimer_ = engine::Timers::After(
        throwBulletTime, [] { engine::Time::SetTimeScale(1.0f); }, engine::TimeKind::Unscaled);
}

void PlayerBulletController::OnDestroy() { rideTimer_.Dispose(); }
