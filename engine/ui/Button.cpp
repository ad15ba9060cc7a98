/*
 * Player input enters through Click and Drag, which ask AcceptsTouch first and return false with
 * no effect when it refuses. Code that calls SetValue directly skips that gate. Both slider
 * setters pass through Clamp.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIView.h"

namespace engine {

bool Selectable::AcceptsTouch() const {
    return interactable && Enabled() && GetGameObject() && UIView::AcceptsTouch(GetGameObject());
}

bool Button::Click() {
    if (!AcceptsTouch()) return false;
    onClick.Invoke();
    return true;
}

std::string Button::Label() const {
    const GameObject* go = GetGameObject();
    if (!go) return "";
    for (const TextBase* t : go->GetComponentsInChildren<TextBase>())
        if (t->Enabled() && !t->text.empty()) return t->PlainText();
    return "";
}

// Accepts ends given in either order, and NaN becomes the lower end because clamping would let it
// through.
float Slider::Clamp(float value) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    if (std::isnan(value)) value = lo;
    value = std::clamp(value, lo, hi);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    const float v = Clamp(value);
    // Compared after clamping, so dragging on past an end raises no further events.
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) { value_ = Clamp(value); }

bool Slider::Drag(float value) {
    if (!AcceptsTouch()) return false;
    SetValue(value);
    return true;
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // With minValue 10 and maxValue 0, a value of 2.5 gives 0.75.
    return (value_ - minValue) / (maxValue - minValue);
}

}  // namespace engine
