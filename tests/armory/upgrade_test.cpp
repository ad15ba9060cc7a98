// The part upgrade screen as a player uses it: tabs, one- and two-price steps, a timed delivery counted
// down on the game clock, the instant finish, the required-stats panel and where hiding returns to.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "armory/UI_ArmoryMenu_2_Status_Bar.h"
#include "armory/UI_UpgradeMenu.h"
#include "armory/UI_UpgradeMenu_BuyButtons.h"
#include "core/GameUtils.h"
#include "core/data/LocalizationItem.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "tests/armory/ArmoryFixture.h"

namespace {

const char* kWeapon = "Key_SniperRifle_T0-1";

// A part row: gains, then the price of the step from this level to the next.
std::vector<std::string> Row(int level, const char* part, const char* attack, const char* reload, const char* type1,
                             const char* cost1, const char* getTime, const char* diaCost, const char* type2,
                             const char* cost2) {
    return {std::to_string(level), part, kWeapon, "1001", attack, "0", "0", "0", "0", reload,
            type1, cost1, getTime, diaCost, type2, cost2, "0", "0"};
}

class Upgrade : public ArmoryFixture {
protected:
    void SetUp() override {
        ArmoryFixture::SetUp();
        nlohmann::json parts;
        for (const char* p : {"Silencer", "Muzzle", "Ammo", "Body", "Grip", "Scope", "Magazine"})
            parts[p] = {Row(0, p, "0", "0", "1", "300", "0", "0", "0", "0"), Row(1, p, "12", "-0.1", "2", "7", "0", "0", "0", "0"),
                        Row(2, p, "5", "0", "0", "0", "0", "0", "0", "0")};
        parts["Muzzle"][0] = Row(0, "Muzzle", "0", "0", "1", "100", "600", "30", "2", "25");
        balance->SetData(std::string(kWeapon) + "_Parts", parts.dump());
        balance->SetData("PartsMaxLV", R"({"Normal_PartsMaxLV": ["2","2","2","2","2","2","2"], "PVP_PartsMaxLV": ["2","2","2","2","2","2","2"]})");
        balance->SetData("Premium_UpgradeTimeDownRate", "0.2");
        progress->SetSelectedWeapon(kWeapon);
        ui->Show("UI_UpgradeMenu");
        screen = ui->Get<UI_UpgradeMenu>("UI_UpgradeMenu");
        ASSERT_NE(screen, nullptr);
        block = screen->ui_UpgradeMenu_BuyButtons.Get();
        engine::Clock::SetUtcNow(engine::Clock::UtcNow(), false);
    }
    std::string Shown() {
        engine::GameObject* b = block->ShownButton();
        return b ? b->Name() : "none";
    }
    int Level(GameDefine::PartsType p) { return progress->GetSelectedWeaponParts(kWeapon, p); }
    // The clock stands still between these steps, so counted seconds come out exact.
    void Later(double seconds) { engine::Clock::Advance(seconds); }
    UI_UpgradeMenu* screen = nullptr;
    UI_UpgradeMenu_BuyButtons* block = nullptr;
};

}  // namespace

