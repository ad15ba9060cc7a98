/*
 * Collects the rig's controllers from its own object and hands them to everything that works with
 * them: each other in Awake, the HUD in WireHud and a shot strategy in WireStrategy. It also
 * carries the start of play. OnPlayerAssetLoadComplete has the stats applied, and the
 * OnGameReadyComplete event, heard while the rig is enabled, refreshes the reload view, sets the
 * ready flag and starts the mission. Wiring copies pointer values, so the controllers must be
 * found before any of it runs.
 */
#include "player/Player.h"

#include "core/GameUtils.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "mission/ControlUI.h"
#include "mission/ControlUI_ModeUI.h"
#include "mission/ControlUI_Tutorial.h"
#include "player/Button_Reload.h"
#include "player/Button_Shoot.h"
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
#include "player/Scope.h"
#include "player/ShotStrategy.h"
#include "player/ZoomUI.h"

ENGINE_REGISTER_COMPONENT(Player)

void Player::Describe(engine::FieldSet<Player>& f) {
    // The controllers are left out of the described fields because Awake looks them up.
    f.Field("PlayerArm", &Player::PlayerArm)
        .Field("PlayerArm_Anim", &Player::PlayerArm_Anim)
        .Field("l_Shoulder", &Player::l_Shoulder)
        .Field("PlayerAim", &Player::PlayerAim);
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
    // Must follow every lookup above, since it copies the pointers as they are now. A controller
    // that was not found is skipped, and its siblings receive null, so they have to test a pointer
    // before using it.
    WireControllers();
}

// The one place where the rig's controllers learn their siblings. All of them sit on this object and
// live as long as the rig, so they hold raw pointers. This runs in the hub's Awake, the first of the
// rig template's components to wake, before any controller can use a sibling.
void Player::WireControllers() {
    // The gun rotation, camera, decal and gun range controllers receive no siblings in this
    // method; they are only handed to others. A controller that needs a new sibling gets its
    // pointer set here, in its own block.
    if (PlayerRotationController* c = playerRotationController) {
        c->shoot_ = playerShootController;
        c->zoom_ = playerZoomControoller;
    }
    if (PlayerZoomControoller* c = playerZoomControoller) c->gunSelect_ = playerGunSelectController;
    if (PlayerMoveController* c = playerMoveController) c->zoom_ = playerZoomControoller;
    if (PlayerShootController* c = playerShootController) {
        c->zoom_ = playerZoomControoller;
        c->cameras_ = playerCameraController;
    }
    if (PlayerBulletController* c = playerBulletController) {
        c->shoot_ = playerShootController;
        c->decals_ = playerDecalController;
        c->cameras_ = playerCameraController;
        c->zoom_ = playerZoomControoller;
    }
    if (PlayerReloadController* c = playerReloadController) {
        c->hub_ = this;
        c->bullets_ = playerBulletController;
        c->shoot_ = playerShootController;
        c->rotationGun_ = playerRotationGun;
        c->zoom_ = playerZoomControoller;
    }
    if (PlayerGunSelectController* c = playerGunSelectController) {
        c->hub_ = this;
        c->shoot_ = playerShootController;
        c->bullets_ = playerBulletController;
        c->decals_ = playerDecalController;
        c->zoom_ = playerZoomControoller;
    }
    if (PlayerPowerSetting* c = playerPowerSetting) {
        c->hub_ = this;
        c->shoot_ = playerShootController;
        c->range_ = playerGunRangeController;
        c->look_ = playerRotationController;
        c->zoom_ = playerZoomControoller;
        c->bullets_ = playerBulletController;
        c->reload_ = playerReloadController;
        c->cameras_ = playerCameraController;
    }
    // This component has no member in the hub, so it is looked up here and wired with the rest.
    if (auto* c = GetComponent<GamePlayTouchDragCheck>()) {
        c->player = this;
        c->look_ = playerRotationController;
        c->rotationGun_ = playerRotationGun;
    }
}

// Copies the hub's current pointers, so it must run after Awake. It sets neither the strategy's
// player nor its hitAction, and the single-ray and piercing strategies drop the shot when either
// is missing, so both must be set elsewhere.
void Player::WireStrategy(ShotStrategy& s) const {
    s.shoot_ = playerShootController;
    s.bullets_ = playerBulletController;
    s.reload_ = playerReloadController;
    s.look_ = playerRotationController;
    s.zoom_ = playerZoomControoller;
    s.cameras_ = playerCameraController;
    s.range_ = playerGunRangeController;
    s.gunSelect_ = playerGunSelectController;
}

// The HUD lives in the mission scene, apart from the rig: its parts hold weak references and check them.
void Player::WireHud(const PlayerHud& hud) {
    // The tutorial and mode panels are reached through ControlUI, so without it neither is wired.
    // A null entry in the struct leaves that part's references as they were.
    if (ControlUI* c = hud.controlUI) {
        if (ControlUI_Tutorial* t = c->controlUI_Tutorial.Get()) {
            t->look_ = playerRotationController;
            t->zoom_ = playerZoomControoller;
        }
        if (ControlUI_ModeUI* m = c->controlUI_ModeUI.Get()) m->look_ = playerRotationController;
    }
    if (ZoomUI* c = hud.zoomUI) {
        c->player = this;
        c->zoom_ = playerZoomControoller;
        c->reload_ = playerReloadController;
    }
    if (Button_Shoot* c = hud.shootButton) {
        c->_player = this;
        c->shoot_ = playerShootController;
        c->bullets_ = playerBulletController;
        c->zoom_ = playerZoomControoller;
    }
    if (Button_Reload* c = hud.reloadButton) {
        c->player = this;
        c->reload_ = playerReloadController;
    }
    // The scope is the only HUD part that also receives the gun range controller.
    if (ScopeAim* c = hud.scopeAim) {
        c->player = this;
        c->shoot_ = playerShootController;
        c->zoom_ = playerZoomControoller;
        c->range_ = playerGunRangeController;
    }
}

void Player::OnEnable() { Init(); }

// Each run adds another listener. OnEnable calls it once per enable; a further call while the rig
// is enabled would make OnGameReadyComplete_Player run twice for one event.
void Player::Init() {
    GameUtils::Log("Player Init");
    // Enabled again after a disable, the rig subscribes again: the old subscription went with the disable.
    Disposables().Add(OnGameReadyComplete.AddListener([self = engine::Ref<Player>(this)] {
        if (self) self->OnGameReadyComplete_Player();
    }));
}

// Applies the stats but does not mark the rig ready: the flag waits for OnGameReadyComplete.
// Without a power setting, it only logs.
void Player::OnPlayerAssetLoadComplete() {
    GameUtils::Log("OnPlayerAssetLoadComplete()");
    if (playerPowerSetting) playerPowerSetting->SetPowers();
}

// Runs each time the event is raised, so a repeat refreshes the reload view and calls
// StartAfterReady again, while the flag simply stays true.
void Player::OnGameReadyComplete_Player() {
    GameUtils::Log("OnGameReadyComplete()");
    if (playerReloadController) playerReloadController->CheckRealodView();
    // Set before StartAfterReady, so that whatever the call runs already finds the rig marked
    // ready.
    isGameReadyComplete = true;
    PlayerMission::StartAfterReady(this);
}
