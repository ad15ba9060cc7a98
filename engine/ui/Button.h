#pragma once
// Controls a player touches: a button raises its click; a slider holds a value within its range.
// Tests and the runner's script press them the way a touch would.
#include <string>

#include "engine/ui/UIEvent.h"
#include "engine/object/Component.h"

namespace engine {

template <class T>
class FieldSet;

class Selectable : public Component {
public:
    ~Selectable() override;
    static void Describe(FieldSet<Selectable>& f);

    bool interactable = true;

    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    // Interactable, enabled, active in the hierarchy and not vetoed by a raycast filter on it or above it:
    // what a touch on it needs.
    bool AcceptsTouch() const;
};

class Button : public Selectable {
public:
    ~Button() override;
    static void Describe(FieldSet<Button>& f);

    UIEvent<> onClick;

    // A touch on the button: raises onClick when it accepts touches; false (nothing raised) otherwise.
    bool Click();
    // The button's caption: the plain text of the first visible text on it or below it ("" for none).
    std::string Label() const;
};

class Slider : public Selectable {
public:
    ~Slider() override;
    static void Describe(FieldSet<Slider>& f);

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    float Value() const { return value_; }
    // Clamped to the range (rounded for whole numbers); raises onValueChanged when the value changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // A drag by a player: refused (false) when the slider does not accept touches.
    bool Drag(float value);
    float NormalizedValue() const;


private:
    float Clamp(float value) const;
    float value_ = 0.0f;
};

}  // namespace engine
