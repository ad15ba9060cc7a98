#pragma once
// Follows one finger on the mission screen and hands its movement of every frame to the rig's look and
// arm lag.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}
class Player;
class PlayerRotationController;
class PlayerRotationGun;

class GamePlayTouchDragCheck : public engine::Component {
  public:
    static void Describe(engine::FieldSet<GamePlayTouchDragCheck>& f);

    // -1: no finger followed.
    int fingerIndex = -1;
    engine::Ref<Player> player;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    // Siblings on the rig's own object, wired with `player` by Player::Awake; null only when the rig
    // template lacks one.
    friend class Player;
    PlayerRotationController* look_ = nullptr;
    PlayerRotationGun* rotationGun_ = nullptr;
    bool ignoredOverUiBefore_ = false;
};
