// The lobby's main screen, play hub and top bar watcher on the booted game.
#include "core/GameUtils.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/RecordJson.h"
#include "core/data/StoreFile.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/GameSceneManager.h"
#include "engine/input/Input.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lobby/UI_MainMenu.h"
#include "lobby/UI_PlayMenu.h"
#include "lobby/UI_TopMenu.h"
#include "mission/CurrencyUtils.h"
#include "tests/core/BootFixture.h"

namespace {

class LobbyScreens : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        ASSERT_TRUE(BootToDataLoader());
        core = MainCore::Instance();
        ui = core->uiPopUpManager;
        progress = core->userSecureDataManager;
        ASSERT_TRUE(StepUntil([this] { return core->gameSceneManager && engine::SceneManager::IsLoaded("03_StartMenu"); }));
        core->gameSceneManager->LoadScene("04_MainMenu");
        ASSERT_TRUE(StepUntil([this] { return ui->OpenScreen("UI_MainMenu") != nullptr; }));
        main = ui->Get<UI_MainMenu>("UI_MainMenu");
        ASSERT_TRUE(main && main->uiTopMenu);
        bar = main->uiTopMenu.Get();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(1.0f / 30.0f);
    }
    bool Press(const std::string& screen, const std::string& path) {
        engine::Button* b = ui->FindButton(screen, path);
        return b && b->Click();
    }
    MainCore* core = nullptr;
    UIPopUpManager* ui = nullptr;
    UserSecureDataManager* progress = nullptr;
    UI_MainMenu* main = nullptr;
    UI_TopMenu* bar = nullptr;
};

TEST_F(LobbyScreens, TheWatcherRedrawsFiveFramesAfterTheLastDifference) {
    // A shown value that stays different keeps postponing the watcher's redraw.
    progress->SetCoin(CurrencyUtils::GetNumberStringToCurrency("42"));
    Frames(3 * UI_TopMenu::kRedrawFrames);
    EXPECT_EQ(bar->text_Coin->GetText(), "0");
    // An explicit redraw puts it right; the watcher redraws once more, 5 frames after the last difference
    // it saw. The level is not watched, so only that redraw can show its change.
    bar->SetView();
    EXPECT_EQ(bar->text_Coin->GetText(), "42");
    const std::string level = bar->text_Lv->GetText();
    progress->SetUserXp(1000000);
    Frames(UI_TopMenu::kRedrawFrames - 1);
    EXPECT_EQ(bar->text_Lv->GetText(), level);
    Frames(1);
    EXPECT_NE(bar->text_Lv->GetText(), level);

    // Disabled and enabled again: one watcher, and the bar is current at once.
    bar->GetGameObject()->SetActive(false);
    progress->SetCoin(CurrencyUtils::GetNumberStringToCurrency("7"));
    bar->GetGameObject()->SetActive(true);
    EXPECT_EQ(bar->text_Coin->GetText(), "7");
}

TEST_F(LobbyScreens, BackPressesWhileTheLobbyLoadsDoNothingAndTheFirstOneAfterAsksToQuit) {
    // A player past the supplies introduction, which would take the back press itself.
    UserSecureData_Supplies waiting;
    waiting.getEventNum = 1;
    waiting.getEventTicks = GameUtils::GetGameTime().Ticks() + 3600 * engine::DateTime::TicksPerSecond;
    progress->SetSuppliesEvent(waiting);
    // Coming from the title: no screen of the lobby is up yet.
    ui->HideAll();
    core->gameSceneManager->LoadScene("04_MainMenu");
    Frames(1);
    ASSERT_FALSE(ui->CheckIsView("UI_MainMenu"));
    // The player keeps pressing back while the lobby loads: the presses under its loading view and first
    // requests do nothing, and none is kept for later.
    for (int i = 0; i < 300 && !ui->CheckIsView("UI_MainMenu"); ++i) {
        engine::Input::PressBack();
        Frames(1);
    }
    ASSERT_TRUE(ui->CheckIsView("UI_MainMenu"));
    ASSERT_TRUE(ui->IsBusyOverlayVisible());  // the loading view stays a tenth of a second longer
    ASSERT_TRUE(StepUntil([this] { return !ui->IsBusyOverlayVisible(); }));
    Frames(10);
    EXPECT_FALSE(ui->CheckIsView("UI_PopUp_GameEnd"));
    // The first press with the lobby shown and no overlay asks, in its own frame.
    engine::Input::PressBack();
    Frames(1);
    EXPECT_EQ(ui->ShownScreens(), (std::vector<std::string>{"UI_PopUp_GameEnd", "UI_MainMenu"}));
}

TEST_F(LobbyScreens, LevelBarAndBattleCoins) {
    // Thresholds come from "UserLV_EXP"; experience equal to the first one shows an empty bar.
    auto table = core->balanceDataManager_v2->GetData("UserLV_EXP");
    ASSERT_TRUE(table);
    const auto first = recordjson::TextList(recordjson::Parse(*table)).value_or(std::vector<std::string>{"0"});
    progress->SetUserXp(static_cast<int32_t>(ParseInteger(first[0]).value_or(0)));
    bar->SetView();
    EXPECT_FLOAT_EQ(bar->slider_Exp->Value(), 0.0f);

    progress->SetUserMaxStage(GameDefine::MissionType::Normal, 0, 1);
    bar->SetView();
    EXPECT_FALSE(bar->Button_BattleCoin->ActiveSelf());
    progress->SetUserMaxStage(GameDefine::MissionType::Normal, 0, 2);
    bar->SetView();
    EXPECT_TRUE(bar->Button_BattleCoin->ActiveSelf());
}

TEST_F(LobbyScreens, PlayLoadsTheFirstStageDirectlyUntilTheSecondIsCleared) {
    const int32_t energy = progress->GetUserEnergy();
    EXPECT_TRUE(main->buttonPlay_Tutorail->ActiveSelf());
    ASSERT_TRUE(Press("UI_MainMenu", "Button_Play"));
    ASSERT_TRUE(StepUntil([] { return !ScenesLoaded("Mission_00_Normal_000").empty(); }, 20));
    EXPECT_EQ(progress->GetUserEnergy(), energy);
    EXPECT_FALSE(ui->CheckIsView("UI_PlayMenu"));
}

TEST_F(LobbyScreens, FromTheThirdStagePlayOpensTheHub) {
    progress->SetUserMaxStage(GameDefine::MissionType::Normal, 0, 2);
    ASSERT_TRUE(Press("UI_MainMenu", "Button_Play"));
    auto* hub = ui->Get<UI_PlayMenu>("UI_PlayMenu");
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->buttonUpgrade->ActiveSelf());
    EXPECT_TRUE(hub->buttonMission_Tutorial->ActiveSelf());
    EXPECT_FALSE(hub->weaponName->GetText().empty());
    // The loopback server puts an unowned weapon on sale at 0.3.
    EXPECT_TRUE(hub->armorySaleTag->ActiveSelf());
    EXPECT_EQ(hub->armorySaleTagText->GetText(), "30%");
    // Opening the hub closed the main screen; closing it brings the main screen back.
    EXPECT_EQ(ui->OpenScreen("UI_MainMenu"), nullptr);
    ASSERT_TRUE(Press("UI_PlayMenu", "Button_Close"));
    EXPECT_NE(ui->OpenScreen("UI_MainMenu"), nullptr);
}

}  // namespace
