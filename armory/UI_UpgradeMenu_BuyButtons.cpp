/*
 * Picks which pay button a weapon part shows, charges for it and raises the part's level.
 * CheckBuyButton loads the stored level and table rows for the open tab, keeps the prices as text
 * and shows at most one button block. A click handler passes such a price to Pay and, on success,
 * either raises the level at once through BuyItem or stores a due time through StartDelivery.
 * While a due time is stored, the instant-upgrade block counts down on a timer and ends in BuyItem
 * when the time runs out. StartDelivery and BuyItem both finish by calling CheckBuyButton again,
 * so the cached rows and prices follow the saved progress.
 */
#include "armory/UI_UpgradeMenu_BuyButtons.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "armory/ArmoryServices.h"
#include "armory/GunParts.h"
#include "armory/UI_UpgradeMenu.h"
#include "armory/Weapon3DManager.h"
#include "core/GameUtils.h"
#include "core/MainMenu.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/LocalizationItem.h"
#include "core/data/UserSecureDataManager.h"
#include "core/sound/GameSoundManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/time/DateTime.h"
#include "engine/time/Timers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lobby/UI_TopMenu.h"
#include "mission/CurrencyUtils.h"

ENGINE_REGISTER_COMPONENT(UpgradeButton_Coin)
ENGINE_REGISTER_COMPONENT(UpgradeButton_Diamond)
ENGINE_REGISTER_COMPONENT(UpgradeButton_BattleCoin)
ENGINE_REGISTER_COMPONENT(UpgradeButton_Coin_Diamond)
ENGINE_REGISTER_COMPONENT(UpgradeButton_InstantUpgrade)
ENGINE_REGISTER_COMPONENT(UpgradeButton_Equipment)
ENGINE_REGISTER_COMPONENT(UpgradeButton_Max)
ENGINE_REGISTER_COMPONENT(UI_UpgradeMenu_BuyButtons)

using GameDefine::BuyType;
using GameDefine::PartsType;

namespace {
// Table cells are text. strtol gives 0 for an empty or non-numeric cell, and CheckBuyButton relies
// on that: a blank second currency type reads as "no second currency".
int32_t Int(const std::string& text) { return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)); }
void SetText(const engine::Ref<engine::Text>& t, const std::string& v) {
    if (engine::Text* x = t.Get()) x->SetText(v);
}
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
// Turns an unset component ref into a null object, so the lists of blocks below can be built
// without testing each ref first.
template <class T>
engine::GameObject* ObjectOf(const engine::Ref<T>& c) {
    return c ? c->GetGameObject() : nullptr;
}
// Current game time in ticks, the unit in which delivery due times are stored and compared.
int64_t Now() { return GameUtils::GetGameTime().Ticks(); }
// Looks the button block up through the screen manager on each call and gives null if the manager,
// the screen or its block ref is absent. Callers must test the result.
UI_UpgradeMenu_BuyButtons* OpenBlock() {
    UIPopUpManager* ui = armory::Screens();
    UI_UpgradeMenu* screen = ui ? ui->Get<UI_UpgradeMenu>("UI_UpgradeMenu") : nullptr;
    return screen ? screen->ui_UpgradeMenu_BuyButtons.Get() : nullptr;
}
}  // namespace

void UpgradeButton_Coin::Describe(engine::FieldSet<UpgradeButton_Coin>& f) { f.Field("textCoin", &UpgradeButton_Coin::textCoin); }
void UpgradeButton_Diamond::Describe(engine::FieldSet<UpgradeButton_Diamond>& f) {
    f.Field("textDiamond", &UpgradeButton_Diamond::textDiamond);
}
void UpgradeButton_BattleCoin::Describe(engine::FieldSet<UpgradeButton_BattleCoin>& f) {
    f.Field("textBattleCoin", &UpgradeButton_BattleCoin::textBattleCoin);
}
void UpgradeButton_Coin_Diamond::Describe(engine::FieldSet<UpgradeButton_Coin_Diamond>& f) {
    f.Field("textCoin", &UpgradeButton_Coin_Diamond::textCoin)
        .Field("textDiamond", &UpgradeButton_Coin_Diamond::textDiamond)
        .Field("textOpenTime", &UpgradeButton_Coin_Diamond::textOpenTime)
        .Field("battleCoinButton", &UpgradeButton_Coin_Diamond::battleCoinButton)
        .Field("coinButton", &UpgradeButton_Coin_Diamond::coinButton)
        .Field("diamondButton", &UpgradeButton_Coin_Diamond::diamondButton);
}
void UpgradeButton_InstantUpgrade::Describe(engine::FieldSet<UpgradeButton_InstantUpgrade>& f) {
    f.Field("textDiamond", &UpgradeButton_InstantUpgrade::textDiamond)
        .Field("textOpenTime", &UpgradeButton_InstantUpgrade::textOpenTime)
        .Field("textLevel", &UpgradeButton_InstantUpgrade::textLevel)
        .Field("battleCoinButton", &UpgradeButton_InstantUpgrade::battleCoinButton)
        .Field("coinButton", &UpgradeButton_InstantUpgrade::coinButton)
        .Field("diamondButton", &UpgradeButton_InstantUpgrade::diamondButton);
}

