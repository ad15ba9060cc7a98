#pragma once
// The HUD's reload button: a tap reloads the rig's weapon.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}
class Player;
class PlayerReloadController;

class Button_Reload : public engine::Component {
  public:
    static void Describe(engine::FieldSet<Button_Reload>& f);
    // The rig; set with the reload below by Player::WireHud.
    engine::Ref<Player> player;

    void Awake() override;
    void ClickButton();

  private:
    friend class Player;
    engine::Ref<PlayerReloadController> reload_;
};
