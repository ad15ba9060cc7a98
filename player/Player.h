#pragma once
// The player rig's hub: its twelve controllers, the ready flag and the event raised when the rig is armed.
// The controllers do not reach each other through the hub: each holds the siblings it uses, wired once
// in Player::Awake (WireControllers). The HUD's parts hold the controllers they drive or read, wired by
// WireHud when the rig's loader binds the rig to its mission; a shot strategy, by WireStrategy when the
// shot is armed; the kill rule takes its own in its Init. Other code outside the rig reaches the
// controllers through these members.
#include "engine/object/Component.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class Animator;
template <class T>
class FieldSet;
}  // namespace engine

class PlayerRotationController;
class PlayerRotationGun;
class PlayerZoomControoller;
class PlayerShootController;
class PlayerBulletController;
class PlayerCameraController;
class PlayerDecalController;
class PlayerReloadController;
class PlayerGunSelectController;
class PlayerPowerSetting;
class PlayerGunRangeController;
class PlayerMoveController;
class LimbSolver;
class ShotStrategy;
class ControlUI;
class ZoomUI;
class Button_Shoot;
class Button_Reload;
class ScopeAim;

// The HUD parts that drive or read the rig; any may be missing (a stage or a check without it).
struct PlayerHud {
    ControlUI* controlUI = nullptr;  // for its tutorial and mode panel
    ZoomUI* zoomUI = nullptr;
    Button_Shoot* shootButton = nullptr;
    Button_Reload* reloadButton = nullptr;
    ScopeAim* scopeAim = nullptr;
};

class Player : public engine::Component {
  public:
    static void Describe(engine::FieldSet<Player>& f);

    // Set once the weapon and its parts are mounted, the stats applied and the shot armed; never cleared.
    bool isGameReadyComplete = false;
    bool haveSilencer = false;
    engine::Ref<engine::Transform> PlayerArm;
    engine::Ref<engine::Animator> PlayerArm_Anim;
    engine::Ref<LimbSolver> l_Shoulder;
    engine::Ref<engine::Transform> PlayerAim;

    PlayerRotationController* playerRotationController = nullptr;
    PlayerRotationGun* playerRotationGun = nullptr;
    PlayerZoomControoller* playerZoomControoller = nullptr;
    PlayerShootController* playerShootController = nullptr;
    PlayerBulletController* playerBulletController = nullptr;
    PlayerCameraController* playerCameraController = nullptr;
    PlayerDecalController* playerDecalController = nullptr;
    PlayerReloadController* playerReloadController = nullptr;
    PlayerGunSelectController* playerGunSelectController = nullptr;
    PlayerPowerSetting* playerPowerSetting = nullptr;
    PlayerGunRangeController* playerGunRangeController = nullptr;
    PlayerMoveController* playerMoveController = nullptr;

    // Raised each time the stats are applied and the shot armed.
    engine::UIEvent<> OnGameReadyComplete;

    // Finds the controllers above and wires each one's siblings (WireControllers).
    void Awake() override;
    void OnEnable() override;

    void Init();
    void OnPlayerAssetLoadComplete();
    void OnGameReadyComplete_Player();

    // The one place where the HUD learns the rig: each part gets the controllers it uses (weak
    // references, as the HUD and the rig go separately). Player_Loader calls it once the rig is bound.
    void WireHud(const PlayerHud& hud);

    // A shot strategy, added to this object when the shot is armed, learns its siblings here.
    void WireStrategy(ShotStrategy& strategy) const;

  private:
    void WireControllers();
};