// Sets all three buttons, not just the one that differs, so the result does not depend on which
// pair was shown before. Set_BattleCoinDiamond does the same for the other pair.
void UpgradeButton_Timed::Set_CoinDiamond() {
    SetActive(coinButton, true);
    SetActive(diamondButton, true);
    SetActive(battleCoinButton, false);
}

void UpgradeButton_Timed::Set_BattleCoinDiamond() {
    SetActive(battleCoinButton, true);
    SetActive(diamondButton, true);
    SetActive(coinButton, false);
}

// The share of the delivery time taken off, as a fraction: 0.25 means a quarter less. A missing
// balance entry gives 0, which leaves the full time.
float UI_UpgradeMenu_BuyButtons::DeliveryRate() {
    BalanceDataManager_v2* balance = armory::Balance();
    const auto v = balance ? balance->GetData("Premium_UpgradeTimeDownRate") : std::nullopt;
    return v ? std::strtof(v->c_str(), nullptr) : 0.0f;
}

// The wait in whole seconds, with the fraction cut off. An upgradeGetTime of "600" and a rate of
// 0.25 give 600 * 0.75 = 450. The offer text and StartDelivery both use this, so the time shown is
// the time stored.
int32_t UI_UpgradeMenu_BuyButtons::DeliverySeconds(const DataParts_Spec& costRow) {
    const float seconds = static_cast<float>(Int(costRow.upgradeGetTime)) * (1.0f - DeliveryRate());
    return static_cast<int32_t>(std::trunc(seconds));
}

// Before purchase the wait is a fixed length, so it is written once and no timer is started.
void UpgradeButton_Coin_Diamond::SetOpenTime(const std::string&, PartsType, const DataParts_Spec& partsSpec) {
    openTimer.Dispose();
    if (LocalizationItem* t = textOpenTime.Get())
        t->SetText_UIText(GameUtils::SecToMin(UI_UpgradeMenu_BuyButtons::DeliverySeconds(partsSpec)));
}

// Starts the countdown for a delivery already under way. The due time is read once here and
// captured by the timer, so a later change to the stored time does not reach a running countdown;
// whoever ends the delivery early must also dispose openTimer.
void UpgradeButton_InstantUpgrade::SetOpenTime(const std::string& weaponKey, PartsType partsType,
                                               const DataParts_Spec&) {
    openTimer.Dispose();
    UserSecureDataManager* progress = armory::Progress();
    const int64_t due = progress ? progress->GetWeaponPartsDeliveryTime(weaponKey, partsType) : 0;
    remainTime = 0;
    // The timer can outlive this component, so the callback holds a Ref and tests it on each run
    // instead of using the bare pointer.
    engine::Ref<UpgradeButton_InstantUpgrade> self(this);
    openTimer = engine::Timers::Interval(0.1, [self, weaponKey, partsType, due] {
        if (auto* s = self.Get()) s->Tick(weaponKey, partsType, due);
    });
}

