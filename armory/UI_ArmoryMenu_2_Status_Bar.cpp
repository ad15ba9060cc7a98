#include "armory/UI_ArmoryMenu_2_Status_Bar.h"

#include <algorithm>
#include <cstdio>

#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(UI_ArmoryMenu_2_Status_Bar)

void UI_ArmoryMenu_2_Status_Bar::Describe(engine::FieldSet<UI_ArmoryMenu_2_Status_Bar>& f) {
    f.Field("normalBar", &UI_ArmoryMenu_2_Status_Bar::normalBar)
        .Field("upgradeBar", &UI_ArmoryMenu_2_Status_Bar::upgradeBar)
        .Field("valueText", &UI_ArmoryMenu_2_Status_Bar::valueText);
}

float UI_ArmoryMenu_2_Status_Bar::Fill(float value) const {
    if (max <= 0.0f) return 0.0f;
    return std::clamp(std::min(value, max) / max, 0.0f, 1.0f);
}

std::string UI_ArmoryMenu_2_Status_Bar::ValueText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

void UI_ArmoryMenu_2_Status_Bar::SetNormal(float value) {
    if (engine::Slider* s = normalBar.Get()) s->SetValueWithoutNotify(Fill(value));
    if (engine::Text* t = valueText.Get()) t->SetText(ValueText(value));
}

void UI_ArmoryMenu_2_Status_Bar::SetUpgrade(float value) {
    if (engine::Slider* s = upgradeBar.Get()) s->SetValueWithoutNotify(Fill(value));
}
