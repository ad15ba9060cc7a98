/*
 * Decides which buy button a weapon gets, charges the player on a press and hands over the weapon.
 * CheckBuyButton comes first: it stores the weapon key, its balance row and the price texts that
 * Pay and PayNow read later. A press runs from a click handler to Pay, then to PayNow directly or
 * through the confirmation popup, and on to BuyGun, which calls CheckBuyButton again to redraw the
 * block. An offer given to SetSaleData takes effect at the next CheckBuyButton. Balances,
 * ownership and the equipped weapon are kept in UserSecureDataManager, so they are read again at
 * each step.
 */
#include "armory/UI_ArmoryMenu_2_BuyButtons.h"

#include <cmath>
#include <cstdlib>

#include "armory/ArmoryNotices.h"
#include "armory/ArmoryServices.h"
#include "armory/BuyButtonViews.h"
#include "armory/UI_ArmoryMenu_1.h"
#include "armory/UI_ArmoryMenu_2.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "core/sound/GameSoundManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lobby/UI_TopMenu.h"
#include "mission/CurrencyUtils.h"
#include "net/PlatformServices.h"

ENGINE_REGISTER_COMPONENT(UI_ArmoryMenu_2_BuyButtons)

using GameDefine::BuyType;

namespace {
// Balance rows keep numbers as text. Text that does not start with a number gives 0, which
// CheckBuyButton reads as tier 0 or as "no second currency".
int32_t Int(const std::string& text) { return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)); }

void SetText(const engine::Ref<engine::Text>& t, const std::string& value) {
    if (engine::Text* text = t.Get()) text->SetText(value);
}

// A template because the variants are unrelated view types; the null it gives for an unset
// reference is what the loops and bind below test for.
template <class T>
engine::GameObject* ObjectOf(const engine::Ref<T>& holder) {
    return holder ? holder->GetGameObject() : nullptr;
}

// Only switches a variant on. The others stay as they are, so DisableBuyButtons has to run before
// it to keep a single variant visible.
template <class T>
void Show(const engine::Ref<T>& holder) {
    if (engine::GameObject* go = ObjectOf(holder)) go->SetActive(true);
}

// per is the fraction taken off, the same number Sale uses, so the tag and the discounted price
// agree.
template <class T>
void ShowSaleTag(const engine::Ref<T>& holder, float per) {
    if (!holder) return;
    if (engine::GameObject* tag = holder->armorySaleTag.Get()) tag->SetActive(true);
    SetText(holder->armorySaleTagText, armory::PercentText(per));
}

// Returns a copy: changing the result does not touch the player's data until Store writes it back.
// The cases must match those in Store, or a currency could be read but not charged.
CurrencyAmount Balance(UserSecureDataManager& p, BuyType type) {
    switch (type) {
        case BuyType::Coin: return p.GetCoin();
        case BuyType::Diamond: return p.GetDiamond();
        case BuyType::BattleCoin: return p.GetBattleCoin();
        default: return CurrencyUtils::GetDefaultCurrency();
    }
}

void Store(UserSecureDataManager& p, BuyType type, const CurrencyAmount& amount) {
    switch (type) {
        case BuyType::Coin: p.SetCoin(amount); break;
        case BuyType::Diamond: p.SetDiamond(amount); break;
        case BuyType::BattleCoin: p.SetBattleCoin(amount); break;
        default: break;
    }
}
}  // namespace

// Defined here, where the includes have completed the variant types that the header only
// forward-declares.
UI_ArmoryMenu_2_BuyButtons::~UI_ArmoryMenu_2_BuyButtons() = default;

