/*
 * Draws one weapon stat as a current bar, an upgrade bar and a text with its unit. Both bars go
 * through Fill and so share maxStatus as their scale, which makes their lengths comparable. Set
 * maxStatus before calling SetNormal or SetUpgrade, since neither bar is redrawn when it changes.
 */
#include "armory/UI_ArmoryMenu_2_Status_Bar.h"

#include <algorithm>
#include <cstdio>

#include "engine/data/Format.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(UI_ArmoryMenu_2_Status_Bar)

void UI_ArmoryMenu_2_Status_Bar::Describe(engine::FieldSet<UI_ArmoryMenu_2_Status_Bar>& f) {
    f.Field("status_Back", &UI_ArmoryMenu_2_Status_Bar::status_Back, engine::kOptional)
        .Field("status_Upgrade", &UI_ArmoryMenu_2_Status_Bar::status_Upgrade, engine::kOptional)
        .Field("status_Normal", &UI_ArmoryMenu_2_Status_Bar::status_Normal, engine::kOptional)
        .Field("lvUp", &UI_ArmoryMenu_2_Status_Bar::lvUp, engine::kOptional)
        .Field("lvUpText", &UI_ArmoryMenu_2_Status_Bar::lvUpText, engine::kOptional)
        .Field("normalText", &UI_ArmoryMenu_2_Status_Bar::normalText, engine::kOptional)
        .Field("unitText", &UI_ArmoryMenu_2_Status_Bar::unitText)
        .Field("maxStatus", &UI_ArmoryMenu_2_Status_Bar::maxStatus)
        .Field("normalBar", &UI_ArmoryMenu_2_Status_Bar::normalBar, engine::kOptional)
        .Field("upgradeBar", &UI_ArmoryMenu_2_Status_Bar::upgradeBar, engine::kOptional)
        .Field("valueText", &UI_ArmoryMenu_2_Status_Bar::valueText, engine::kOptional);
}

namespace {
engine::RectTransform* RectOf(const engine::Ref<engine::Image>& image) {
    return image ? engine::RectTransform::Of(image->GetGameObject()) : nullptr;
}
}  // namespace

// The upgrade mark starts hidden and appears only when SetLvUp or SetStabilityLvUp gets a value to
// show.
void UI_ArmoryMenu_2_Status_Bar::Awake() {
    if (engine::GameObject* mark = lvUp.Get()) mark->SetActive(false);
}

// With maxStatus 80, a value of 20 gives 0.25 and 120 gives 1. Negative values give 0, and a
// maximum of 0 or less gives 0 instead of a division by zero.
float UI_ArmoryMenu_2_Status_Bar::Fill(float value) const {
    if (maxStatus <= 0.0f) return 0.0f;
    return std::clamp(std::min(value, maxStatus) / maxStatus, 0.0f, 1.0f);
}

// 2.5 prints as "2.50" and becomes "2.5"; 100 prints as "100.00" and becomes "100", as the point
// stops the zero stripping. -0.001 ends as "-0" and is returned as "0".
std::string UI_ArmoryMenu_2_Status_Bar::ValueText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// Percent stats are stored as fractions: 0.5 gives "50.0%". Seconds keep one decimal, and other
// units follow the trimmed number.
std::string UI_ArmoryMenu_2_Status_Bar::UnitValueText(float value) const {
    if (unitText == "%") return engine::Format("{0:0.0}%", value * 100.0f);
    if (unitText == "s") return engine::Format("{0:0.0}s", value);
    return ValueText(value) + unitText;
}

void UI_ArmoryMenu_2_Status_Bar::SetNormal(float n) {
    normalStatus = n;
    const engine::RectTransform* back = RectOf(status_Back);
    // The width is a share of the background's current width, so a later resize of the background
    // needs a new call.
    if (engine::RectTransform* bar = RectOf(status_Normal); bar && back)
        bar->sizeDelta.x = Fill(n) * back->RectSize().x;
    // Sets the slider without raising its change event.
    if (engine::Slider* s = normalBar.Get()) s->SetValueWithoutNotify(Fill(n));
    const std::string text = UnitValueText(n);
    if (engine::Text* t = normalText.Get()) t->SetText(text);
    if (engine::Text* t = valueText.Get()) t->SetText(text);
}

void UI_ArmoryMenu_2_Status_Bar::SetUpgrade(float n) {
    const engine::RectTransform* back = RectOf(status_Back);
    if (engine::RectTransform* bar = RectOf(status_Upgrade); bar && back)
        bar->sizeDelta.x = Fill(n) * back->RectSize().x;
    if (engine::Slider* s = upgradeBar.Get()) s->SetValueWithoutNotify(Fill(n));
}

// A negative change is shown too; only exactly 0 hides the mark.
void UI_ArmoryMenu_2_Status_Bar::SetLvUp(float n) {
    if (engine::GameObject* mark = lvUp.Get()) mark->SetActive(n != 0.0f);
    if (n == 0.0f) return;
    if (engine::Text* t = lvUpText.Get()) t->SetText(ValueText(n));
}

// Unlike SetLvUp, a negative change hides the mark, and the value is formatted as a percentage.
void UI_ArmoryMenu_2_Status_Bar::SetStabilityLvUp(float n) {
    if (engine::GameObject* mark = lvUp.Get()) mark->SetActive(n > 0.0f);
    if (n <= 0.0f) return;
    if (engine::Text* t = lvUpText.Get()) t->SetText(engine::Format("{0:P2}.", n));
}
