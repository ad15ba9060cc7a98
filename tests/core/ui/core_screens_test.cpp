// Screens on the real core object, booted from the first scene as on a phone.
#include "core/GameSceneManager.h"
#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "tests/core/BootFixture.h"

class CoreScreens : public BootFixture {
protected:
    static void PressBack() {
        engine::Input::PressBack();
        // The injected press is acted on as frames run, so the caller sees its result only after
        // stepping.
        engine::Engine::StepFrames(2);
    }
};

TEST_F(CoreScreens, QuitDialogSpeaksTheDeviceLanguageAndWaitsForTheWaitOverlay) {
    engine::Application::SetSystemLanguage("Korean");
    ASSERT_TRUE(BootToDataLoader());
    MainCore* core = MainCore::Instance();
    ASSERT_NE(core, nullptr);
    UIPopUpManager* ui = core->uiPopUpManager;
    ASSERT_NE(ui, nullptr);
    // The wait overlay may still be up after boot and would block the closing tested below, so the
    // test first waits for it to go, within a limit.
    ASSERT_TRUE(engine::Engine::StepUntil([ui] { return !ui->IsBusyOverlayVisible(); }, 300));

    ui->Show("UI_PopUp_GameEnd");
    const auto shown = engine::EventLog::Find("screen_shown");
    // Exactly one event means that nothing was shown during boot, so the first entry is the quit
    // dialog.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].fields["text"], "게임 종료");
    ASSERT_NE(ui->FindButton("UI_PopUp_GameEnd", "Button_Exit"), nullptr);
    EXPECT_EQ(ui->FindButton("UI_PopUp_GameEnd", "Button_Exit")->Label(), "종료");

    core->gameSceneManager->SetLoadingView(true);
    PressBack();
    // Closing the top screen without a name is refused under the overlay just as the back key is.
    ui->Hide();
    EXPECT_TRUE(ui->CheckIsView("UI_PopUp_GameEnd"));  // the player cannot dismiss it under the overlay

    core->gameSceneManager->SetLoadingView(false);
    // Gives the overlay time to go before the next press, which would otherwise be ignored like
    // the first.
    engine::Engine::RunFor(0.2);
    PressBack();
    EXPECT_FALSE(ui->CheckIsView("UI_PopUp_GameEnd"));
    // The two refused attempts logged no hidden event; only the last press did.
    EXPECT_EQ(engine::EventLog::Find("screen_hidden").size(), 1u);
}