// The thirteen variants are named here, in Awake, in DisableBuyButtons and in ShownVariant; a new
// one has to be added to all four. Only the link to the list screen is optional, and the code
// tests it before each use.
void UI_ArmoryMenu_2_BuyButtons::Describe(engine::FieldSet<UI_ArmoryMenu_2_BuyButtons>& f) {
    f.Field("ui_ArmoryMenu_2", &UI_ArmoryMenu_2_BuyButtons::ui_ArmoryMenu_2, engine::kOptional)
        .Field("buyButton_Coin", &UI_ArmoryMenu_2_BuyButtons::buyButton_Coin)
        .Field("buyButton_Coin_Sale", &UI_ArmoryMenu_2_BuyButtons::buyButton_Coin_Sale)
        .Field("buyButton_Coin_UnderTier", &UI_ArmoryMenu_2_BuyButtons::buyButton_Coin_UnderTier)
        .Field("buyButton_Coin_UnderTier_Sale", &UI_ArmoryMenu_2_BuyButtons::buyButton_Coin_UnderTier_Sale)
        .Field("buyButton_Diamond", &UI_ArmoryMenu_2_BuyButtons::buyButton_Diamond)
        .Field("buyButton_Diamond_Sale", &UI_ArmoryMenu_2_BuyButtons::buyButton_Diamond_Sale)
        .Field("buyButton_BattleCoin", &UI_ArmoryMenu_2_BuyButtons::buyButton_BattleCoin)
        .Field("buyButton_CoinDiamond", &UI_ArmoryMenu_2_BuyButtons::buyButton_CoinDiamond)
        .Field("buyButton_Coin_Diamond_Sale", &UI_ArmoryMenu_2_BuyButtons::buyButton_Coin_Diamond_Sale)
        .Field("buyButton_Coin_Diamond_UnderTier", &UI_ArmoryMenu_2_BuyButtons::buyButton_Coin_Diamond_UnderTier)
        .Field("buyButton_Coin_Diamond_UnderTier_Sale",
               &UI_ArmoryMenu_2_BuyButtons::buyButton_Coin_Diamond_UnderTier_Sale)
        .Field("buyButton_Equipment", &UI_ArmoryMenu_2_BuyButtons::buyButton_Equipment)
        .Field("buyButton_NowEquipment", &UI_ArmoryMenu_2_BuyButtons::buyButton_NowEquipment);
}

void UI_ArmoryMenu_2_BuyButtons::Awake() {
    using Self = UI_ArmoryMenu_2_BuyButtons;
    engine::Ref<Self> self(this);
    // With a null child the button is sought on the variant object itself, otherwise on the child
    // of that name. A missing variant, child or Button is skipped without a log, so a renamed
    // child shows up only as a button that does nothing.
    auto bind = [self](engine::GameObject* variant, const char* child, void (Self::*handler)()) {
        if (!variant) return;
        engine::Transform* t = child ? variant->GetTransform().Find(child) : &variant->GetTransform();
        engine::Button* b = t ? t->GetGameObject()->GetComponent<engine::Button>() : nullptr;
        if (!b) return;
        // The listener holds a Ref and resolves it on each press, so a press that finds the
        // component gone calls nothing.
        b->onClick.AddListener([self, handler] {
            if (Self* s = self.Get()) (s->*handler)();
        });
    };
    bind(ObjectOf(buyButton_Coin), nullptr, &Self::Click_BuyButton_Coin);
    bind(ObjectOf(buyButton_Coin_Sale), nullptr, &Self::Click_BuyButton_Coin_Sale);
    bind(ObjectOf(buyButton_Coin_UnderTier), nullptr, &Self::Click_BuyButton_Coin_UnderTier);
    bind(ObjectOf(buyButton_Coin_UnderTier_Sale), nullptr, &Self::Click_BuyButton_Coin_UnderTier_Sale);
    bind(ObjectOf(buyButton_Diamond), nullptr, &Self::Click_BuyButton_Diamond);
    bind(ObjectOf(buyButton_Diamond_Sale), nullptr, &Self::Click_BuyButton_Diamond_Sale);
    bind(ObjectOf(buyButton_BattleCoin), nullptr, &Self::Click_BuyButton_BattleCoin);
    bind(ObjectOf(buyButton_CoinDiamond), "Button_Coin", &Self::Click_BuyButton_CoinDiamond_Coin);
    bind(ObjectOf(buyButton_CoinDiamond), "Button_Diamond", &Self::Click_BuyButton_CoinDiamond_Diamond);
    bind(ObjectOf(buyButton_Coin_Diamond_Sale), "Button_Coin", &Self::Click_BuyButton_Coin_Diamond_Coin_Sale);
    bind(ObjectOf(buyButton_Coin_Diamond_Sale), "Button_Diamond", &Self::Click_BuyButton_Coin_Diamond_Diamond_Sale);
    bind(ObjectOf(buyButton_Coin_Diamond_UnderTier), "Button_Coin", &Self::Click_BuyButton_CoinDiamondUnderTier_Coin);
    bind(ObjectOf(buyButton_Coin_Diamond_UnderTier), "Button_Diamond",
         &Self::Click_BuyButton_CoinDiamondUnderTier_Diamond);
    bind(ObjectOf(buyButton_Coin_Diamond_UnderTier_Sale), "Button_Coin",
         &Self::Click_BuyButton_Coin_Diamond_UnderTier_Coin_Sale);
    bind(ObjectOf(buyButton_Coin_Diamond_UnderTier_Sale), "Button_Diamond",
         &Self::Click_BuyButton_Coin_Diamond_UnderTier_Diamond_Sale);
    bind(ObjectOf(buyButton_Equipment), nullptr, &Self::Click_BuyButton_Equipment);
    bind(ObjectOf(buyButton_NowEquipment), nullptr, &Self::Click_BuyButton_NowEquipment);
}

