/*
 * Shows or hides the diamond button by the state of the ads and the day's count, and passes a
 * press on to the ad service.
 */
#include "lobby/UI_Diamond_Button.h"

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "mission/AdsMediation.h"

ENGINE_REGISTER_COMPONENT(UI_Diamond_Button)

void UI_Diamond_Button::Awake() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { ClickButton(); });
}

void UI_Diamond_Button::Init() {
    MainCore* core = MainCore::Instance();
    AdsMediation* ads = core ? core->adsMediation : nullptr;
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    // All conditions must hold: with a daily limit of 5 the button shows at a count of 4 and hides
    // at 5. A missing core or service hides it too.
    const bool shown = ads && progress && ads->IsAvailable_Video() &&
                       progress->GetDailyAds(GameUtils::GetGameTime()) < ads->AD_DailyLimit &&
                       ads->bool_DiamondButton;
    GetGameObject()->SetActive(shown);
}

void UI_Diamond_Button::ClickButton() {
    if (MainCore* core = MainCore::Instance(); core && core->adsMediation)
        core->adsMediation->BonusGiftDiamond();
}
