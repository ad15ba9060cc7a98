// The armory as a player meets it in the lobby: the buy block's variants and payments, the weapon list,
// the gun-type screen with its sale, the later-chapter confirmation and the coin count.
#include <gtest/gtest.h>

#include "armory/ArmoryNotices.h"
#include "armory/BuyButtonViews.h"
#include "armory/UI_ArmoryMenu_1.h"
#include "armory/UI_ArmoryMenu_2.h"
#include "armory/UI_ArmoryMenu_2_BuyButtons.h"
#include "armory/UI_ArmoryMenu_2_Status_Bar.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "armory/Weapon3DManager.h"
#include "core/MainMenu.h"
#include "lobby/UI_TopMenu.h"
#include "net/PlatformServices.h"
#include "tests/armory/ArmoryFixture.h"

namespace {

// Adds to the booted lobby two ways to reach the armory: opening the weapon list for a gun type,
// and fetching the buy block inside it. Both look the screen up by name, so every test works on
// the object the popup manager holds.
class Armory : public ArmoryFixture {
protected:
    // Shows the list before asking for it, then sets the gun type, which fills the list. Gives
    // null when the screen is not there, which callers assert on.
    UI_ArmoryMenu_2* OpenList(GameDefine::GunType type) {
        ui->Show("UI_ArmoryMenu_2");
        auto* list = ui->Get<UI_ArmoryMenu_2>("UI_ArmoryMenu_2");
        if (list) list->SetGunType(type);
        return list;
    }
    // Reuses the list screen if the manager already has one and otherwise opens it on the sniper
    // rifles, so a test can ask for the block first. Null means that the screen could not be had.
    UI_ArmoryMenu_2_BuyButtons* Block() {
        auto* list = ui->Get<UI_ArmoryMenu_2>("UI_ArmoryMenu_2");
        if (!list) list = OpenList(GameDefine::GunType::SniperRifle);
        return list ? list->ui_ArmoryMenu_2_BuyButtons.Get() : nullptr;
    }
    // Names the variant now showing, or "none" when there is none, so that a table row can expect
    // the absence of a button as plain text.
    std::string Shown(UI_ArmoryMenu_2_BuyButtons* b) {
        engine::GameObject* v = b->ShownVariant();
        return v ? v->Name() : "none";
    }
};

// One weapon row per case: price set and form, tier against the limit of 0, sale of 25 % or none.
struct VariantRow {
    const char* name;
    // "1" makes the premium half of the prices count, "0" the normal half.
    const char* isPremium;
    // PriceRow writes these from column 5 on. A row with only four entries leaves the normal
    // prices of the copied weapon in place, which must then play no part in the result.
    std::vector<std::string> prices;  // premium type 1, cost 1, type 2, cost 2, normal type 1, cost 1, type 2, cost 2
    // Compared with a limit of 0: "0" may be bought, "1" and "2" lie beyond it.
    const char* tier;
    bool onSale;
    const char* variant;
    // The three amounts are what the block must hold after its check; "0" means that the currency
    // was not priced at all.
    const char* coin;
    const char* diamond;
    const char* battleCoin;
};

// The sale takes a quarter off: 400 becomes 300, 40 becomes 30, and 999 gives 749.25, kept as 749.
// Types 1, 2 and 3 stand for coins, diamonds and battle coins. Only prices with coins in them have
// an under-tier variant here: diamonds alone keep their plain button at tier 2, and battle coins
// ignore both tier and sale.
const VariantRow kVariants[] = {
    {"two currencies", "0", {"0", "0", "0", "0", "1", "400", "2", "40"}, "0", false, "BuyButton_CoinDiamond", "400", "40", "0"},
    {"two currencies on sale, premium set", "1", {"1", "400", "2", "999"}, "0", true, "BuyButton_Coin_Diamond_Sale", "300", "749", "0"},
    {"two currencies beyond the limit", "0", {"0", "0", "0", "0", "1", "400", "2", "40"}, "1", false,
     "BuyButton_Coin_Diamond_UnderTier", "400", "40", "0"},
    {"two currencies beyond the limit on sale", "0", {"0", "0", "0", "0", "1", "400", "2", "40"}, "1", true,
     "BuyButton_Coin_Diamond_UnderTier_Sale", "300", "30", "0"},
    {"coins", "0", {"0", "0", "0", "0", "1", "400", "0", "0"}, "0", false, "BuyButton_Coin", "400", "0", "0"},
    {"coins on sale", "0", {"0", "0", "0", "0", "1", "999", "0", "0"}, "0", true, "BuyButton_Coin_Sale", "749", "0", "0"},
    {"coins beyond the limit", "0", {"0", "0", "0", "0", "1", "400", "0", "0"}, "2", false, "BuyButton_Coin_UnderTier", "400", "0", "0"},
    {"coins beyond the limit on sale", "0", {"0", "0", "0", "0", "1", "400", "0", "0"}, "2", true,
     "BuyButton_Coin_UnderTier_Sale", "300", "0", "0"},
    {"diamonds at any tier", "1", {"2", "350", "0", "0"}, "2", false, "BuyButton_Diamond", "0", "350", "0"},
    {"diamonds on sale", "1", {"2", "400", "0", "0"}, "2", true, "BuyButton_Diamond_Sale", "0", "300", "0"},
    {"battle coins on sale keep their price", "0", {"0", "0", "0", "0", "3", "500", "0", "0"}, "2", true,
     "BuyButton_BattleCoin", "0", "0", "500"},
    {"currency 0 has no button", "0", {"0", "0", "0", "0", "0", "500", "0", "0"}, "0", false, "none", "0", "0", "0"},
    {"currency 4 has no button", "0", {"0", "0", "0", "0", "4", "500", "0", "0"}, "0", false, "none", "0", "0", "0"},
};

}  // namespace

