// The top bar, the energy dialogs and the check grants on the booted core, as a player sees them.
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "devtools/RunnerGrants.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lobby/UI_Diamond_Button.h"
#include "core/GameUtils.h"
#include "engine/platform/Ads.h"
#include "lobby/UI_TopMenu.h"
#include "mission/AdsMediation.h"
#include "mission/EnergyManager.h"
#include "mission/SaleCheckManager.h"
#include "tests/core/BootFixture.h"

// Boots only as far as the data loader and places a top bar by itself on the main canvas, so the
// currency and energy rules are tested without the guest sign-in or the lobby scene. Grants and
// pool changes go through the core's managers, and the tests then read the bar's own texts.
class EconomyScreens : public BootFixture {
  protected:
    void SetUp() override {
        BootFixture::SetUp();
        ASSERT_TRUE(BootToDataLoader());
        core = MainCore::Instance();
        ui = core->uiPopUpManager;
        progress = core->userSecureDataManager;
        energy = core->energyManager;
        ASSERT_TRUE(ui && progress && energy);
        // The data loader initialises the pools once the server's balance values are in.
        ASSERT_TRUE(StepUntil([this] { return energy->maxEnerge > 0 && !ui->IsBusyOverlayVisible(); }));
        // The bar is made only after the pools are filled. Before that the maximum is 0 and the
        // energy text would have nothing valid to show.
        engine::GameObject* go = engine::Resources::Instantiate("Lobby/UI_TopMenu", ui->Main_UI_Canvas.Get());
        ASSERT_NE(go, nullptr);
        bar = go->GetComponent<UI_TopMenu>();
        ASSERT_NE(bar, nullptr);
    }
    std::string Shown(const engine::Ref<engine::Text>& t) const { return t ? t->GetText() : "<none>"; }
    // Gives false both when the button is missing and when its click is refused, so an ASSERT on
    // it covers the two cases.
    bool Press(const std::string& screen, const std::string& path) {
        engine::Button* b = ui->FindButton(screen, path);
        return b && b->Click();
    }

    MainCore* core = nullptr;
    UIPopUpManager* ui = nullptr;
    UserSecureDataManager* progress = nullptr;
    EnergyManager* energy = nullptr;
    UI_TopMenu* bar = nullptr;
};

TEST_F(EconomyScreens, GrantsShowOnTheTopBarInTheShortForm) {
    EXPECT_EQ(Shown(bar->text_Coin), "0");
    EXPECT_EQ(Shown(bar->text_energy), "<color=#FF8C00>30</color>/30");
    EXPECT_EQ(Shown(bar->text_Lv), "1");
    EXPECT_FALSE(bar->Button_BattleCoin->ActiveSelf());

    // The amounts add up from row to row: 999999 is still written in full, one more makes 1000000
    // and "1M", then 999999999 gives "999M" because the short form cuts off and does not round,
    // and 1000999999 gives "1B".
    const std::tuple<const char*, const char*, const char*> steps[] = {
        {"coins", "999999", "999999"},
        {"coins", "1", "1M"},
        {"coins", "998999999", "999M"},
        {"coins", "1000000", "1B"},
    };
    for (const auto& [kind, amount, text] : steps) {
        GrantForChecks(kind, amount);
        EXPECT_EQ(Shown(bar->text_Coin), text) << amount;
    }
    const auto events = engine::EventLog::Find("currency");
    ASSERT_FALSE(events.empty());
    // The event carries the balance after the grant, not the 1000000 granted last.
    EXPECT_EQ(events.back().fields, (nlohmann::json{{"kind", "Coin"}, {"amount", "1000999999"}}));

    // Leading zeros are dropped when the amount is read, and 34005 is below a million, so it is
    // shown in full.
    GrantForChecks("diamonds", "00034005");
    EXPECT_EQ(Shown(bar->text_Diamond), "34005");
    std::string error;
    // A refused grant must change nothing: neither a malformed amount nor an unknown kind may move
    // the balance, which is checked below both as text and as the stored value.
    EXPECT_FALSE(TryGrantForChecks("coins", "12a", &error));
    EXPECT_FALSE(TryGrantForChecks("gems", "5", &error));
    EXPECT_NE(error.find("gems"), std::string::npos);
    EXPECT_EQ(Shown(bar->text_Coin), "1B");
    EXPECT_EQ(progress->GetCoin(), CurrencyUtils::GetNumberStringToCurrency("1000999999"));

    // Battle coins show once the shooting range opens.
    progress->SetUserMaxStage(GameDefine::MissionType::Normal, 0, 2);
    GrantForChecks("battlecoins", "7");
    EXPECT_TRUE(bar->Button_BattleCoin->ActiveSelf());
    EXPECT_EQ(Shown(bar->text_battleCoin), "7");
}

