/*
 * Tells the player what a watched video gave. When the popup becomes visible, ShowCallback picks a
 * text key from type, works out the amount, fills the placeholder and applies the entry's size and
 * the table's font. One component serves all the kinds of notice, so type must be set before the
 * dialog is shown.
 */
#include "screens/UI_PopUp_GetGift.h"

#include "core/MainCore.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/ui/UIPopUpManager.h"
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
    // Coin and unlisted kinds share the default name, while ShowCallback has no text key for
    // unlisted kinds.
    switch (type) {
        case GameDefine::BonusADsType::Diamond: return "UI_PopUp_GetGiftDiamond";
        case GameDefine::BonusADsType::Energy: return "UI_PopUp_GetGiftEnergy";
        case GameDefine::BonusADsType::BattleEnergy: return "UI_PopUp_GetGiftBattleEnergy";
        default: return "UI_PopUp_GetGiftCoin";
    }
}

void UI_PopUp_GetGift::Awake() {
    if (auto* visible = GetComponent<UIPopUpVisible>()) {
        visible->ShowCallback.AddListener([this] { ShowCallback(); });
        visible->HideCallback.AddListener([this] { HideCallback(); });
    }
    titleui::BindClick(GetTransform(), "Panel/Button_OK", [this] { Click_Hide(); });
}

void UI_PopUp_GetGift::ShowCallback() {
    using Kind = GameDefine::BonusADsType;
    const char* key = type == Kind::Coin           ? "UI_PopUp_GiftCoin_Text_0"
                      : type == Kind::Diamond      ? "UI_PopUp_GiftDiamond_Video_Text_0"
                      : type == Kind::Energy       ? "UI_PopUp_GiftEnergy_Text_0"
                      : type == Kind::BattleEnergy ? "UI_PopUp_GetGiftBattleEnergy_Text_0"
                                                   : nullptr;
    MainCore* core = MainCore::Instance();
    LocalizationDataManager_v2* table = core ? core->localizationDataManager_v2 : nullptr;
    engine::Text* t = text1.Get();
    // Leaves before touching the label when the key, label or table is missing.
    if (!key || !t || !table) return;
    const bool energy = type == Kind::Energy || type == Kind::BattleEnergy;
    // core can't be null here because table came from it; with no ads manager the amount is 0.
    const int amount = energy ? 1 : core->adsMediation ? core->adsMediation->GiftAmount(type) : 0;
    const auto entry = table->GetData(table->language, key);
    std::string shown = entry ? entry->Localization_Data : std::string();
    // Replaces each placeholder: with amount 50, "{0} + {0}" becomes "50 + 50". Digits can't form
    // a new placeholder, so the search ends.
    for (size_t at = shown.find("{0}"); at != std::string::npos; at = shown.find("{0}", at))
        shown.replace(at, 3, std::to_string(amount));
    t->SetText(shown);
    // A missing entry blanks the text above but keeps the label's size.
    if (entry) t->SetFontSize(entry->Localization_Size);
    table->SetFont_UIText(t, 0);
}

void UI_PopUp_GetGift::Click_Hide() {
    MainCore* core = MainCore::Instance();
    if (core && core->uiPopUpManager) core->uiPopUpManager->Hide();
}