// Stores the offer without redrawing. per is a fraction, 0.25 for 25 percent off. While saleGunKey
// is unset, no weapon counts as on sale.
void UI_ArmoryMenu_2_BuyButtons::SetSaleData(const std::string& gunKey, float per) {
    saleGunKey = gunKey;
    saleGunPer = per;
}

// Finds the type by a case-sensitive search for its name anywhere in the key, so a key has to
// contain one of these names. The first match in table order wins, and a key without a match gives
// None.
GameDefine::GunType UI_ArmoryMenu_2_BuyButtons::WhatGunType(const std::string& gunKey) {
    using GameDefine::GunType;
    static const std::pair<const char*, GunType> kOrder[] = {{"AssaultRifle", GunType::AssaultRifle},
                                                             {"Pistol", GunType::Pistol},
                                                             {"ShotGun", GunType::ShotGun},
                                                             {"SniperRifle", GunType::SniperRifle},
                                                             {"Special", GunType::Special}};
    for (const auto& [name, type] : kOrder)
        if (gunKey.find(name) != std::string::npos) return type;
    return GunType::None;
}

// With saleGunPer 0.25, "1000" becomes 1000 x 0.75 = "750"; with 0.5, "999" becomes 499.5 and is
// cut to "499". Fractions are dropped, so the player is never charged the rounded-up amount.
std::string UI_ArmoryMenu_2_BuyButtons::Sale(const std::string& cost) const {
    const float price = std::strtof(cost.c_str(), nullptr);
    const float discounted = price * (1.0f - saleGunPer);
    return std::to_string(static_cast<int32_t>(std::trunc(discounted)));
}

void UI_ArmoryMenu_2_BuyButtons::DisableBuyButtons() {
    for (engine::GameObject* go :
         {ObjectOf(buyButton_Coin), ObjectOf(buyButton_Coin_Sale), ObjectOf(buyButton_Coin_UnderTier),
          ObjectOf(buyButton_Coin_UnderTier_Sale), ObjectOf(buyButton_Diamond), ObjectOf(buyButton_Diamond_Sale),
          ObjectOf(buyButton_BattleCoin), ObjectOf(buyButton_CoinDiamond), ObjectOf(buyButton_Coin_Diamond_Sale),
          ObjectOf(buyButton_Coin_Diamond_UnderTier), ObjectOf(buyButton_Coin_Diamond_UnderTier_Sale),
          ObjectOf(buyButton_Equipment), ObjectOf(buyButton_NowEquipment)})
        if (go) go->SetActive(false);
}

// Tests each object's own active flag, not whether its parents are visible, so it can return a
// variant while the whole screen is hidden. It returns null after DisableBuyButtons, or when
// CheckBuyButton found nothing to show.
engine::GameObject* UI_ArmoryMenu_2_BuyButtons::ShownVariant() const {
    for (engine::GameObject* go :
         {ObjectOf(buyButton_Coin), ObjectOf(buyButton_Coin_Sale), ObjectOf(buyButton_Coin_UnderTier),
          ObjectOf(buyButton_Coin_UnderTier_Sale), ObjectOf(buyButton_Diamond), ObjectOf(buyButton_Diamond_Sale),
          ObjectOf(buyButton_BattleCoin), ObjectOf(buyButton_CoinDiamond), ObjectOf(buyButton_Coin_Diamond_Sale),
          ObjectOf(buyButton_Coin_Diamond_UnderTier), ObjectOf(buyButton_Coin_Diamond_UnderTier_Sale),
          ObjectOf(buyButton_Equipment), ObjectOf(buyButton_NowEquipment)})
        if (go && go->ActiveSelf()) return go;
    return nullptr;
}