// Rewrites one test weapon for each table row and lets the same block judge it again, so the cases
// also show that nothing of the previous weapon stays on screen. Labels, a locked press and the
// owned and equipped states follow on that same weapon.
TEST_F(Armory, EachWeaponShowsTheOneVariantItsPricesTierAndSaleCall) {
    UI_ArmoryMenu_2_BuyButtons* block = Block();
    ASSERT_NE(block, nullptr);
    progress->SetMaxTierCanBuy(0);
    for (const VariantRow& row : kVariants) {
        SCOPED_TRACE(row.name);
        // Each pass starts again from the shipped weapon's row, so a short price list never
        // inherits prices from the case before it.
        PriceRow("Key_SniperRifle_Test", row.isPremium, row.prices, row.tier);
        // Cleared by hand, so that an amount left by the previous row cannot pass for this row's
        // result.
        block->coinPrice = block->diamondPrice = block->battleCoinPrice = "0";
        // The sale has to be settled before the check below reads it. Without the reset in the
        // other branch, a sale from an earlier row would still apply to this same key.
        if (row.onSale) block->SetSaleData("Key_SniperRifle_Test", 0.25f);
        else block->saleGunKey.reset();
        block->CheckBuyButton("Key_SniperRifle_Test");
        EXPECT_EQ(Shown(block), row.variant);
        EXPECT_EQ(block->coinPrice, row.coin);
        EXPECT_EQ(block->diamondPrice, row.diamond);
        EXPECT_EQ(block->battleCoinPrice, row.battleCoin);
    }
    // The labels of a sale variant beyond the limit: discounted price, former price, tier, badge.
    PriceRow("Key_SniperRifle_Test", "0", {"0", "0", "0", "0", "1", "400", "0", "0"}, "2");
    block->SetSaleData("Key_SniperRifle_Test", 0.25f);
    block->CheckBuyButton("Key_SniperRifle_Test");
    auto* locked = block->buyButton_Coin_UnderTier_Sale.Get();
    // 400 less 25 % is 300, with the former 400 beside it. The tier label counts from one, so tier
    // 2 reads "3".
    EXPECT_EQ(TextOf(locked->textCoin), "300");
    EXPECT_EQ(TextOf(locked->textCoinSale), "400");
    EXPECT_EQ(TextOf(locked->textTier), "3");
    EXPECT_TRUE(locked->armorySaleTag->ActiveSelf());
    EXPECT_EQ(TextOf(locked->armorySaleTagText), "25%");
    // Its press does nothing.
    SetCoins("100000");
    // The 100,000 coins far exceed the price of 300, so only the tier can be what holds the
    // purchase back.
    block->Click_BuyButton_Coin_UnderTier_Sale();
    EXPECT_FALSE(progress->IsBuyWeapon("Key_SniperRifle_Test"));

    // Owned and equipped weapons: the equipped one even when the owned list does not hold it.
    block->CheckBuyButton(progress->GetSelectedWeapon());
    EXPECT_EQ(Shown(block), "BuyButton_NowEquipment");
    // Owned but not equipped: the block offers to equip it instead of selling it.
    progress->AddBuyWeaponList("Key_SniperRifle_Test");
    block->CheckBuyButton("Key_SniperRifle_Test");
    EXPECT_EQ(Shown(block), "BuyButton_Equipment");
    // This key holds the names of two gun types; the assault rifle must win over the sniper rifle
    // prefix.
    EXPECT_EQ(UI_ArmoryMenu_2_BuyButtons::WhatGunType("Key_SniperRifle_AssaultRifle"), GameDefine::GunType::AssaultRifle);
    EXPECT_EQ(UI_ArmoryMenu_2_BuyButtons::WhatGunType("Key_Knife"), GameDefine::GunType::None);
}