void UpgradeButton_InstantUpgrade::Tick(const std::string& weaponKey, PartsType partsType, int64_t due) {
    remainTime = due - Now();
    UI_UpgradeMenu_BuyButtons* block = OpenBlock();
    if (remainTime <= 0) {
        // The stored time must be cleared before BuyItem. BuyItem ends in CheckBuyButton, which
        // would otherwise still see a delivery, show this block again and start another countdown
        // that is already due.
        if (UserSecureDataManager* progress = armory::Progress()) progress->SetWeaponPartsDeliveryTime(weaponKey, partsType, 0);
        openTimer.Dispose();
        if (block) block->BuyItem();
        return;
    }
    // Whole seconds left, split into minutes and seconds for the text: 125 s is passed as 2 and 5.
    const int64_t s = remainTime / engine::DateTime::TicksPerSecond;
    if (LocalizationItem* t = textOpenTime.Get()) t->SetText_UIText(static_cast<int32_t>(s / 60), static_cast<int32_t>(s % 60));
    if (!block) return;
    const DataParts_Spec& cost = block->getPartsCostSpec();
    const float full = static_cast<float>(Int(cost.upgradeDiaCost));
    const float getTime = static_cast<float>(Int(cost.upgradeGetTime));
    // The price falls with the time left. With upgradeDiaCost 40 and upgradeGetTime 600, 300 s
    // left costs trunc(40 * 0.5) = 20. The divisor is the time before the delivery rate is taken
    // off, so a wait cut to 450 s starts at 30 or less, not 40. A zero time in the table skips the
    // division and gives 1.
    int32_t price = getTime > 0.0f ? static_cast<int32_t>(std::trunc(full * (static_cast<float>(s) / getTime))) : 1;
    // In the last moments the share truncates to 0; the floor keeps the price at one diamond.
    price = std::max(price, 1);
    SetText(textDiamond, std::to_string(price));
    // Hands the same price to the block, because the click handler charges the block's
    // diamondPrice and not the text on the button.
    block->setDiamondPrice(std::to_string(price));
}

// Only the refs to the screen and the widgets are listed. The weapon key, part type, cost rows and
// prices are working state that CheckBuyButton fills in.
void UI_UpgradeMenu_BuyButtons::Describe(engine::FieldSet<UI_UpgradeMenu_BuyButtons>& f) {
    f.Field("ui_UpgradeMenu", &UI_UpgradeMenu_BuyButtons::ui_UpgradeMenu)
        .Field("upgradeButton_Coin", &UI_UpgradeMenu_BuyButtons::upgradeButton_Coin)
        .Field("upgradeButton_Diamond", &UI_UpgradeMenu_BuyButtons::upgradeButton_Diamond)
        .Field("upgradeButton_BattleCoin", &UI_UpgradeMenu_BuyButtons::upgradeButton_BattleCoin)
        .Field("upgradeButton_Coin_Diamond", &UI_UpgradeMenu_BuyButtons::upgradeButton_Coin_Diamond)
        .Field("upgradeButton_InstantUpgrade", &UI_UpgradeMenu_BuyButtons::upgradeButton_InstantUpgrade)
        .Field("upgradeButton_Equipment", &UI_UpgradeMenu_BuyButtons::upgradeButton_Equipment)
        .Field("upgradeButton_Max", &UI_UpgradeMenu_BuyButtons::upgradeButton_Max)
        .Field("weaponPartsLevel", &UI_UpgradeMenu_BuyButtons::weaponPartsLevel)
        .Field("weaponPartsLevelText", &UI_UpgradeMenu_BuyButtons::weaponPartsLevelText);
}

void UI_UpgradeMenu_BuyButtons::Awake() {
    using Self = UI_UpgradeMenu_BuyButtons;
    engine::Ref<Self> self(this);
    // Adds a click handler to a block's own object when child is null, or to its named child
    // otherwise. A missing block, child or Button component is skipped silently, so a renamed
    // child leaves its button without a handler.
    auto bind = [self](engine::GameObject* button, const char* child, void (Self::*handler)()) {
        if (!button) return;
        engine::Transform* t = child ? button->GetTransform().Find(child) : &button->GetTransform();
        engine::Button* b = t ? t->GetGameObject()->GetComponent<engine::Button>() : nullptr;
        if (b)
            b->onClick.AddListener([self, handler] {
                if (Self* s = self.Get()) (s->*handler)();
            });
    };
    bind(ObjectOf(upgradeButton_Coin), nullptr, &Self::Click_UpgradeButton_Coin);
    bind(ObjectOf(upgradeButton_Diamond), nullptr, &Self::Click_UpgradeButton_Diamond);
    bind(ObjectOf(upgradeButton_BattleCoin), nullptr, &Self::Click_UpgradeButton_BattleCoin);
    bind(ObjectOf(upgradeButton_Coin_Diamond), "Button_Coin", &Self::Click_UpgradeButton_CoinDiamond_Coin);
    bind(ObjectOf(upgradeButton_Coin_Diamond), "Button_BattleCoin", &Self::Click_UpgradeButton_CoinDiamond_BattleCoin);
    bind(ObjectOf(upgradeButton_Coin_Diamond), "Button_Diamond", &Self::Click_UpgradeButton_CoinDiamond_Diamond);
    bind(ObjectOf(upgradeButton_InstantUpgrade), "Button_Diamond", &Self::Click_UpgradeButton_InstantUpgrade_Diamond);
}

