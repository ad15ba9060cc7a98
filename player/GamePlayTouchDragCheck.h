#pragma once
// Follows one finger on the mission screen and hands its movement of every frame to the rig's look and
// arm lag.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}
class Player;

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
    bool ignoredOverUiBefore_ = false;
};
