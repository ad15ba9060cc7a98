/*
 * Wires a click on the tab's button to the ranking popup and swaps the two state objects when the
 * tab loses its selection. The listener is added in Awake, so clicks before that do nothing.
 */
#include "range/Button_ShootingRange.h"

#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Button.h"

Button_ShootingRange::~Button_ShootingRange() = default;

void Button_ShootingRange::Describe(engine::FieldSet<Button_ShootingRange>& f) {
    f.Field("chapterNum", &Button_ShootingRange::chapterNum)
        .Field("buttonYes", &Button_ShootingRange::buttonYes)
        .Field("buttonNo", &Button_ShootingRange::buttonNo);
}

void Button_ShootingRange::Awake() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { Click_Button(); });
}

void Button_ShootingRange::Click_Button() {
    MainCore* core = MainCore::Instance();
    // With no core or no popup manager the click is dropped silently.
    if (core && core->uiPopUpManager) core->uiPopUpManager->Show("UI_GlobalRanking");
}

void Button_ShootingRange::SelectOff() {
    if (buttonNo) buttonNo->SetActive(true);
    if (buttonYes) buttonYes->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(Button_ShootingRange)
