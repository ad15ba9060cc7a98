// The settings screen's account rows and the social sign-in they start, tapped as a player would.
#include "core/GameSceneManager.h"
#include "engine/input/Touch.h"
#include "engine/platform/SignIn.h"
#include "engine/ui/UIRaycast.h"
#include "lobby/UI_SettingMenu.h"
#include "net/SessionManager.h"
#include "net/StartMenu.h"
#include "net/UI_SocialLogin.h"
#include "tests/lobby/LobbyFixture.h"

namespace {
constexpr const char* kSettings = "UI_SettingMenu";

// Session type and platform are the inputs here: a test sets them on the booted core, goes through
// the screens by name and path, and reads back what is visible.
class Settings : public LobbyFixture {
protected:
    // Goes the player's way, through the user button and the user info menu, so both of those
    // screens must be up first. A failed ASSERT leaves only this helper; the calling test runs on
    // to its own next check.
    void OpenSettings() {
        ASSERT_TRUE(Tap("UI_MainMenu", "UI_TopMenu/Button_User"));
        ASSERT_TRUE(Tap("UI_UserInfoMenu", "Panel/Button_Setting"));
        ASSERT_TRUE(Shown(kSettings));
    }
    // Both conditions have to hold in the same step: a loaded title scene does not by itself say
    // that the sign-in panel is up.
    bool OnTitle() {
        return StepUntil([] { return engine::SceneManager::IsLoaded("03_StartMenu") && Shown("UI_SocialLogin"); });
    }
    // Null until the title's StartMenu exists, so call it after OnTitle() has succeeded and check
    // the result.
    UI_SocialLogin* Panel() {
        StartMenu* title = StartMenu::Instance();
        return title ? title->uiSocialLogin.Get() : nullptr;
    }
};

TEST_F(Settings, RowsFollowTheSessionTypeAndThePlatform) {
    // The three flags say which rows show. signedIn names the one row that offers a log out; it is
    // null for a guest, whose visible rows all offer a log in.
    struct Row { const char* type; const char* platform; bool google, facebook, gameCenter; const char* signedIn; };
    const Row rows[] = {
        {"Guest", "Android", true, true, false, nullptr},
        {"Guest", "IPhonePlayer", false, true, true, nullptr},
        {"Facebook", "Android", false, true, false, "Row_Facebook"},
        {"Google", "Android", true, false, false, "Row_Google"},
        {"GameCenter", "IPhonePlayer", false, false, true, "Row_GameCenter"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " on " + r.platform);
        // Type and platform are set before Show, and the screen is hidden again at the end of the
        // pass, so each combination is read from a fresh opening.
        core->sessionManager->SetSessionType(r.type);
        engine::Application::SetPlatform(r.platform);
        ui->Show(kSettings);
        EXPECT_EQ(Visible(kSettings, "Panel/Row_Google"), r.google);
        EXPECT_EQ(Visible(kSettings, "Panel/Row_Facebook"), r.facebook);
        EXPECT_EQ(Visible(kSettings, "Panel/Row_GameCenter"), r.gameCenter);
        for (const char* name : {"Row_Google", "Row_Facebook", "Row_GameCenter"}) {
            const std::string row = std::string("Panel/") + name;
            if (!Visible(kSettings, row)) continue;
            // The null test must come first, because appending a null pointer to a std::string is
            // undefined.
            const bool in = r.signedIn && row == std::string("Panel/") + r.signedIn;
            EXPECT_EQ(Visible(kSettings, row + "/Button_LogOut"), in) << name;
            EXPECT_EQ(Visible(kSettings, row + "/Button_LogIn"), !in) << name;
            EXPECT_EQ(TextOf(kSettings, row + "/Text_NickName"), core->instantDeviceID->GetNickName());
            EXPECT_EQ(TextOf(kSettings, row + "/Text_Level"), "Lv. 1");
        }
        ui->Hide(kSettings);
    }
    // The platform is global and the last row leaves it on IPhonePlayer. The checks in the loop
    // are EXPECTs, so a mismatch still reaches this line.
    engine::Application::SetPlatform("Android");
}

TEST_F(Settings, LogOutSavesIdZeroAndTheTitleOffersTheFirstSignIn) {
    core->sessionManager->SetSessionType("Google");
    OpenSettings();
    ASSERT_TRUE(Tap(kSettings, "Panel/Row_Google/Button_LogOut"));
    ASSERT_TRUE(OnTitle());
    // Only the id is cleared; the session type stays Google. With id 0 the title offers the guest
    // button and no way back, the reverse of the re-link test below.
    EXPECT_EQ(core->instantDeviceID->GetUniqueID(), 0);
    EXPECT_EQ(core->sessionManager->GetSessionType(), "Google");
    EXPECT_FALSE(Visible("UI_SocialLogin", "Button_Back"));
    EXPECT_TRUE(Visible("UI_SocialLogin", "Button_Guest"));
    EXPECT_TRUE(Visible("UI_SocialLogin", "Button_Google"));
}

// After a log out the title's sign-in is reached by a finger alone: the settings screen stayed over it, and a
// phone without a back key had no other way but the screen's own close.
TEST_F(Settings, AfterALogOutAFingerReachesTheTitlesSignIn) {
    core->sessionManager->SetSessionType("Google");
    OpenSettings();
    ASSERT_TRUE(Tap(kSettings, "Panel/Row_Google/Button_LogOut"));
    ASSERT_TRUE(OnTitle());
    Frames(2);
    engine::Transform* guest = Find("UI_SocialLogin", "Button_Guest");
    ASSERT_NE(guest, nullptr);
    glm::vec2 at;
    ASSERT_TRUE(engine::UIRaycast::TapPoint(guest->GetGameObject(), at));
    ASSERT_TRUE(Settle());  // the wait overlay of the title's server check is down
    // The touch goes to a screen position, not to the button object, so a screen left above the
    // title would receive it instead.
    engine::Touches::Tap(1, at);
    Frames(2);
    EXPECT_TRUE(Shown("UI_PopUp_GuestLogin"));
    EXPECT_FALSE(Shown(kSettings));
    EXPECT_FALSE(Shown("UI_UserInfoMenu"));
}

TEST_F(Settings, AReLinkIsAcceptedOrRefusedAndGameCenterOnlyMarks) {
    OpenSettings();
    ASSERT_TRUE(Tap(kSettings, "Panel/Row_Google/Button_LogIn"));
    ASSERT_TRUE(OnTitle());
    // A re-link keeps the player's id aside in temporaryUniqueID.
    EXPECT_EQ(core->instantDeviceID->temporaryUniqueID, userID);
    EXPECT_TRUE(Visible("UI_SocialLogin", "Button_Back"));
    EXPECT_FALSE(Visible("UI_SocialLogin", "Button_Guest"));
    UI_SocialLogin* panel = Panel();
    ASSERT_NE(panel, nullptr);

    panel->Click_Login_GameCenter();
    Frames(3);
    EXPECT_TRUE(panel->isClick_SocialLogin);
    EXPECT_TRUE(Shown("UI_SocialLogin"));
    EXPECT_TRUE(engine::SignIn::Calls().empty());

    // Refused: the panel stays as it was.
    engine::SignIn::Script("Facebook", {false, ""});
    ASSERT_TRUE(Tap("UI_SocialLogin", "Button_Facebook"));
    Frames(3);
    EXPECT_TRUE(Shown("UI_SocialLogin"));
    EXPECT_EQ(panel->sessionTypeForSocialLogin, "");

    // Accepted: the pending session is the platform's and the create-or-login exchange goes out.
    engine::SignIn::Script("Google", {true, "g-77"});
    // Counted before the tap, since the server may already hold such exchanges from earlier; only
    // growth proves that this tap sent one.
    const size_t logins = server->ExchangesOf(devserver::Op::CreateOrLogin).size();
    ASSERT_TRUE(Tap("UI_SocialLogin", "Button_Google"));
    ASSERT_TRUE(StepUntil([&] { return server->ExchangesOf(devserver::Op::CreateOrLogin).size() > logins; }));
    EXPECT_EQ(panel->sessionTypeForSocialLogin, "Google");
    EXPECT_EQ(panel->sessionIDForSocialLogin, "g-77");
    const auto signIns = engine::EventLog::Find("sign_in");
    // Two attempts were scripted, Facebook's refusal and Google's acceptance, so index 1 is the
    // accepted one.
    ASSERT_EQ(signIns.size(), 2u);
    EXPECT_EQ(signIns[1].fields["accepted"], true);
}

}  // namespace