// Hides the level label along with the blocks. CheckBuyButton calls this first, so each of its
// early returns leaves nothing shown except what it switched on itself.
void UI_UpgradeMenu_BuyButtons::DisableBuyButtons() {
    for (engine::GameObject* go : {ObjectOf(upgradeButton_Coin), ObjectOf(upgradeButton_Diamond),
                                   ObjectOf(upgradeButton_BattleCoin), ObjectOf(upgradeButton_Coin_Diamond),
                                   ObjectOf(upgradeButton_InstantUpgrade), ObjectOf(upgradeButton_Equipment),
                                   ObjectOf(upgradeButton_Max), weaponPartsLevel.Get()})
        if (go) go->SetActive(false);
}

// Returns the first active block, which is enough because CheckBuyButton hides all of them and
// then shows at most one. The equipment block and the level label are not considered.
engine::GameObject* UI_UpgradeMenu_BuyButtons::ShownButton() const {
    for (engine::GameObject* go : {ObjectOf(upgradeButton_Coin), ObjectOf(upgradeButton_Diamond),
                                   ObjectOf(upgradeButton_BattleCoin), ObjectOf(upgradeButton_Coin_Diamond),
                                   ObjectOf(upgradeButton_InstantUpgrade), ObjectOf(upgradeButton_Max)})
        if (go && go->ActiveSelf()) return go;
    return nullptr;
}