// Walks one weapon priced at 4,000 coins through a refused and a successful purchase with the same
// button, then checks every place the purchase must reach: owned list, equipped weapon, balance,
// achievement, labels and event log.
TEST_F(Armory, APurchasePaysEquipsAndRaisesTheAchievementOnce) {
    UI_ArmoryMenu_2_BuyButtons* block = Block();
    ASSERT_NE(block, nullptr);
    std::vector<GameDefine::GunType> achieved;
    // Records every call with its type, so the comparison further down catches a missing, repeated
    // or wrongly typed achievement alike.
    core->achievementManager->BuyGunAchievementAction = [&](GameDefine::GunType t) { achieved.push_back(t); };
    // Raises the limit so that this weapon gets the ordinary two-currency button and not a locked
    // one.
    progress->SetMaxTierCanBuy(1);

    // One coin short: nothing happens.
    SetCoins("3999");
    block->CheckBuyButton("Key_SniperRifle_T1-1");
    ASSERT_EQ(Shown(block), "BuyButton_CoinDiamond");
    // Press only tells that the button was found and took the click. Whether anything was bought
    // has to be read from the progress data.
    ASSERT_TRUE(Press("UI_ArmoryMenu_2", "BuyButtons/BuyButton_CoinDiamond/Button_Coin"));
    EXPECT_FALSE(progress->IsBuyWeapon("Key_SniperRifle_T1-1"));
    EXPECT_EQ(Amount(progress->GetCoin()), "3,999");

    // The exact amount is enough and leaves nothing.
    SetCoins("4000");
    ASSERT_TRUE(Press("UI_ArmoryMenu_2", "BuyButtons/BuyButton_CoinDiamond/Button_Coin"));
    EXPECT_TRUE(progress->IsBuyWeapon("Key_SniperRifle_T1-1"));
    EXPECT_EQ(progress->GetSelectedWeapon(), "Key_SniperRifle_T1-1");
    EXPECT_EQ(Amount(progress->GetCoin()), "0");
    // A list of exactly one entry also proves that the refused press before it raised nothing.
    EXPECT_EQ(achieved, std::vector<GameDefine::GunType>{GameDefine::GunType::SniperRifle});
    EXPECT_EQ(Shown(block), "BuyButton_NowEquipment");
    auto* list = ui->Get<UI_ArmoryMenu_2>("UI_ArmoryMenu_2");
    // The top bar must follow the spending while the list stays open; nothing reopens the screen
    // here.
    EXPECT_EQ(TextOf(list->uiTopMenu->text_Coin), "0");
    const auto bought = engine::EventLog::Find("weapon_bought");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].fields,
              (nlohmann::json{{"weapon", "Key_SniperRifle_T1-1"}, {"currency", "Coin"}, {"price", "4000"}}));
    // Takes the last event, since the weapon just bought must be the latest one equipped, whatever
    // was equipped before.
    EXPECT_EQ(engine::EventLog::Find("weapon_equipped").back().fields["weapon"], "Key_SniperRifle_T1-1");
}