// Example: tier "3", limit 2, sale 0.25, costs "1000" and "40" in two currencies. The weapon is on
// sale and beyond the limit, so the under-tier sale variant shows 750 coins and 30 diamonds, the
// old prices 1000 and 40, and tier "4".
void UI_ArmoryMenu_2_BuyButtons::CheckBuyButton(const std::string& weaponKey) {
    selectedWeaponKey = weaponKey;
    selectedWeaponType = WhatGunType(weaponKey);
    // Hiding comes before the early returns below, so missing services or a missing balance row
    // leave no button from the previous weapon on screen.
    DisableBuyButtons();
    UserSecureDataManager* progress = armory::Progress();
    BalanceDataManager_v2* balance = armory::Balance();
    if (!progress || !balance) return;
    const int32_t limit = progress->GetMaxTierCanBuy();
    bool owned = false;
    // The equipped weapon is tested first, because it is normally owned too and would otherwise
    // get the plain equip button.
    if (weaponKey == progress->GetSelectedWeapon()) {
        Show(buyButton_NowEquipment);
        owned = true;
    } else if (progress->IsBuyWeapon(weaponKey)) {
        Show(buyButton_Equipment);
        owned = true;
    }
    // An owned weapon returns before any price is read, so weaponData and the price texts still
    // describe the last weapon that was for sale. The list refreshes when its own saleGunKey, not
    // the copy held here, names this weapon.
    if (owned) {
        UI_ArmoryMenu_2* list = ui_ArmoryMenu_2.Get();
        if (list && list->saleGunKey && *list->saleGunKey == weaponKey) list->RefreshScrollView();
        return;
    }

    auto row = balance->GetWeaponData(weaponKey);
    if (!row) return;
    // Kept as a member because Pay reads its tier and the popup receives the whole row. The four
    // references below point into it, so it must not be reassigned while they are in use.
    weaponData = *row;
    const bool premium = weaponData.isPremium == "1";
    const std::string& type1 = premium ? weaponData.premiumBuyType_1 : weaponData.normalBuyType_1;
    const std::string& cost1 = premium ? weaponData.premiumBuyCost_1 : weaponData.normalBuyCost_1;
    const std::string& type2 = premium ? weaponData.premiumBuyType_2 : weaponData.normalBuyType_2;
    const std::string& cost2 = premium ? weaponData.premiumBuyCost_2 : weaponData.normalBuyCost_2;
    const int32_t tier = Int(weaponData.tier);
    const bool onSale = saleGunKey && *saleGunKey == weaponKey;
    // A tier equal to the limit can still be bought directly; Pay makes the same test. Tiers are
    // stored one lower than shown, so a stored 3 is displayed as 4.
    const bool underTier = tier > limit;
    const std::string tierText = std::to_string(tier + 1);

    // Any second type above 0 selects the two-currency variants. The first cost is then treated as
    // coins and the second as diamonds, without looking at which types the row names.
    if (Int(type2) > 0) {
        coinPrice = onSale ? Sale(cost1) : cost1;
        diamondPrice = onSale ? Sale(cost2) : cost2;
        if (!underTier && !onSale) {
            Show(buyButton_CoinDiamond);
            if (auto* b = buyButton_CoinDiamond.Get()) SetText(b->textCoin, coinPrice), SetText(b->textDiamond, diamondPrice);
        } else if (!underTier) {
            Show(buyButton_Coin_Diamond_Sale);
            if (auto* b = buyButton_Coin_Diamond_Sale.Get()) {
                SetText(b->textCoin, coinPrice);
                SetText(b->textDiamond, diamondPrice);
                // Despite their names, the Sale texts carry the price before the discount;
                // textCoin and textDiamond hold the reduced price that is charged.
                SetText(b->textCoinSale, cost1);
                SetText(b->textDiamondSale, cost2);
            }
            ShowSaleTag(buyButton_Coin_Diamond_Sale, saleGunPer);
        } else if (!onSale) {
            Show(buyButton_Coin_Diamond_UnderTier);
            if (auto* b = buyButton_Coin_Diamond_UnderTier.Get()) {
                SetText(b->textCoin, coinPrice);
                SetText(b->textDiamond, diamondPrice);
                SetText(b->textTier, tierText);
            }
        } else {
            Show(buyButton_Coin_Diamond_UnderTier_Sale);
            if (auto* b = buyButton_Coin_Diamond_UnderTier_Sale.Get()) {
                SetText(b->textCoin, coinPrice);
                SetText(b->textDiamond, diamondPrice);
                SetText(b->textCoinSale, cost1);
                SetText(b->textDiamondSale, cost2);
                SetText(b->textTier, tierText);
            }
            ShowSaleTag(buyButton_Coin_Diamond_UnderTier_Sale, saleGunPer);
        }
        return;
    }

    // The number in the row must match a BuyType value. Any other value reaches the default and
    // leaves the block empty, as all variants were hidden above.
    switch (static_cast<BuyType>(Int(type1))) {
        case BuyType::Coin:
            coinPrice = onSale ? Sale(cost1) : cost1;
            if (!underTier && !onSale) {
                Show(buyButton_Coin);
                if (auto* b = buyButton_Coin.Get()) SetText(b->textCoin, coinPrice);
            } else if (!underTier) {
                Show(buyButton_Coin_Sale);
                if (auto* b = buyButton_Coin_Sale.Get()) SetText(b->textCoin, coinPrice), SetText(b->textCoinSale, cost1);
                ShowSaleTag(buyButton_Coin_Sale, saleGunPer);
            } else if (!onSale) {
                Show(buyButton_Coin_UnderTier);
                if (auto* b = buyButton_Coin_UnderTier.Get()) SetText(b->textCoin, coinPrice), SetText(b->textTier, tierText);
            } else {
                Show(buyButton_Coin_UnderTier_Sale);
                if (auto* b = buyButton_Coin_UnderTier_Sale.Get()) {
                    SetText(b->textCoin, coinPrice);
                    SetText(b->textCoinSale, cost1);
                    SetText(b->textTier, tierText);
                }
                ShowSaleTag(buyButton_Coin_UnderTier_Sale, saleGunPer);
            }
            break;
        // Diamonds have no under-tier variant. A weapon beyond the limit looks the same here, and
        // Pay asks for confirmation when it is pressed.
        case BuyType::Diamond:
            diamondPrice = onSale ? Sale(cost1) : cost1;
            if (!onSale) {
                Show(buyButton_Diamond);
                if (auto* b = buyButton_Diamond.Get()) SetText(b->textDiamond, diamondPrice);
            } else {
                Show(buyButton_Diamond_Sale);
                if (auto* b = buyButton_Diamond_Sale.Get())
                    SetText(b->textDiamond, diamondPrice), SetText(b->textDiamondSale, cost1);
                ShowSaleTag(buyButton_Diamond_Sale, saleGunPer);
            }
            break;
        // A sale offer does not change a battle coin price: cost1 is shown and charged in full.
        // The tier limit still applies through Pay.
        case BuyType::BattleCoin:
            battleCoinPrice = cost1;
            Show(buyButton_BattleCoin);
            if (auto* b = buyButton_BattleCoin.Get()) SetText(b->textBattleCoin, battleCoinPrice);
            break;
        default:
            break;
    }
}