TEST_F(Upgrade, OnePriceStepsChargeTheStoredLevelsRowAndStopAtTheMaximum) {
    // Opened from the hub: no tab, no button.
    EXPECT_EQ(Shown(), "none");
    ASSERT_TRUE(Press("UI_UpgradeMenu", "Tabs/Tab_Silencer"));
    EXPECT_EQ(Shown(), "UpgradeButton_Coin");
    EXPECT_EQ(block->coinPrice, "300");
    // The preview is row 1's gains: attack up, reload shorter.
    auto* bars = screen->ui_UpgradeMenu_SetData.Get();
    EXPECT_TRUE(bars->status_Attack->lvUp->ActiveSelf());
    EXPECT_EQ(TextOf(bars->status_Attack->lvUpText), "12");
    EXPECT_TRUE(bars->status_ReloadTime->lvUp->ActiveSelf());
    EXPECT_FALSE(bars->status_Range->lvUp->ActiveSelf());

    SetCoins("299");
    ASSERT_TRUE(Press("UI_UpgradeMenu", "BuyButtons/UpgradeButton_Coin"));
    EXPECT_EQ(Level(GameDefine::PartsType::Silencer), 0);
    SetCoins("300");
    ASSERT_TRUE(Press("UI_UpgradeMenu", "BuyButtons/UpgradeButton_Coin"));
    EXPECT_EQ(Level(GameDefine::PartsType::Silencer), 1);
    EXPECT_EQ(Amount(progress->GetCoin()), "0");
    EXPECT_EQ(engine::EventLog::Find("part_level").back().fields,
              (nlohmann::json{{"weapon", kWeapon}, {"part", "Silencer"}, {"level", 1}}));

    // Level 1 costs row 1's single diamond price; level 2 is the top.
    EXPECT_EQ(Shown(), "UpgradeButton_Diamond");
    SetDiamonds("7");
    ASSERT_TRUE(Press("UI_UpgradeMenu", "BuyButtons/UpgradeButton_Diamond"));
    EXPECT_EQ(Shown(), "UpgradeButton_Max");
    EXPECT_FALSE(bars->status_Attack->lvUp->ActiveSelf());

    // A stored level past the top shows the max mark too, and reads no row past the table.
    progress->SetSelectedWeaponParts(kWeapon, GameDefine::PartsType::Silencer, 9);
    block->CheckBuyButton(kWeapon);
    EXPECT_EQ(Shown(), "UpgradeButton_Max");
}

TEST_F(Upgrade, ADeliveryCountsDownOnlyWhileItsTabIsOpenAndCanBeFinishedForDiamonds) {
    ASSERT_TRUE(Press("UI_UpgradeMenu", "Tabs/Tab_Muzzle"));
    ASSERT_EQ(Shown(), "UpgradeButton_Coin_Diamond");
    auto* twoPrice = block->upgradeButton_Coin_Diamond.Get();
    EXPECT_EQ(TextOf(twoPrice->textOpenTime->t), "8 min");  // 600 s less 20 %
    SetCoins("100");
    ASSERT_TRUE(Press("UI_UpgradeMenu", "BuyButtons/UpgradeButton_Coin_Diamond/Button_Coin"));
    EXPECT_EQ(engine::EventLog::Find("part_delivery").back().fields,
              (nlohmann::json{{"weapon", kWeapon}, {"part", "Muzzle"}, {"seconds", 480}}));
    ASSERT_EQ(Shown(), "UpgradeButton_InstantUpgrade");
    auto* instant = block->upgradeButton_InstantUpgrade.Get();
    EXPECT_EQ(block->diamondPrice, "30");  // the full price until the first tick

    Later(240);  // 240 s left
    Frames(4);
    EXPECT_EQ(block->diamondPrice, "12");
    EXPECT_EQ(TextOf(instant->textOpenTime->t), "4:0");
    Later(239.5);  // under a second left
    Frames(4);
    EXPECT_EQ(block->diamondPrice, "1");
    EXPECT_EQ(TextOf(instant->textOpenTime->t), "0:0");
    EXPECT_EQ(Level(GameDefine::PartsType::Muzzle), 0);

    // Away from the tab the due time passes without a level.
    ASSERT_TRUE(Press("UI_UpgradeMenu", "Tabs/Tab_Scope"));
    Later(5);
    Frames(10);
    EXPECT_EQ(Level(GameDefine::PartsType::Muzzle), 0);
    ui->Hide("UI_UpgradeMenu");
    Frames(10);
    EXPECT_EQ(Level(GameDefine::PartsType::Muzzle), 0);
    // Back on the tab: done within 0.1 s.
    ui->Show("UI_UpgradeMenu");
    ASSERT_TRUE(Press("UI_UpgradeMenu", "Tabs/Tab_Muzzle"));
    Frames(4);
    EXPECT_EQ(Level(GameDefine::PartsType::Muzzle), 1);
    EXPECT_EQ(progress->GetWeaponPartsDeliveryTime(kWeapon, GameDefine::PartsType::Muzzle), 0);

    // The second price of a two-price step raises the level at once.
    balance->SetData(std::string(kWeapon) + "_Parts",
                     nlohmann::json{{"Grip", {Row(0, "Grip", "0", "0", "1", "100", "600", "30", "2", "25"),
                                              Row(1, "Grip", "1", "0", "0", "0", "0", "0", "0", "0")}}}
                         .dump());
    ASSERT_TRUE(Press("UI_UpgradeMenu", "Tabs/Tab_Grip"));
    SetDiamonds("25");
    ASSERT_TRUE(Press("UI_UpgradeMenu", "BuyButtons/UpgradeButton_Coin_Diamond/Button_Diamond"));
    EXPECT_EQ(Level(GameDefine::PartsType::Grip), 1);
    EXPECT_EQ(progress->GetWeaponPartsDeliveryTime(kWeapon, GameDefine::PartsType::Grip), 0);
}

