#pragma once
// The HUD's zoom slider: the knob's height on its track gives the zoom count (0 at the bottom to the
// weapon's maximum at the top, never below 1), shown as a readout such as "7x"; and the knob the finger
// drags.
#include <glm/vec2.hpp>

#include "engine/object/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class RectTransform;
class Text;
template <class T>
class FieldSet;
}  // namespace engine
class Player;
class PlayerReloadController;
class PlayerZoomControoller;

class ZoomUI : public engine::Component {
  public:
    static void Describe(engine::FieldSet<ZoomUI>& f);

    float CurrentZoom = 1.0f;
    int MaxZoom = 1;
    engine::Ref<Player> player;
    engine::Ref<engine::Text> ZoomLineText;
    engine::Ref<engine::RectTransform> Button_Slider;
    engine::Ref<engine::RectTransform> GuidePos_Down;
    engine::Ref<engine::RectTransform> GuidePos_Up;
    float posY = 0.0f;

    void Init();
    void CheckZoom();
    void MoveSlider(glm::vec2 pos);
    void MoveSlider_Down();
    void OnDistroy() {}

  private:
    friend class Player;  // Player::WireHud sets `player` and these
    engine::Ref<PlayerZoomControoller> zoom_;
    engine::Ref<PlayerReloadController> reload_;
};

class Button_Slider : public engine::Component, public engine::DragHandler {
  public:
    static void Describe(engine::FieldSet<Button_Slider>& f);

    engine::Ref<ZoomUI> zoomUI;
    engine::Ref<engine::RectTransform> parentRectTransform;
    engine::Ref<engine::RectTransform> mRectTransform;
    glm::vec2 pointerOffset{0.0f};

    void OnDrag(const engine::PointerEventData& data) override;
};