// Rebuilds the whole block from saved progress for the given weapon and the open tab. Call it
// after anything that changes the level, the delivery time or the tab, since the click handlers
// use the prices and rows cached here.
void UI_UpgradeMenu_BuyButtons::CheckBuyButton(const std::string& key) {
    DisableBuyButtons();
    weaponKey = key;
    UI_UpgradeMenu* screen = ui_UpgradeMenu.Get();
    UI_UpgradeMenu_SelectTab* tabs = screen ? screen->ui_UpgradeMenu_SelectTab.Get() : nullptr;
    partsType = tabs ? tabs->currentPartsType : PartsType::None;
    UserSecureDataManager* progress = armory::Progress();
    BalanceDataManager_v2* balance = armory::Balance();
    if (!progress || !balance) return;
    const int32_t level = progress->GetSelectedWeaponParts(weaponKey, partsType);
    auto tables = balance->GetWeaponPartsData(weaponKey + "_Parts");
    // The tables are copied into a member because rows points into them. That pointer must not be
    // kept past the next call, which replaces the copy.
    weaponPartsData = tables ? *tables : DataParts{};
    const int type = static_cast<int>(partsType);
    // Part types 1 to 7 have a table; None and anything else must not reach List or the row
    // lookups below.
    const bool isPart = type >= 1 && type <= 7;
    const auto* rows = isPart ? weaponPartsData.List(partsType) : nullptr;
    auto showLevel = [this](int32_t n) {
        SetActive(weaponPartsLevel, true);
        if (LocalizationItem* t = weaponPartsLevelText.Get()) t->SetText_UIText(n);
    };
    if (isPart && IsMaxLevel(weaponKey, partsType, level)) {
        if (engine::GameObject* go = ObjectOf(upgradeButton_Max)) go->SetActive(true);
        showLevel(level);
        if (screen && screen->ui_UpgradeMenu_SetData) screen->ui_UpgradeMenu_SetData->ResetLvUp();
        return;
    }
    if (!isPart) return;
    // IsMaxLevel returned false, so level is at least 0 and level + 1 is inside the table. The two
    // rows differ on purpose: at stored level 2, row 3 holds the stats to be gained, while row 2
    // holds the cost of leaving level 2.
    partSpec = (*rows)[static_cast<size_t>(level + 1)];
    partCostSpec = (*rows)[static_cast<size_t>(level)];
    showLevel(level + 1);
    if (screen && screen->ui_UpgradeMenu_SetData) screen->ui_UpgradeMenu_SetData->SetLvUp(partSpec);

    const auto type1 = static_cast<BuyType>(Int(partCostSpec.upgradeCostType_1));
    const auto type2 = static_cast<BuyType>(Int(partCostSpec.upgradeCostType_2));
    // With one currency the upgrade is immediate: these three buttons lead to BuyItem and never
    // start a delivery. An unlisted currency type shows no button.
    if (Int(partCostSpec.upgradeCostType_2) < 1) {
        switch (type1) {
            case BuyType::Diamond:
                diamondPrice = partCostSpec.upgradeCost_1;
                if (auto* b = upgradeButton_Diamond.Get()) b->GetGameObject()->SetActive(true), SetText(b->textDiamond, diamondPrice);
                break;
            case BuyType::Coin:
                coinPrice = partCostSpec.upgradeCost_1;
                if (auto* b = upgradeButton_Coin.Get()) b->GetGameObject()->SetActive(true), SetText(b->textCoin, coinPrice);
                break;
            case BuyType::BattleCoin:
                battleCoinPrice = partCostSpec.upgradeCost_1;
                if (auto* b = upgradeButton_BattleCoin.Get())
                    b->GetGameObject()->SetActive(true), SetText(b->textBattleCoin, battleCoinPrice);
                break;
            default:
                break;
        }
    } else if (progress->GetWeaponPartsDeliveryTime(weaponKey, partsType) != 0) {
        // Two currencies and a stored due time mean the part is already paid for and on its way,
        // so only the option to finish it early is offered.
        if (auto* b = upgradeButton_InstantUpgrade.Get()) {
            b->GetGameObject()->SetActive(true);
            if (LocalizationItem* t = b->textLevel.Get()) t->SetText_UIText(level + 1);
            // The full diamond cost stands only until the first Tick replaces it with the share
            // for the time left.
            diamondPrice = partCostSpec.upgradeDiaCost;
            SetText(b->textDiamond, diamondPrice);
            b->SetOpenTime(weaponKey, partsType, partCostSpec);
            if (type1 == BuyType::BattleCoin && type2 == BuyType::Diamond) b->Set_BattleCoinDiamond();
            else b->Set_CoinDiamond();
        }
    } else if (auto* b = upgradeButton_Coin_Diamond.Get()) {
        b->GetGameObject()->SetActive(true);
        if (type1 == BuyType::Coin) {
            coinPrice = partCostSpec.upgradeCost_1;
            SetText(b->textCoin, coinPrice);
            b->Set_CoinDiamond();
        } else if (type1 == BuyType::BattleCoin) {
            battleCoinPrice = partCostSpec.upgradeCost_1;
            SetText(b->textCoin, battleCoinPrice);
            b->Set_BattleCoinDiamond();
        }
        // The second currency is the price for skipping the wait; the first one, set above, buys
        // the upgrade with a delivery time.
        if (type2 == BuyType::Diamond) {
            diamondPrice = partCostSpec.upgradeCost_2;
            SetText(b->textDiamond, diamondPrice);
        }
        b->SetOpenTime(weaponKey, partsType, partCostSpec);
    }
    // Passes the level on offer, not the owned one, to the lobby display. The early returns above
    // mean this runs only when there is a next level.
    MainMenu* lobby = MainMenu::Instance();
    if (Weapon3DManager* display = lobby ? lobby->weapon3DManager.Get() : nullptr)
        display->SetGunParts(weaponKey, partsType, level + 1, true);
}

