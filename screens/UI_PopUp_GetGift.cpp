#include "screens/UI_PopUp_GetGift.h"

#include "core/MainCore.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/data/Format.h"
#include "engine/object/ComponentRegistry.h"
#include "mission/AdsMediation.h"
#include "net/TitlePanel.h"
#include "screens/ScreenHelpers.h"

ENGINE_REGISTER_COMPONENT(UI_PopUp_GetGift)

void UI_PopUp_GetGift::Describe(engine::FieldSet<UI_PopUp_GetGift>& f) {
    f.Field("type", &UI_PopUp_GetGift::type).Field("text1", &UI_PopUp_GetGift::text1);
}

std::string UI_PopUp_GetGift::ScreenName() const {
    switch (type) {
        case GameDefine::BonusADsType::Diamond: return "UI_PopUp_GetGiftDiamond";
        case GameDefine::BonusADsType::Energy: return "UI_PopUp_GetGiftEnergy";
        case GameDefine::BonusADsType::BattleEnergy: return "UI_PopUp_GetGiftBattleEnergy";
        default: return "UI_PopUp_GetGiftCoin";
    }
}

void UI_PopUp_GetGift::Awake() {
    if (auto* visible = GetComponent<UIPopUpVisible>()) visible->ShowCallback.AddListener([this] { ShowCallback(); });
    titleui::BindClick(GetTransform(), "Panel/Button_OK", [this] { Click_OK(); });
}

void UI_PopUp_GetGift::ShowCallback() {
    MainCore* core = MainCore::Instance();
    const bool energy = type == GameDefine::BonusADsType::Energy || type == GameDefine::BonusADsType::BattleEnergy;
    const int amount = energy ? 1 : core && core->adsMediation ? core->adsMediation->GiftAmount(type) : 0;
    if (engine::Text* t = text1.Get())
        t->SetText(engine::Format(screenhelpers::Localized(ScreenName() + "_Text"), amount));
}

void UI_PopUp_GetGift::Click_OK() { screenhelpers::Hide(ScreenName()); }