// Tests the balance before the tier, so a player who cannot afford the weapon never sees the
// confirmation. Any currency other than Coin or Diamond uses the battle coin price; the handlers
// pass only these three.
void UI_ArmoryMenu_2_BuyButtons::Pay(const char* logText, BuyType currency) {
    GameUtils::Log(std::string(logText) + " ()");
    UserSecureDataManager* progress = armory::Progress();
    if (!progress) return;
    const std::string& amount = currency == BuyType::Coin      ? coinPrice
                                : currency == BuyType::Diamond ? diamondPrice
                                                               : battleCoinPrice;
    if (!CurrencyUtils::IsMore(Balance(*progress, currency), amount)) {
        GameUtils::Log("Need More Money!!");
        return;
    }
    // The limit is read again at the press, so a limit raised since the button was drawn lets the
    // purchase through without a popup.
    if (progress->GetMaxTierCanBuy() >= Int(weaponData.tier)) {
        PayNow(currency);
        return;
    }
    engine::Ref<UI_ArmoryMenu_2_BuyButtons> self(this);
    // The integer is only for the popup. On confirmation PayNow takes the price text and weapon
    // key that the block holds at that moment, and the Ref guards against the block being gone by
    // then.
    Show_ThemePopup(currency, Int(amount), [self, currency] {
        if (UI_ArmoryMenu_2_BuyButtons* b = self.Get()) b->PayNow(currency);
    });
}

