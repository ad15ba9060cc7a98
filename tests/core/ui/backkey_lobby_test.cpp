// The back key in the booted lobby, with the game's own overlays and screens: a press under the wait or
// download overlay does nothing, then or later; the key closes the screen the player sees on top.
#include "content/AssetBundleDownloadingUI.h"
#include "core/GameSceneManager.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/BackKeyManager.h"
#include "engine/input/Input.h"
#include "net/NetworkLoadingUI.h"
#include "tests/lobby/LobbyFixture.h"

namespace {

class BackKeyLobby : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        ASSERT_TRUE(Settle());
    }
    // A press and the frames its key takes to go down and up again.
    static void Press() {
        engine::Input::PressBack();
        Frames(3);
    }
};

// A press made under an overlay was once kept and carried out the moment the overlay went.
TEST_F(BackKeyLobby, APressUnderAnOverlayDoesNothingThenOrOnceItGoes) {
    struct Row { const char* name; std::function<void(MainCore*, bool)> overlay; };
    const Row rows[] = {
        {"wait overlay", [](MainCore* c, bool up) { c->gameSceneManager->SetLoadingView(up); }},
        {"download overlay",
         [](MainCore* c, bool up) { up ? c->assetBundleDownloadingUI->Show() : c->assetBundleDownloadingUI->Hide(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // What the lobby shows on its own (a fresh record gets the supplies introduction over the main screen).
        const std::vector<std::string> lobby = ui->ShownScreens();
        ui->Show("UI_UserInfoMenu");
        const size_t entries = core->backKeyManager->popupList.size();
        r.overlay(core, true);
        Frames(1);
        ASSERT_TRUE(ui->IsBusyOverlayVisible());
        Press();
        Press();
        r.overlay(core, false);
        ASSERT_TRUE(StepUntil([this] { return !ui->IsBusyOverlayVisible(); }));
        Frames(10);
        EXPECT_TRUE(ui->CheckIsView("UI_UserInfoMenu"));
        EXPECT_EQ(core->backKeyManager->popupList.size(), entries);  // nothing dropped either
        Press();
        EXPECT_FALSE(ui->CheckIsView("UI_UserInfoMenu"));
        EXPECT_EQ(ui->ShownScreens(), lobby);
    }
}

// A guide that a screen's shown event opens lies above that screen, and the key meets it first: it is no
// screen the key closes, so it shields the screen beneath (once the key closed the hub under the reward
// guide and left the guide over the main screen, and closed the mission menu and its guide in one press).
TEST_F(BackKeyLobby, AGuideOpenedByAScreensShownEventShieldsThatScreen) {
    struct Row { const char* name; const char* screen; const char* guide; };
    const Row rows[] = {
        {"play hub", "UI_PlayMenu", "UI_SelectionReward_Tutorial"},
        {"mission menu", "UI_MissionMenu", "UI_PopUp_Tutorial_StartPack_Guide"},
    };
    // The third stage of the first chapter cleared: both screens bring their guide.
    core->userSecureDataManager->SetUserMaxStage(GameDefine::MissionType::Normal, 0, 2);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ui->HideAll();
        ui->Show(r.screen);
        ASSERT_TRUE(Settle());
        const std::vector<std::string> shown = ui->ShownScreens();
        ASSERT_GE(shown.size(), 2u);
        ASSERT_EQ(shown[0], r.guide);
        ASSERT_EQ(shown[1], r.screen);
        Press();
        Press();
        EXPECT_EQ(ui->ShownScreens(), shown);
        // The guide closed by its own button, one press closes the screen and nothing more.
        ui->Hide(r.guide);
        Press();
        EXPECT_FALSE(ui->CheckIsView(r.screen));
    }
}

}  // namespace
