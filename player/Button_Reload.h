#pragma once
// The HUD's reload button: a tap reloads the rig's weapon.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}
class Player;

class Button_Reload : public engine::Component {
  public:
    static void Describe(engine::FieldSet<Button_Reload>& f);
    // Taken from the mission's rig when unset.
    engine::Ref<Player> player;

    void Awake() override;
    void ClickButton();
};