void UI_ArmoryMenu_2_BuyButtons::PayNow(BuyType currency) {
    UserSecureDataManager* progress = armory::Progress();
    if (!progress) return;
    // A copy, unlike the reference in Pay, so the amount tested, subtracted and logged is the same
    // even if a price member changes on the way.
    const std::string amount = currency == BuyType::Coin      ? coinPrice
                               : currency == BuyType::Diamond ? diamondPrice
                                                              : battleCoinPrice;
    // Read again: the balance may have changed while a confirmation was open.
    CurrencyAmount balance = Balance(*progress, currency);
    if (!CurrencyUtils::IsMore(balance, amount)) {
        GameUtils::Log("Need More Money!!");
        return;
    }
    // Subtract changes only the local balance; the charge counts once Store has written it. Both
    // come before BuyGun, so the weapon is added only after payment.
    CurrencyUtils::Subtract(balance, amount);
    Store(*progress, currency, balance);
    engine::EventLog::Emit("weapon_bought",
                           {{"weapon", selectedWeaponKey}, {"currency", GameDefine::ToString(currency)}, {"price", amount}},
                           "weapon bought: " + selectedWeaponKey + " for " + amount + " " + GameDefine::ToString(currency));
    // Both armory screens have their own top bar, so each one that is found is redrawn with the
    // new balance.
    if (UIPopUpManager* ui = armory::Screens()) {
        if (auto* first = ui->Get<UI_ArmoryMenu_1>("UI_ArmoryMenu_1"))
            if (UI_TopMenu* bar = first->uiTopMenu.Get()) bar->SetView();
        if (auto* list = ui->Get<UI_ArmoryMenu_2>("UI_ArmoryMenu_2"))
            if (UI_TopMenu* bar = list->uiTopMenu.Get()) bar->SetView();
    }
    BuyGun();
}

// The purchase depends on the popup running the action. If no popup can be opened, the action is
// dropped and nothing is charged.
void UI_ArmoryMenu_2_BuyButtons::Show_ThemePopup(BuyType buyType, int32_t price, std::function<void()> action) {
    GameUtils::Log("UI_ArmoryMenu_2_BuyButtons Show_ThemePopup : " + GameDefine::ToString(buyType) + ", " +
                   std::to_string(price));
    UIPopUpManager* ui = armory::Screens();
    auto* popup = ui ? ui->ShowAndGet<UI_PopUp_ArmoryMenu_Buy_Theme_Diamond>("UI_PopUp_ArmoryMenu_Buy_Theme_Diamond")
                     : nullptr;
    if (popup) popup->SetItem(weaponData, buyType, price, std::move(action), selectedWeaponKey);
}

// Takes no payment itself; PayNow has done that. The weapon must join the owned list before
// CheckBuyButton, which then shows the equip button, and the equip call below turns that into the
// "now equipped" variant.
void UI_ArmoryMenu_2_BuyButtons::BuyGun() {
    if (UserSecureDataManager* progress = armory::Progress()) progress->AddBuyWeaponList(selectedWeaponKey);
    CheckBuyButton(selectedWeaponKey);
    MainCore* core = MainCore::Instance();
    if (core && core->achievementManager && core->achievementManager->BuyGunAchievementAction)
        core->achievementManager->BuyGunAchievementAction(selectedWeaponType);
    Click_BuyButton_Equipment();
    if (UI_ArmoryMenu_2* list = ui_ArmoryMenu_2.Get()) list->RefreshScrollView();
}

