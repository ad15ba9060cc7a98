#pragma once
// One stat bar of the armory and the play hub: the current value's bar with its text over a scale, and
// the upgraded value's bar behind it.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
template <class T>
class FieldSet;
class Slider;
class Text;
}  // namespace engine

class UI_ArmoryMenu_2_Status_Bar : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_ArmoryMenu_2_Status_Bar>& f);

    engine::Ref<engine::Slider> normalBar;
    engine::Ref<engine::Slider> upgradeBar;
    engine::Ref<engine::Text> valueText;
    float max = 1.0f;

    void SetMax(float value) { max = value; }
    void SetNormal(float value);
    void SetUpgrade(float value);
    // The bar length for a value: min(value, max) over max; 0 on a scale of 0 or less.
    float Fill(float value) const;
    // "120", "1.5", "0.25": the value without trailing zeros.
    static std::string ValueText(float value);
};
