#pragma once
// The rig's reload state as the rest of the rig reads it: the reload time, the flag, the reload button
// and the gun type's reload sound.
#include <functional>

#include "engine/object/Component.h"
#include "engine/time/Sequence.h"

namespace engine {
template <class T>
class FieldSet;
}

class Player;
class PlayerBulletController;
class PlayerRotationGun;
class PlayerShootController;
class PlayerZoomControoller;

class PlayerReloadController : public engine::Component {
  public:
    static void Describe(engine::FieldSet<PlayerReloadController>& f);

    float reloadTime = 0.0f;
    bool reloading = false;
    engine::Ref<engine::GameObject> Button_Reload;
    std::function<void()> ReloadSoundAction;

    // The reload button shows exactly while the magazine is partly used.
    void CheckRealodView();
    void SetReloadSound();
    // Lowers the scope, plays the reload and, after the reload time less the recoil time, refills the
    // magazine and restores the zoom. A decided mission ignores both steps.
    void Reload();
    // Reloads when the magazine is empty.
    void CheckReload();

    void OnDisable() override;

  private:
    engine::SequenceGroup sequence_;

    // Siblings on the rig's own object, wired by Player::Awake; null only when the rig template lacks one.
    friend class Player;
    Player* hub_ = nullptr;
    PlayerBulletController* bullets_ = nullptr;
    PlayerShootController* shoot_ = nullptr;
    PlayerRotationGun* rotationGun_ = nullptr;
    PlayerZoomControoller* zoom_ = nullptr;
};