TEST_F(Upgrade, AMissionsFailingStatOpensItsTabAndHidingReturnsWhereItCameFrom) {
    progress->SetSelectedWeaponParts(kWeapon, GameDefine::PartsType::Ammo, 2);  // Ammo at its top
    const auto stats = GameUtils::CalcWeaponData(kWeapon);
    ASSERT_TRUE(stats);
    DataMission mission;
    mission.Ability_Attack = std::vector<std::string>{"9999"};
    mission.Ability_Range = std::vector<std::string>{"9999"};
    mission.Ability_ReloadTime = std::vector<std::string>{std::string(stats->normal_reloadTime)};  // equal: not met
    screen->From_PopUp_MissionWarning(mission);
    auto* panel = screen->ui_UpgradeMenu_FromMissionWarning.Get();
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
    EXPECT_EQ(panel->iconSprite->GetGameObject()->Name(), "x_Attack");
    EXPECT_TRUE(panel->status_ReloadTime->icon_Warning->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(panel->status_Attack->icon_Warning->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(panel->status_Stability->GetGameObject()->ActiveSelf());
    // Ammo is at its top, so the screen goes on to Muzzle.
    EXPECT_EQ(screen->ui_UpgradeMenu_SelectTab->currentPartsType, GameDefine::PartsType::Muzzle);
    // With Muzzle at its top too, the next candidate is Body; Grip would follow only in PvP.
    progress->SetSelectedWeaponParts(kWeapon, GameDefine::PartsType::Muzzle, 2);
    progress->SetSelectedWeaponParts(kWeapon, GameDefine::PartsType::Body, 2);
    screen->tempStatus.clear();
    screen->SelectTabFromName("x_Attack");
    EXPECT_EQ(screen->ui_UpgradeMenu_SelectTab->currentPartsType, GameDefine::PartsType::Body);
    progress->SetUserMode(GameDefine::UserMode::PvP);
    screen->tempStatus.clear();
    screen->SelectTabFromName("x_Attack");
    EXPECT_EQ(screen->ui_UpgradeMenu_SelectTab->currentPartsType, GameDefine::PartsType::Grip);
    progress->SetUserMode(GameDefine::UserMode::Normal);

    // Back toward the mission menu, not the hub.
    ui->Hide("UI_UpgradeMenu");
    EXPECT_FALSE(ui->CheckIsView("UI_PlayMenu"));
    EXPECT_FALSE(screen->fromWarning);
    EXPECT_TRUE(screen->tempStatus.empty());
    ui->Show("UI_UpgradeMenu");
    ui->Hide("UI_UpgradeMenu");
    EXPECT_TRUE(ui->CheckIsView("UI_PlayMenu"));
}

namespace {

// The shipped tables: six rows a part, Normal maximums of 1 (Silencer) and 3 (the others).
class UpgradeShipped : public ArmoryFixture {
protected:
    void SetUp() override {
        ArmoryFixture::SetUp();
        progress->SetSelectedWeapon(kWeapon);
        ui->Show("UI_UpgradeMenu");
        screen = ui->Get<UI_UpgradeMenu>("UI_UpgradeMenu");
        ASSERT_NE(screen, nullptr);
        block = screen->ui_UpgradeMenu_BuyButtons.Get();
    }
    UI_UpgradeMenu* screen = nullptr;
    UI_UpgradeMenu_BuyButtons* block = nullptr;
};

}  // namespace

// A maximum below the table's length: the max mark shows at the maximum (not one row later), and every
// pay handler, called while it shows, charges nothing and raises nothing.
TEST_F(UpgradeShipped, APartAtItsMaximumBelowTheTablesEndOffersAndSellsNothing) {
    struct Row {
        const char* tab;
        GameDefine::PartsType part;
        int maximum;
        const char* belowMax;  // the button one level below
    };
    const Row rows[] = {{"Tabs/Tab_Silencer", GameDefine::PartsType::Silencer, 1, "UpgradeButton_Coin"},
                        {"Tabs/Tab_Muzzle", GameDefine::PartsType::Muzzle, 3, "UpgradeButton_Coin_Diamond"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tab);
        const auto rows = balance->GetWeaponPartsData(std::string(kWeapon) + "_Parts");
        ASSERT_TRUE(rows && rows->List(r.part));
        ASSERT_GT(static_cast<int>(rows->List(r.part)->size()), r.maximum + 1);

        progress->SetSelectedWeaponParts(kWeapon, r.part, r.maximum - 1);
        ASSERT_TRUE(Press("UI_UpgradeMenu", r.tab));
        ASSERT_NE(block->ShownButton(), nullptr);
        EXPECT_EQ(block->ShownButton()->Name(), r.belowMax);

        progress->SetSelectedWeaponParts(kWeapon, r.part, r.maximum);
        ASSERT_TRUE(Press("UI_UpgradeMenu", r.tab));
        ASSERT_NE(block->ShownButton(), nullptr);
        EXPECT_EQ(block->ShownButton()->Name(), "UpgradeButton_Max");

        SetCoins("1000000");
        SetDiamonds("1000000");
        SetBattleCoins("1000000");
        // Prices as a stale button would still hold them.
        block->coinPrice = block->diamondPrice = block->battleCoinPrice = "1";
        const size_t raisesBefore = engine::EventLog::Find("part_level").size();
        UI_UpgradeMenu_BuyButtons* b = block;
        const std::vector<std::function<void()>> handlers = {
            [b] { b->Click_UpgradeButton_Coin(); },
            [b] { b->Click_UpgradeButton_Diamond(); },
            [b] { b->Click_UpgradeButton_BattleCoin(); },
            [b] { b->Click_UpgradeButton_CoinDiamond_Coin(); },
            [b] { b->Click_UpgradeButton_CoinDiamond_BattleCoin(); },
            [b] { b->Click_UpgradeButton_CoinDiamond_Diamond(); },
            [b] { b->Click_UpgradeButton_InstantUpgrade_Diamond(); },
            [b] { b->BuyItem(); }};
        for (const auto& click : handlers) click();
        EXPECT_EQ(progress->GetSelectedWeaponParts(kWeapon, r.part), r.maximum);
        EXPECT_EQ(progress->GetWeaponPartsDeliveryTime(kWeapon, r.part), 0);
        EXPECT_EQ(Amount(progress->GetCoin()), "1,000,000");
        EXPECT_EQ(Amount(progress->GetDiamond()), "1,000,000");
        EXPECT_EQ(Amount(progress->GetBattleCoin()), "1,000,000");
        EXPECT_EQ(engine::EventLog::Find("part_level").size(), raisesBefore);
    }
}