// Answers true whenever a next level cannot be confirmed: no services, a part type outside 1 to 7,
// no limit entry or no table. Callers treat true as a refusal, so missing data blocks the purchase
// rather than reading past a table.
bool UI_UpgradeMenu_BuyButtons::IsMaxLevel(const std::string& weapon, PartsType part, int32_t level) {
    BalanceDataManager_v2* balance = armory::Balance();
    UserSecureDataManager* progress = armory::Progress();
    const int type = static_cast<int>(part);
    if (!balance || !progress || type < 1 || type > 7) return true;
    const auto maxLv = balance->GetDataPartsMaxLV();
    // The limits come from the list for the current user mode, so the same part can be at its
    // maximum in one mode and not in the other. The reference is bound to a temporary, which lives
    // as long as the reference does.
    const auto& maxList = !maxLv ? std::vector<std::string>{}
                          : progress->GetUserMode() == GameDefine::UserMode::PvP ? maxLv->PVP_PartsMaxLV
                                                                                  : maxLv->Normal_PartsMaxLV;
    // The list starts at part type 1, hence the index type - 1. A missing entry gives a limit of
    // 0, which every level meets. The table can stop earlier than the limit: with a limit of 10
    // but 6 rows, level 5 is the top because row 6 does not exist.
    const int32_t maxLevel = type - 1 < static_cast<int>(maxList.size()) ? Int(maxList[type - 1]) : 0;
    const auto tables = balance->GetWeaponPartsData(weapon + "_Parts");
    const auto* rows = tables ? tables->List(part) : nullptr;
    // A stored level at or past the top, or a table that ends before the next row, is the maximum.
    return level >= maxLevel || !rows || level + 1 >= static_cast<int32_t>(rows->size()) || level < 0;
}

// Tests and logs in one place. Pay calls it before charging and BuyItem calls it again before
// raising, because BuyItem is also reached from the countdown without a payment.
bool UI_UpgradeMenu_BuyButtons::RefusedAtMax(const std::string& weapon, PartsType part) {
    UserSecureDataManager* progress = armory::Progress();
    const int32_t level = progress ? progress->GetSelectedWeaponParts(weapon, part) : 0;
    if (!IsMaxLevel(weapon, part, level)) return false;
    engine::Log::Warn("UI_UpgradeMenu_BuyButtons: " + weapon + " " + GameDefine::ToString(part) + " is at level " +
                      std::to_string(level) + ", its maximum; nothing is charged or raised");
    return true;
}

// Returns true only after the reduced balance has been stored, so callers may grant the upgrade on
// true and must do nothing on false. Any currency other than Coin or Diamond is taken from the
// battle coins.
bool UI_UpgradeMenu_BuyButtons::Pay(BuyType currency, const std::string& price) {
    UserSecureDataManager* progress = armory::Progress();
    if (!progress) return false;
    // The max mark hides every pay button, but a handler may still be called while it shows.
    if (RefusedAtMax(weaponKey, partsType)) return false;
    CurrencyAmount balance = currency == BuyType::Coin      ? progress->GetCoin()
                             : currency == BuyType::Diamond ? progress->GetDiamond()
                                                            : progress->GetBattleCoin();
    // The balance is a local value until the matching setter below stores it, so a refusal here
    // leaves progress untouched.
    if (!CurrencyUtils::IsMore(balance, price)) return false;
    CurrencyUtils::Subtract(balance, price);
    if (currency == BuyType::Coin) progress->SetCoin(balance);
    else if (currency == BuyType::Diamond) progress->SetDiamond(balance);
    else progress->SetBattleCoin(balance);
    if (UI_UpgradeMenu* screen = ui_UpgradeMenu.Get())
        if (UI_TopMenu* bar = screen->uiTopMenu.Get()) bar->SetView();
    return true;
}

// Called once the first currency is paid. The level is not raised yet; only the due time is
// stored, using the cost row from the last CheckBuyButton.
void UI_UpgradeMenu_BuyButtons::StartDelivery() {
    UserSecureDataManager* progress = armory::Progress();
    if (!progress) return;
    const int32_t seconds = DeliverySeconds(partCostSpec);
    progress->SetWeaponPartsDeliveryTime(weaponKey, partsType, Now() + seconds * engine::DateTime::TicksPerSecond);
    engine::EventLog::Emit("part_delivery",
                           {{"weapon", weaponKey}, {"part", GameDefine::ToString(partsType)}, {"seconds", seconds}},
                           "part delivery: " + weaponKey + " " + GameDefine::ToString(partsType) + " in " +
                               std::to_string(seconds) + " s");
    // The stored time is now set, so this call swaps the two-currency offer for the
    // instant-upgrade block and starts its countdown.
    CheckBuyButton(weaponKey);
}

