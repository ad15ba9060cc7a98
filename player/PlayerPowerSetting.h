#pragma once
// Applies the equipped weapon's effective stats to the rig, arms the shot and raises the rig's ready event.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}
class DataWeapon;
class Player;
class PlayerBulletController;
class PlayerCameraController;
class PlayerGunRangeController;
class PlayerReloadController;
class PlayerRotationController;
class PlayerShootController;
class PlayerZoomControoller;

class PlayerPowerSetting : public engine::Component {
  public:
    static void Describe(engine::FieldSet<PlayerPowerSetting>& f);
    engine::Ref<Player> player;

    void SetPowers();
    // The match's capped record replaces the mission's effective one, then SetPowers.
    void SetPowersForce(const DataWeapon& weapon);

  private:
    // Siblings on the rig's own object, wired by Player::Awake; null only when the rig template lacks one.
    friend class Player;
    Player* hub_ = nullptr;
    PlayerShootController* shoot_ = nullptr;
    PlayerGunRangeController* range_ = nullptr;
    PlayerRotationController* look_ = nullptr;
    PlayerZoomControoller* zoom_ = nullptr;
    PlayerBulletController* bullets_ = nullptr;
    PlayerReloadController* reload_ = nullptr;
    PlayerCameraController* cameras_ = nullptr;
};