TEST_F(EconomyScreens, TheEnergyDialogOpensOnlyForALowPoolAndRefillsForFifteenDiamonds) {
    // A full pool: the energy counter opens nothing.
    EXPECT_TRUE(
        bar->GetTransform().Find("Button_Energy")->GetGameObject()->GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(ui->CheckIsView("UI_PopUp_Energy"));

    // 30 minus 5 leaves 25. The pool is changed behind the bar's back, so RefreshAll is needed
    // before the text is read.
    energy->minusEnergy(5);
    UI_TopMenu::RefreshAll();
    EXPECT_EQ(Shown(bar->text_energy), "<color=#FF8C00>25</color>/30");
    bar->Click_EnergyButton();
    ASSERT_TRUE(ui->CheckIsView("UI_PopUp_Energy"));
    engine::GameObject* dialog = ui->OpenScreen("UI_PopUp_Energy");
    // Reads the row's own active flag, so the answer does not depend on whether the dialog around
    // it is visible.
    auto row = [dialog](const char* name) {
        return dialog->GetTransform().Find(std::string("Panel/") + name)->GetGameObject()->ActiveSelf();
    };
    EXPECT_TRUE(row("Item_Refill"));
    EXPECT_FALSE(row("Item_Video"));  // no rewarded video loaded
    EXPECT_TRUE(row("Item_Waiting"));

    // The refill costs 15. With 14 the press itself works but the energy stays at 25; the one
    // diamond granted next makes 15, which is spent to the last one and fills the pool to 30.
    GrantForChecks("diamonds", "14");
    ASSERT_TRUE(Press("UI_PopUp_Energy", "Panel/Item_Refill/Button"));
    EXPECT_EQ(progress->GetUserEnergy(), 25);  // one diamond short: nothing spent
    GrantForChecks("diamonds", "1");
    ASSERT_TRUE(Press("UI_PopUp_Energy", "Panel/Item_Refill/Button"));
    EXPECT_EQ(progress->GetUserEnergy(), 30);
    EXPECT_EQ(progress->GetDiamond(), CurrencyUtils::GetDefaultCurrency());
    EXPECT_EQ(Shown(bar->text_energy), "<color=#FF8C00>30</color>/30");
    EXPECT_EQ(Shown(bar->text_Diamond), "0");
    // Once the pool is full, the open dialog must drop the refill and waiting rows without being
    // opened again.
    EXPECT_FALSE(row("Item_Refill"));
    EXPECT_FALSE(row("Item_Waiting"));
    ASSERT_TRUE(Press("UI_PopUp_Energy", "Panel/Button_Close"));
    EXPECT_FALSE(ui->CheckIsView("UI_PopUp_Energy"));

    // The battle pool has its own dialog, and a full pool refills nothing.
    energy->show_PopUpBattleEnergy();
    EXPECT_FALSE(ui->CheckIsView("UI_PopUp_PVP_Energy"));
    // 5 minus 2 leaves 3. The same text and the same click serve both pools, and isPVPMode decides
    // which one they use.
    energy->MinusBattleEnergy(2);
    bar->isPVPMode = true;
    bar->SetView();
    EXPECT_EQ(Shown(bar->text_energy), "<color=#FF8C00>3</color>/5");
    bar->Click_EnergyButton();
    ASSERT_TRUE(ui->CheckIsView("UI_PopUp_PVP_Energy"));
    // The earlier refill left 0 diamonds, so 20 minus the price of 15 leaves the 5 checked at the
    // end.
    GrantForChecks("diamonds", "20");
    ASSERT_TRUE(Press("UI_PopUp_PVP_Energy", "Panel/Item_Refill/Button"));
    EXPECT_EQ(progress->GetUserBattleEnergy(), 5);
    EXPECT_EQ(CurrencyUtils::GetCountToString(progress->GetDiamond()), "5");
}

TEST_F(EconomyScreens, TheDiamondButtonHidesWithoutAVideo) {
    engine::GameObject* go = engine::GameObject::Create("Button_Diamond", bar->GetGameObject());
    go->AddComponent<engine::Button>();
    auto* button = go->AddComponent<UI_Diamond_Button>();
    // Both fields are set by hand, so the result does not depend on the balance values the server
    // sent.
    core->adsMediation->bool_DiamondButton = true;
    core->adsMediation->AD_DailyLimit = 2;
    ASSERT_FALSE(engine::Ads::IsRewardedLoaded());
    button->Init();
    EXPECT_FALSE(go->ActiveSelf());

    // With a video ready it shows, until the day's videos reach the limit.
    ASSERT_TRUE(StepUntil([] { return engine::Ads::IsRewardedLoaded(); }, 20));
    struct Row {
        const char* name;
        int watchedToday;
        bool shown;
    };
    // The rows must rise, because the day's count can only be added to: one video watched is below
    // the limit of 2, the second reaches it and hides the button.
    for (const Row& r : {Row{"below the daily limit", 1, true}, Row{"at the daily limit", 2, false}}) {
        SCOPED_TRACE(r.name);
        while (progress->GetDailyAds(GameUtils::GetGameTime()) < r.watchedToday)
            progress->PlusDailyAds(GameUtils::GetGameTime());
        button->Init();
        EXPECT_EQ(go->ActiveSelf(), r.shown);
    }
}

TEST_F(EconomyScreens, TheCoreAnswersTheSaleTheServerSent) {
    ASSERT_NE(core->saleCheckManager, nullptr);
    // The three answers must agree: there is a sale, its key names an assault rifle, and the gun
    // type derived from it is AssaultRifle.
    EXPECT_TRUE(core->saleCheckManager->CheckArmoryMenuSale());
    EXPECT_EQ(core->saleCheckManager->GetArmoryMenuSaleGunKey(), "Key_AssaultRifle_T1-1");
    EXPECT_EQ(core->saleCheckManager->WhatArmoryMenuSale(), GameDefine::GunType::AssaultRifle);
}
