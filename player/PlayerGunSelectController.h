#pragma once
// Turns the equipped weapon into the rig's first-person weapon: gun-type features, the model under the
// gun anchor, the equipped parts fetched and mounted, the scope view placed, then the rig's assets reported.
#include <string>
#include <vector>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}
class Player;
class PlayerBulletController;
class PlayerDecalController;
class PlayerShootController;
class PlayerZoomControoller;
namespace Sniper {
class Gun;
}

class PlayerGunSelectController : public engine::Component {
  public:
    static void Describe(engine::FieldSet<PlayerGunSelectController>& f);

    engine::Ref<Player> player;
    engine::Ref<engine::Transform> gunPos;
    engine::Ref<Sniper::Gun> gun;
    bool builtInScope = false;
    std::vector<std::string> SetGunParts_LoadKeys;

    void SetGunFeature();
    void SetGun(engine::Transform* model);
    void SetLeftShoulder();
    void SetGunParts();
    void SetGunPartsLoadComplete();

  private:
    void PlaceScopeView();

    // Siblings on the rig's own object, wired by Player::Awake; null only when the rig template lacks one.
    friend class Player;
    Player* hub_ = nullptr;
    PlayerShootController* shoot_ = nullptr;
    PlayerBulletController* bullets_ = nullptr;
    PlayerDecalController* decals_ = nullptr;
    PlayerZoomControoller* zoom_ = nullptr;
};