// Goes through the confirmation dialog three times with a price of 40 diamonds: cancelled,
// confirmed with 39 left, and confirmed with 41. The balance is what decides at the moment of
// confirming, not when the dialog opened.
TEST_F(Armory, BeyondTheTierLimitTheConfirmationDecidesAndTestsTheBalanceAgain) {
    UI_ArmoryMenu_2_BuyButtons* block = Block();
    ASSERT_NE(block, nullptr);
    progress->SetMaxTierCanBuy(0);
    SetDiamonds("40");
    // Selects the weapon by the list's own tap, so that the list and its buy block agree on the
    // weapon before the dialog is asked for.
    ui->Get<UI_ArmoryMenu_2>("UI_ArmoryMenu_2")->ui_ArmoryMenu_2_BottomScroll->SetTap_Weapon("Key_SniperRifle_T1-1");
    ASSERT_EQ(Shown(block), "BuyButton_Coin_Diamond_UnderTier");
    // The coin control of a locked two-currency weapon does nothing; diamonds ask first.
    ASSERT_TRUE(Press("UI_ArmoryMenu_2", "BuyButtons/BuyButton_Coin_Diamond_UnderTier/Button_Coin"));
    EXPECT_FALSE(ui->CheckIsView("UI_PopUp_ArmoryMenu_Buy_Theme_Diamond"));
    ASSERT_TRUE(Press("UI_ArmoryMenu_2", "BuyButtons/BuyButton_Coin_Diamond_UnderTier/Button_Diamond"));
    ASSERT_TRUE(ui->CheckIsView("UI_PopUp_ArmoryMenu_Buy_Theme_Diamond"));
    auto* confirm = ui->Get<UI_PopUp_ArmoryMenu_Buy_Theme_Diamond>("UI_PopUp_ArmoryMenu_Buy_Theme_Diamond");
    EXPECT_EQ(TextOf(confirm->itemPrice), "40");
    EXPECT_TRUE(confirm->diamond->ActiveSelf());
    EXPECT_FALSE(confirm->coin->ActiveSelf());
    EXPECT_EQ(confirm->weaponName, "Marksman Sniper Rifle");

    // Cancel buys nothing.
    ASSERT_TRUE(Press("UI_PopUp_ArmoryMenu_Buy_Theme_Diamond", "Panel/Button_Cancel"));
    EXPECT_FALSE(progress->IsBuyWeapon("Key_SniperRifle_T1-1"));
    EXPECT_EQ(Amount(progress->GetDiamond()), "40");

    // Diamonds spent while the dialog was open: the confirmation buys nothing.
    ASSERT_TRUE(Press("UI_ArmoryMenu_2", "BuyButtons/BuyButton_Coin_Diamond_UnderTier/Button_Diamond"));
    // One below the price, and only after the dialog is up: a test made just on opening would let
    // this purchase through.
    SetDiamonds("39");
    ASSERT_TRUE(Press("UI_PopUp_ArmoryMenu_Buy_Theme_Diamond", "Panel/Button_Buy"));
    EXPECT_FALSE(progress->IsBuyWeapon("Key_SniperRifle_T1-1"));
    EXPECT_EQ(Amount(progress->GetDiamond()), "39");
    // The dialog closes even when the purchase is refused, which lets the next step open it
    // afresh.
    EXPECT_FALSE(ui->CheckIsView("UI_PopUp_ArmoryMenu_Buy_Theme_Diamond"));

    SetDiamonds("41");
    ASSERT_TRUE(Press("UI_ArmoryMenu_2", "BuyButtons/BuyButton_Coin_Diamond_UnderTier/Button_Diamond"));
    ASSERT_TRUE(Press("UI_PopUp_ArmoryMenu_Buy_Theme_Diamond", "Panel/Button_Buy"));
    EXPECT_TRUE(progress->IsBuyWeapon("Key_SniperRifle_T1-1"));
    // 41 less 40 leaves 1, so the price was charged exactly once.
    EXPECT_EQ(Amount(progress->GetDiamond()), "1");
}