void UI_UpgradeMenu_BuyButtons::Click_UpgradeButton_Coin() {
    if (Pay(BuyType::Coin, coinPrice)) BuyItem();
}
void UI_UpgradeMenu_BuyButtons::Click_UpgradeButton_Diamond() {
    if (Pay(BuyType::Diamond, diamondPrice)) BuyItem();
}
void UI_UpgradeMenu_BuyButtons::Click_UpgradeButton_BattleCoin() {
    if (Pay(BuyType::BattleCoin, battleCoinPrice)) BuyItem();
}
void UI_UpgradeMenu_BuyButtons::Click_UpgradeButton_CoinDiamond_Coin() {
    if (Pay(BuyType::Coin, coinPrice)) StartDelivery();
}
void UI_UpgradeMenu_BuyButtons::Click_UpgradeButton_CoinDiamond_BattleCoin() {
    if (Pay(BuyType::BattleCoin, battleCoinPrice)) StartDelivery();
}
// Diamonds skip the wait, so the level rises at once. There is no due time to clear, because this
// block is shown only while none is stored.
void UI_UpgradeMenu_BuyButtons::Click_UpgradeButton_CoinDiamond_Diamond() {
    if (Pay(BuyType::Diamond, diamondPrice)) BuyItem();
}
void UI_UpgradeMenu_BuyButtons::Click_UpgradeButton_InstantUpgrade_Diamond() {
    if (!Pay(BuyType::Diamond, diamondPrice)) return;
    // Cleared before BuyItem for the same reason as in Tick. A failed payment returns above, which
    // leaves the delivery running.
    if (UserSecureDataManager* progress = armory::Progress()) progress->SetWeaponPartsDeliveryTime(weaponKey, partsType, 0);
    // The running timer has its own copy of the due time. Left alone, it would reach zero later
    // and raise the level a second time.
    if (auto* b = upgradeButton_InstantUpgrade.Get()) b->openTimer.Dispose();
    BuyItem();
}

// Raises the level by one and refreshes the screen. It charges nothing itself, so call it only
// after a successful Pay or a finished delivery.
void UI_UpgradeMenu_BuyButtons::BuyItem() {
    if (GameSoundManager* sound = armory::Sound()) sound->Play_ES_Button_Complete();
    UserSecureDataManager* progress = armory::Progress();
    if (!progress) return;
    const std::string weapon = progress->GetSelectedWeapon();
    UI_UpgradeMenu* screen = ui_UpgradeMenu.Get();
    UI_UpgradeMenu_SelectTab* tabs = screen ? screen->ui_UpgradeMenu_SelectTab.Get() : nullptr;
    const PartsType part = tabs ? tabs->currentPartsType : partsType;
    if (RefusedAtMax(weapon, part)) return;
    // The stored level is read again here instead of being taken from the cached rows: stored 2
    // becomes 3.
    const int32_t level = progress->GetSelectedWeaponParts(weapon, part) + 1;
    progress->SetSelectedWeaponParts(weapon, part, level);
    engine::EventLog::Emit("part_level", {{"weapon", weapon}, {"part", GameDefine::ToString(part)}, {"level", level}},
                           "part level: " + weapon + " " + GameDefine::ToString(part) + " " + std::to_string(level));
    // Runs after the refresh below has handed the display its new part. Only the part type is
    // captured; the lobby and display are looked up again because they may be gone five frames
    // later.
    engine::Timers::AfterFrames(5, [part] {
        MainMenu* lobby = MainMenu::Instance();
        Weapon3DManager* display = lobby ? lobby->weapon3DManager.Get() : nullptr;
        engine::Transform* anchor = display ? display->PartAnchor(part) : nullptr;
        if (!anchor) return;
        for (engine::Transform* child : anchor->Children())
            if (GunParts* flash = child->GetGameObject()->GetComponent<GunParts>()) flash->PlayEffect_Get();
    });
    if (screen) screen->SetDatas();
    // Reloads the level just stored, which brings up the next level's price or the max mark.
    CheckBuyButton(weapon);
}
