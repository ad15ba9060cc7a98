#pragma once
// One stat bar of the armory, the upgrade screen and the play hub: the current value's bar with its text
// by unit over a back whose width is the scale, the upgraded value's bar behind it, and a level-up mark.
// Templates draw the bars as image widths (status_*) or as sliders (normalBar, upgradeBar); both follow.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
template <class T>
class FieldSet;
class Image;
class Slider;
class Text;
}  // namespace engine

class UI_ArmoryMenu_2_Status_Bar : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_ArmoryMenu_2_Status_Bar>& f);

    engine::Ref<engine::Image> status_Back;
    engine::Ref<engine::Image> status_Upgrade;
    engine::Ref<engine::Image> status_Normal;
    engine::Ref<engine::GameObject> lvUp;
    engine::Ref<engine::Text> lvUpText;
    engine::Ref<engine::Text> normalText;
    std::string unitText;
    float maxStatus = 1.0f;
    float normalStatus = 0.0f;
    engine::Ref<engine::Slider> normalBar;
    engine::Ref<engine::Slider> upgradeBar;
    engine::Ref<engine::Text> valueText;

    void Awake() override;
    void SetMax(float n) { maxStatus = n; }
    void SetNormal(float n);
    void SetUpgrade(float n);
    // A gain preview: shown with the value unless it is 0.
    void SetLvUp(float n);
    // A stability gain preview as a percentage with two decimals; shown only above 0.
    void SetStabilityLvUp(float n);
    // The bar length for a value: min(value, max) over max; 0 on a scale of 0 or less.
    float Fill(float value) const;
    // "120", "1.5", "0.25": the value without trailing zeros.
    static std::string ValueText(float value);
    // The value as the bar's unit shows it: "%" -> "12.5%" of value x 100, "s" -> "2.4s", else value + unit.
    std::string UnitValueText(float value) const;
};