// Follows one list screen through several openings: the chapter limit, the starting selection, a
// tap, a change of gun type and the sale badge. The scroll and view pointers taken early are used
// to the end, so the screen must keep these objects when it is shown again.
TEST_F(Armory, TheListSelectsTheEquippedWeaponAndHidesLaterChapters) {
    balance->SetData("ChapterMax", "0");
    // Opened after the chapter limit is set to 0, because the rows are chosen while the list
    // fills; a later change needs another opening.
    UI_ArmoryMenu_2* list = OpenList(GameDefine::GunType::SniperRifle);
    ASSERT_NE(list, nullptr);
    auto* scroll = list->ui_ArmoryMenu_2_BottomScroll.Get();
    for (const auto& row : scroll->scrollList) EXPECT_EQ(balance->GetWeaponTier(row.weaponKey), 0) << row.weaponKey;
    EXPECT_EQ(scroll->scrollList.size(), 7u);
    EXPECT_EQ(list->selectItem, "Key_SniperRifle_T0-1");
    EXPECT_EQ(TextOf(list->weaponName), "Recruit Sniper Rifle");
    // The selected cell is marked; the cell object carries its weapon's name.
    engine::ListView* view = scroll->ScrollView_ArmoryMenu2.Get();
    // Index 1, since the list begins with Key_SniperRifle_T0-0 and the equipped T0-1 comes second.
    auto* cell = static_cast<ScrollItem_ArmoryMenu2*>(view->ActiveCellView(1));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetGameObject()->Name(), "Key_SniperRifle_T0-1");
    EXPECT_TRUE(cell->Tab_Weapon_On->ActiveSelf());
    EXPECT_FALSE(cell->Tab_Weapon_Off->ActiveSelf());

    // A tap on another cell selects it.
    auto* other = static_cast<ScrollItem_ArmoryMenu2*>(view->ActiveCellView(2));
    ASSERT_TRUE(other->Tab_Weapon_Off->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(list->selectItem, "Key_SniperRifle_T0-2");
    // Both cells are checked, as selecting one must also clear the mark on the other.
    EXPECT_TRUE(other->Tab_Weapon_On->ActiveSelf());
    EXPECT_FALSE(cell->Tab_Weapon_On->ActiveSelf());

    // A type outside 2 to 5 lists the rifles; another type opens on its first weapon.
    list = OpenList(static_cast<GameDefine::GunType>(7));
    // Type 7 is outside the range, so the first row must be a rifle again.
    EXPECT_EQ(scroll->scrollList.front().weaponKey, "Key_SniperRifle_T0-0");
    list = OpenList(GameDefine::GunType::ShotGun);
    EXPECT_EQ(list->selectItem, "Key_ShotGun_T0-0");

    // The sale weapon's cell wears the badge while it is not owned.
    balance->SetData("ChapterMax", "1");
    // The sale weapon is of tier 1, so it is listed only now that the chapter limit has been
    // raised to 1.
    list = OpenList(GameDefine::GunType::AssaultRifle);
    ASSERT_TRUE(list->saleGunKey);
    int badges = 0;
    for (engine::ListCellView* c : view->ActiveCellViews()) {
        auto* item = static_cast<ScrollItem_ArmoryMenu2*>(c);
        if (!item->armorySaleTag->ActiveSelf()) continue;
        ++badges;
        EXPECT_EQ(item->GetGameObject()->Name(), "Key_AssaultRifle_T1-1");
        EXPECT_EQ(TextOf(item->armorySaleTagText), "30%");
    }
    // The loop skips cells without a badge and would pass with none at all; this count makes sure
    // that the one expected was seen.
    EXPECT_EQ(badges, 1);
}

