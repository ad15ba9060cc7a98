#pragma once
// The HUD's fire button: a tap fires once if the gun may fire now; it draws the magazine as bullet icons
// (up to 9) or as a number from 10 on.
#include <vector>

#include "engine/object/Component.h"
#include "engine/time/Disposable.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Text;
template <class T>
class FieldSet;
}  // namespace engine
class Player;
class PlayerBulletController;
class PlayerShootController;
class PlayerZoomControoller;

class Button_Shoot : public engine::Component,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler {
  public:
    static void Describe(engine::FieldSet<Button_Shoot>& f);

    std::vector<engine::Ref<engine::GameObject>> BulletIcon_Enable;
    std::vector<engine::Ref<engine::GameObject>> BulletIcon_Disable;
    engine::Ref<engine::GameObject> Display_LotsOfBullets;
    engine::Ref<engine::GameObject> Display_Normal;
    engine::Ref<engine::Text> Text_NumberOfBullets;
    static constexpr float offset = 15.0f;
    bool buttonPressed = false;

    Player* player();
    void Shoot();
    void SetBulletView(int current, int max);
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

  private:
    friend class Player;  // Player::WireHud sets the rig and the controllers below
    engine::Ref<Player> _player;
    engine::Ref<PlayerShootController> shoot_;
    engine::Ref<PlayerBulletController> bullets_;
    engine::Ref<PlayerZoomControoller> zoom_;
    // The held-button auto-fire, made once when the button starts; gone for good once it is disabled.
    engine::Disposable autoFire_;
    bool streamsMade_ = false;
};
