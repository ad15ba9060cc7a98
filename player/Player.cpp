#include "player/Player.h"

#include "core/GameUtils.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "player/GamePlayTouchDragCheck.h"
#include "player/LimbSolver.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerDecalController.h"
#include "player/PlayerGunSelectController.h"
#include "player/PlayerHolders.h"
#include "player/PlayerMission.h"
#include "player/PlayerMoveController.h"
#include "player/PlayerPowerSetting.h"
#include "player/PlayerReloadController.h"
#include "player/PlayerRotationController.h"
#include "player/PlayerRotationGun.h"
#include "player/PlayerShootController.h"
#include "player/PlayerZoomControoller.h"

ENGINE_REGISTER_COMPONENT(Player)
ENGINE_REGISTER_COMPONENT(LimbSolver)
ENGINE_REGISTER_COMPONENT(PlayerCameraController)
ENGINE_REGISTER_COMPONENT(PlayerGunRangeController)

void Player::Describe(engine::FieldSet<Player>& f) {
    f.Field("PlayerArm", &Player::PlayerArm)
        .Field("PlayerArm_Anim", &Player::PlayerArm_Anim)
        .Field("l_Shoulder", &Player::l_Shoulder)
        .Field("PlayerAim", &Player::PlayerAim);
}

void LimbSolver::Describe(engine::FieldSet<LimbSolver>& f) { f.Field("target", &LimbSolver::target); }

void PlayerCameraController::Describe(engine::FieldSet<PlayerCameraController>& f) {
    f.Field("MainCamera", &PlayerCameraController::MainCamera)
        .Field("FPSCamera", &PlayerCameraController::FPSCamera)
        .Field("ActionCamera", &PlayerCameraController::ActionCamera);
}

void PlayerGunRangeController::Describe(engine::FieldSet<PlayerGunRangeController>& f) {
    f.Field("player", &PlayerGunRangeController::player);
}

void Player::Awake() {
    playerRotationController = GetComponent<PlayerRotationController>();
    playerRotationGun = GetComponent<PlayerRotationGun>();
    playerZoomControoller = GetComponent<PlayerZoomControoller>();
    playerShootController = GetComponent<PlayerShootController>();
    playerBulletController = GetComponent<PlayerBulletController>();
    playerCameraController = GetComponent<PlayerCameraController>();
    playerDecalController = GetComponent<PlayerDecalController>();
    playerReloadController = GetComponent<PlayerReloadController>();
    playerGunSelectController = GetComponent<PlayerGunSelectController>();
    playerPowerSetting = GetComponent<PlayerPowerSetting>();
    playerGunRangeController = GetComponent<PlayerGunRangeController>();
    playerMoveController = GetComponent<PlayerMoveController>();
}

void Player::OnEnable() { Init(); }

void Player::Init() {
    GameUtils::Log("Player Init");
    // Enabled again after a disable, the rig subscribes again: the old subscription went with the disable.
    Disposables().Add(OnGameReadyComplete.AddListener([self = engine::Ref<Player>(this)] {
        if (self) self->OnGameReadyComplete_Player();
    }));
}

void Player::OnPlayerAssetLoadComplete() {
    GameUtils::Log("OnPlayerAssetLoadComplete()");
    if (playerPowerSetting) playerPowerSetting->SetPowers();
}

void Player::OnGameReadyComplete_Player() {
    GameUtils::Log("OnGameReadyComplete()");
    if (playerReloadController) playerReloadController->CheckRealodView();
    isGameReadyComplete = true;
    PlayerMission::StartAfterReady(this);
}
