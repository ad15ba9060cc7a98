// The rig's reload state.
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/sound/GameSoundManager.h"
#include "engine/object/ComponentRegistry.h"
#include "player/Player.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerReloadController.h"
#include "player/PlayerShootController.h"

ENGINE_REGISTER_COMPONENT(PlayerReloadController)

void PlayerReloadController::Describe(engine::FieldSet<PlayerReloadController>&) {}

void PlayerReloadController::CheckRealodView() {
    const PlayerBulletController* bullets = bullets_;
    if (!bullets || !Button_Reload) return;
    const int cur = bullets->CurrentBulletCount, max = bullets->MaxBulletCount;
    // With a maximum of 5 the button shows for 1 to 4 rounds and hides at 0 and 5. The empty case
    // is left to CheckReload, which needs no button.
    Button_Reload->SetActive(cur > 0 && cur < max);
}

void PlayerReloadController::SetReloadSound() {
    const PlayerShootController* shoot = shoot_;
    using Play = void (GameSoundManager::*)();
    Play chosen = nullptr;
    // A missing shoot controller is treated as None and reaches the default branch, which returns
    // with the previous ReloadSoundAction still in place.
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
    // Only the chosen method is captured; the sound manager is looked up at each reload. The
    // choice is fixed here, so a change of weaponType takes effect after another call.
    ReloadSoundAction = [chosen] {
        MainCore* c = MainCore::Instance();
        if (c && c->gameSoundManager) (c->gameSoundManager->*chosen)();
    };
}