// Takes the gun-type screen through the life of a sale: offered, bought through the confirmation,
// gone once owned, then replaced by a weapon of no known type. The order matters, as each part
// starts from the state the last one left.
TEST_F(Armory, TheGunTypeScreenOffersTheSaleWhileItIsNotOwned) {
    ui->Show("UI_ArmoryMenu_1");
    auto* first = ui->Get<UI_ArmoryMenu_1>("UI_ArmoryMenu_1");
    ASSERT_NE(first, nullptr);
    // The server's sale: an assault rifle of tier 1, 30 % off.
    EXPECT_TRUE(first->BuyBtn->ActiveSelf());
    // The sale panel and the plain background stand in for each other: one is on when the other is
    // off, and after the purchase they swap.
    EXPECT_FALSE(first->Background->ActiveSelf());
    EXPECT_TRUE(first->SaleTags[0]->ActiveSelf());
    EXPECT_EQ(TextOf(first->salePercentTexts[0]), "30%");
    EXPECT_EQ(TextOf(first->saleWeaponName), "Vanguard Assault Rifle");
    EXPECT_FLOAT_EQ(MainMenu::Instance()->weapon3DManager->gunPos->LocalPosition().x, 0.0f);
    UI_ArmoryMenu_2_BuyButtons* panel = first->ui_ArmoryMenu_2_BuyButtons.Get();
    progress->SetMaxTierCanBuy(0);
    // Lowering the limit does not redraw the panel by itself; this call makes it judge the sale
    // weapon again. The 5600 expected below is 70 % of 8000.
    first->ShowSaleGun();
    EXPECT_EQ(panel->ShownVariant()->Name(), "BuyButton_Coin_Diamond_UnderTier_Sale");
    EXPECT_EQ(panel->coinPrice, "5600");

    // Beyond the limit, diamonds go through the confirmation, which names the weapon without a list screen.
    SetDiamonds("100");
    panel->Click_BuyButton_Coin_Diamond_UnderTier_Diamond_Sale();
    auto* confirm = ui->Get<UI_PopUp_ArmoryMenu_Buy_Theme_Diamond>("UI_PopUp_ArmoryMenu_Buy_Theme_Diamond");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->weaponName, "Vanguard Assault Rifle");
    ASSERT_TRUE(Press("UI_PopUp_ArmoryMenu_Buy_Theme_Diamond", "Panel/Button_Buy"));
    EXPECT_TRUE(progress->IsBuyWeapon("Key_AssaultRifle_T1-1"));

    // Owned now: no badge and no panel next time.
    ui->Hide("UI_ArmoryMenu_1");
    // Hidden and shown again because the screen looks at ownership as it opens.
    ui->Show("UI_ArmoryMenu_1");
    EXPECT_FALSE(first->BuyBtn->ActiveSelf());
    EXPECT_TRUE(first->Background->ActiveSelf());
    EXPECT_FALSE(first->SaleTags[0]->ActiveSelf());
    EXPECT_FALSE(MainMenu::Instance()->weapon3DManager->weapon3D->ActiveSelf());

    // A sale weapon whose key names no type: no badge, the panel shows, its shortcut does nothing.
    balance->SetArmoryMenuSaleGun(R"(["Key_Knife_T0-0"])");
    // The sale data changed under an open screen, so the check is run by hand.
    first->CheckArmoryMenuSale();
    for (auto& tag : first->SaleTags) EXPECT_FALSE(tag->ActiveSelf());
    EXPECT_TRUE(first->BuyBtn->ActiveSelf());
    first->Click_MoveToSaleGun();
    EXPECT_FALSE(ui->CheckIsView("UI_ArmoryMenu_2"));

    // A gun-type button opens the list and the list's close brings this screen back.
    ASSERT_TRUE(Press("UI_ArmoryMenu_1", "Button_Pistol"));
    EXPECT_TRUE(ui->CheckIsView("UI_ArmoryMenu_2"));
    EXPECT_FALSE(ui->CheckIsView("UI_ArmoryMenu_1"));
    ui->Hide("UI_ArmoryMenu_2");
    EXPECT_TRUE(ui->CheckIsView("UI_ArmoryMenu_1"));
}