// Also called by BuyGun, so a purchase equips the weapon and emits both events. The selected
// weapon is stored before CheckBuyButton, which compares against it to pick the button.
void UI_ArmoryMenu_2_BuyButtons::Click_BuyButton_Equipment() {
    GameUtils::Log("Click_BuyButton_Equipment ()");
    if (UserSecureDataManager* progress = armory::Progress()) progress->SetSelectedWeapon(selectedWeaponKey);
    engine::EventLog::Emit("weapon_equipped", {{"weapon", selectedWeaponKey}}, "weapon equipped: " + selectedWeaponKey);
    if (GameSoundManager* sound = armory::Sound()) sound->Play_ES_Button_Complete();
    CheckBuyButton(selectedWeaponKey);
}

// Sale and normal handlers pay alike, because CheckBuyButton has already put the discounted amount
// in the price text. They differ only in the log text.
void UI_ArmoryMenu_2_BuyButtons::Click_BuyButton_Coin() { Pay("Click_BuyButton_Coin", BuyType::Coin); }
void UI_ArmoryMenu_2_BuyButtons::Click_BuyButton_Coin_Sale() { Pay("Click_BuyButton_Coin_Sale", BuyType::Coin); }
void UI_ArmoryMenu_2_BuyButtons::Click_BuyButton_Diamond() { Pay("Click_BuyButton_Diamond", BuyType::Diamond); }
void UI_ArmoryMenu_2_BuyButtons::Click_BuyButton_Diamond_Sale() {
    Pay("Click_BuyButton_Diamond_Sale", BuyType::Diamond);
}
void UI_ArmoryMenu_2_BuyButtons::Click_BuyButton_BattleCoin() {
    Pay("Click_BuyButton_BattleCoin", BuyType::BattleCoin);
}
void UI_ArmoryMenu_2_BuyButtons::Click_BuyButton_CoinDiamond_Coin() {
    Pay("Click_BuyButton_CoinDiamond_Coin", BuyType::Coin);
}
void UI_ArmoryMenu_2_BuyButtons::Click_BuyButton_CoinDiamond_Diamond() {
    Pay("Click_BuyButton_CoinDiamond_Diamond", BuyType::Diamond);
}
void UI_ArmoryMenu_2_BuyButtons::Click_BuyButton_Coin_Diamond_Coin_Sale() {
    Pay("Click_BuyButton_Coin_Diamond_Coin_Sale", BuyType::Coin);
}
void UI_ArmoryMenu_2_BuyButtons::Click_BuyButton_Coin_Diamond_Diamond_Sale() {
    Pay("Click_BuyButton_Coin_Diamond_Diamond_Sale", BuyType::Diamond);
}
// Diamonds can buy a weapon beyond the tier limit: Pay finds the tier too high and opens the
// confirmation.
void UI_ArmoryMenu_2_BuyButtons::Click_BuyButton_CoinDiamondUnderTier_Diamond() {
    Pay("Click_BuyButton_Coin_Diamond_UnderTier", BuyType::Diamond);
}
void UI_ArmoryMenu_2_BuyButtons::Click_BuyButton_Coin_Diamond_UnderTier_Diamond_Sale() {
    Pay("Click_BuyButton_Coin_Diamond_UnderTier_Diamond_Sale", BuyType::Diamond);
}
// Coins cannot buy beyond the tier limit, so this and the other three under-tier coin handlers
// only log the press.
void UI_ArmoryMenu_2_BuyButtons::Click_BuyButton_Coin_UnderTier() { GameUtils::Log("Click_BuyButton_Coin_UnderTier ()"); }
void UI_ArmoryMenu_2_BuyButtons::Click_BuyButton_Coin_UnderTier_Sale() {
    GameUtils::Log("Click_BuyButton_Coin_UnderTier_Sale ()");
}
void UI_ArmoryMenu_2_BuyButtons::Click_BuyButton_CoinDiamondUnderTier_Coin() {
    GameUtils::Log("Click_BuyButton_Coin_Diamond_UnderTier ()");
}
void UI_ArmoryMenu_2_BuyButtons::Click_BuyButton_Coin_Diamond_UnderTier_Coin_Sale() {
    GameUtils::Log("Click_BuyButton_Coin_Diamond_UnderTier_Coin_Sale ()");
}
void UI_ArmoryMenu_2_BuyButtons::Click_BuyButton_NowEquipment() { GameUtils::Log("Click_BuyButton_NowEquipment ()"); }
