/*
 * Turns a drag on the zoom slider into a zoom value. The screen point becomes a point in the
 * parent rectangle, MoveSlider clamps the knob between the two guides, and CheckZoom reads the
 * knob back, updates the label and passes the zoom on. CheckZoom must therefore follow MoveSlider,
 * or it would read the old height.
 */
#include "player/ZoomUI.h"

#include <cmath>

#include "engine/object/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRaycast.h"
#include "player/PlayerReloadController.h"
#include "player/PlayerZoomControoller.h"

ENGINE_REGISTER_COMPONENT(ZoomUI)
ENGINE_REGISTER_COMPONENT(Button_Slider)

void ZoomUI::Describe(engine::FieldSet<ZoomUI>& f) {
    f.Field("MaxZoom", &ZoomUI::MaxZoom)
        .Field("ZoomLineText", &ZoomUI::ZoomLineText)
        .Field("Button_Slider", &ZoomUI::Button_Slider)
        .Field("GuidePos_Down", &ZoomUI::GuidePos_Down)
        .Field("GuidePos_Up", &ZoomUI::GuidePos_Up);
}

void Button_Slider::Describe(engine::FieldSet<Button_Slider>& f) {
    f.Field("zoomUI", &Button_Slider::zoomUI)
        .Field("parentRectTransform", &Button_Slider::parentRectTransform)
        .Field("mRectTransform", &Button_Slider::mRectTransform);
}

namespace {
float HeightOf(const engine::Ref<engine::RectTransform>& r) { return r ? r->anchoredPosition.y : 0.0f; }
}  // namespace

void ZoomUI::Init() {
    MoveSlider_Down();
    CheckZoom();
}

void ZoomUI::CheckZoom() {
    const float down = HeightOf(GuidePos_Down);
    // With guides at -100 and 100 and a MaxZoom of 8, one step is 25 high, so a knob at 0 gives a
    // zoom of 4.
    const float span = HeightOf(GuidePos_Up) - down;
    const float knob = HeightOf(Button_Slider);
    // A track without height or a weapon without magnification reads as no zoom.
    CurrentZoom = (span > 0.0f && MaxZoom > 0) ? (knob - down) / (span / static_cast<float>(MaxZoom)) : 1.0f;
    // The bottom of the track gives 0, which is raised to 1; the negated test also catches NaN.
    if (!(CurrentZoom >= 1.0f)) CurrentZoom = 1.0f;
    if (ZoomLineText) ZoomLineText->SetText(std::to_string(static_cast<int>(std::floor(CurrentZoom))) + "x");

    PlayerZoomControoller* zoom = zoom_.Get();
    if (!zoom) return;
    // During a reload the label still follows the knob, but the zoom controller is left alone.
    if (reload_ && reload_->reloading) return;
    zoom->SetZoom(CurrentZoom);
}

void ZoomUI::MoveSlider(glm::vec2 pos) {
    // NaN would pass both clamps below, so a height that is not finite falls to the lower guide.
    posY = std::isfinite(pos.y) ? pos.y : HeightOf(GuidePos_Down);
    const float top = HeightOf(GuidePos_Up);
    const float bottom = HeightOf(GuidePos_Down);
    if (posY > top) posY = top;
    if (posY < bottom) posY = bottom;
    if (Button_Slider) Button_Slider->anchoredPosition.y = posY;
}

void ZoomUI::MoveSlider_Down() { MoveSlider(glm::vec2(0.0f, HeightOf(GuidePos_Down))); }

void Button_Slider::OnDrag(const engine::PointerEventData& data) {
    if (!zoomUI || !parentRectTransform) return;
    glm::vec2 local;
    if (!engine::UIRaycast::ScreenPointToLocalPointInRectangle(parentRectTransform.Get(), data.position,
                                                               data.pressEventCamera, local))
        return;
    pointerOffset = local;
    zoomUI->MoveSlider(pointerOffset);
    zoomUI->CheckZoom();
}
