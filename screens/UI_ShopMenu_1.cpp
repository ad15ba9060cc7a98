/*
 * Refreshes the shop's diamond button when the screen is shown and closes the screen from its
 * close button.
 */
#include "screens/UI_ShopMenu_1.h"

#include "core/ui/UIPopUpVisible.h"
#include "engine/object/ComponentRegistry.h"
#include "lobby/UI_Diamond_Button.h"
#include "net/TitlePanel.h"
#include "screens/ScreenHelpers.h"

ENGINE_REGISTER_COMPONENT(UI_ShopMenu_1)

void UI_ShopMenu_1::Describe(engine::FieldSet<UI_ShopMenu_1>& f) {
    f.Field("adDiamondButton", &UI_ShopMenu_1::adDiamondButton);
}

void UI_ShopMenu_1::Awake() {
    // Showing is reported through this sibling component; without it ShowCallback is not
    // subscribed here and the diamond button is not refreshed.
    if (auto* visible = GetComponent<UIPopUpVisible>()) {
        visible->ShowCallback.AddListener([this] { ShowCallback(); });
        visible->HideCallback.AddListener([this] { HideCallback(); });
    }
    titleui::BindClick(GetTransform(), "Panel/Button_Close", [this] { Click_Hide(); });
}

void UI_ShopMenu_1::ShowCallback() {
    if (UI_Diamond_Button* b = adDiamondButton.Get()) b->Init();
}

void UI_ShopMenu_1::Click_Hide() { screenhelpers::Hide("UI_ShopMenu_1"); }