// Opens the count anew for every amount, with the coins set first because the text is filled on
// opening. The amounts cover zero, a single digit, the first one to need a separator, and one with
// two separators.
TEST_F(Armory, TheCoinCountShowsTheFullAmount) {
    for (const auto& [coins, shown] : std::vector<std::pair<const char*, const char*>>{
             {"1234567", "1,234,567"}, {"5", "5"}, {"1000", "1,000"}, {"0", "0"}}) {
        SetCoins(coins);
        ui->Show("UI_PopUp_CoinCount");
        auto* count = ui->Get<UI_PopUp_CoinCount>("UI_PopUp_CoinCount");
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(TextOf(count->coinCount), shown);
        ASSERT_TRUE(Press("UI_PopUp_CoinCount", "Panel/Button_OK"));
        EXPECT_FALSE(ui->CheckIsView("UI_PopUp_CoinCount"));
    }
}

// Feeds three bars with different units and checks text and drawn width against the same scale,
// then the rules for the gain mark, which differ between an ordinary bar and the stability bar.
TEST_F(Armory, StatBarsDrawTheirValuesByUnitAndMarkGains) {
    UI_ArmoryMenu_2* list = OpenList(GameDefine::GunType::SniperRifle);
    ASSERT_NE(list, nullptr);
    auto bars = list->ui_ArmoryMenu_2_SetData->Bars();
    UI_ArmoryMenu_2_Status_Bar* stability = bars[2];
    UI_ArmoryMenu_2_Status_Bar* reload = bars[5];
    UI_ArmoryMenu_2_Status_Bar* attack = bars[0];
    // Measured from the bar itself, so the expected widths hold whatever size the layout gives it.
    const float width = engine::RectTransform::Of(attack->status_Back->GetGameObject())->RectSize().x;
    struct Row {
        UI_ArmoryMenu_2_Status_Bar* bar;
        float max, value;
        const char* text;
        float fill;  // of the back's width
    };
    // Fills are value over maximum: 2.35 / 5 is 0.47, and 750 / 500 is held at 1. The nearest
    // float to 2.35 lies slightly below it, so printing it plainly to one decimal would give 2.3;
    // the bar must show "2.4s".
    const Row rows[] = {{stability, 1.0f, 0.125f, "12.5%", 0.125f},
                        {reload, 5.0f, 2.35f, "2.4s", 0.47f},
                        {attack, 500.0f, 750.0f, "750", 1.0f}};  // above the scale: drawn full
    for (const Row& r : rows) {
        // The maximum goes in first, because both widths below are fractions of it.
        r.bar->SetMax(r.max);
        r.bar->SetNormal(r.value);
        // Four times the value tries the cap on the upgrade bar too: stability reaches 0.5 of the
        // width, while reload would reach 1.88 and is held at full.
        r.bar->SetUpgrade(r.value * 4.0f);
        EXPECT_EQ(TextOf(r.bar->normalText), r.text);
        EXPECT_NEAR(engine::RectTransform::Of(r.bar->status_Normal->GetGameObject())->sizeDelta.x, r.fill * width, 0.01f);
        EXPECT_NEAR(engine::RectTransform::Of(r.bar->status_Upgrade->GetGameObject())->sizeDelta.x,
                    std::min(1.0f, r.value * 4.0f / r.max) * width, 0.01f);
    }
    // An ordinary bar marks a change in either direction, so -3 shows the mark and only 0 hides
    // it.
    attack->SetLvUp(-3.0f);
    EXPECT_TRUE(attack->lvUp->ActiveSelf());
    attack->SetLvUp(0.0f);
    EXPECT_FALSE(attack->lvUp->ActiveSelf());
    // Stability marks a rise only: -0.1 stays hidden, while 0.05 shows and reads as a percentage
    // with two decimals.
    stability->SetStabilityLvUp(-0.1f);
    EXPECT_FALSE(stability->lvUp->ActiveSelf());
    stability->SetStabilityLvUp(0.05f);
    EXPECT_TRUE(stability->lvUp->ActiveSelf());
    EXPECT_EQ(TextOf(stability->lvUpText), "5.00 %.");
}
