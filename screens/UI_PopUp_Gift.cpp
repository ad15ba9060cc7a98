/*
 * Offers a coin or diamond bonus in exchange for a video. Awake wires the popup's show and hide
 * events and two buttons; ShowCallback writes the amount, and the video button passes the request
 * to the ads manager and then closes the popup.
 */
#include "screens/UI_PopUp_Gift.h"

#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/object/ComponentRegistry.h"
#include "mission/AdsMediation.h"
#include "net/TitlePanel.h"
#include "screens/ScreenHelpers.h"

ENGINE_REGISTER_COMPONENT(UI_PopUp_Gift)

void UI_PopUp_Gift::Describe(engine::FieldSet<UI_PopUp_Gift>& f) {
    f.Field("type", &UI_PopUp_Gift::type).Field("text", &UI_PopUp_Gift::text);
}

void UI_PopUp_Gift::Awake() {
    if (auto* visible = GetComponent<UIPopUpVisible>()) {
        visible->ShowCallback.AddListener([this] { ShowCallback(); });
        visible->HideCallback.AddListener([this] { HideCallback(); });
    }
    titleui::BindClick(GetTransform(), "Panel/Button_Video", [this] { Click_Button_AD(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Close", [this] { Click_Hide(); });
}

void UI_PopUp_Gift::ShowCallback() {
    // Other kinds keep the template's text.
    if (type != GameDefine::BonusADsType::Coin && type != GameDefine::BonusADsType::Diamond) return;
    MainCore* core = MainCore::Instance();
    // The amount reads 0 when there is no ads manager.
    const int amount = core && core->adsMediation ? core->adsMediation->GiftAmount(type) : 0;
    if (engine::Text* t = text.Get()) t->SetText(std::to_string(amount));
}

void UI_PopUp_Gift::Click_Button_AD() {
    MainCore* core = MainCore::Instance();
    if (type != GameDefine::BonusADsType::Coin && type != GameDefine::BonusADsType::Diamond) return;
    if (core && core->adsMediation) {
        if (type == GameDefine::BonusADsType::Diamond)
            core->adsMediation->BonusGiftDiamond();
        else
            core->adsMediation->BonusGiftGold();
    }
    // Closes as soon as the request call returns, and also when there was no ads manager to ask.
    if (core && core->uiPopUpManager) core->uiPopUpManager->Hide();
}

void UI_PopUp_Gift::Click_Hide() {
    MainCore* core = MainCore::Instance();
    if (core && core->uiPopUpManager) core->uiPopUpManager->Hide();
}
