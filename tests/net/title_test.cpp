// The title scene against the devserver on loopback, driven by taps on its panels and screens.
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/core/Application.h"
#include "engine/platform/SignIn.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lobby/UI_MainMenu.h"
#include "lobby/UI_TopMenu.h"
#include "net/InstantDeviceID.h"
#include "net/NetworkDataQueue.h"
#include "net/NetworkError.h"
#include "net/SessionManager.h"
#include "net/StartMenu.h"
#include "net/UI_Agreement.h"
#include "net/UI_PopUp_AccountChange.h"
#include "net/UI_SocialLogin.h"
#include "net/UI_VersionCheck.h"
#include "tests/core/BootFixture.h"

namespace {

// Helpers that act as a player would: they look up screens and buttons by name and click them. The
// core object does not exist before the first boot and is made anew by a reboot, so it is fetched
// on each use and a null is treated as nothing shown.
class TitleFlow : public BootFixture {
protected:
    UIPopUpManager* Ui() const {
        MainCore* core = MainCore::Instance();
        return core ? core->uiPopUpManager : nullptr;
    }
    bool Shown(const std::string& screen) const {
        if (!Ui()) return false;
        for (const auto& s : Ui()->ShownScreens())
            if (s == screen) return true;
        return false;
    }
    bool WaitShown(const std::string& screen, double seconds = 20) {
        return StepUntil([&] { return Shown(screen); }, seconds);
    }
    // False means that the button was not found or did not take the click, so a test has to assert
    // the result or a missed tap goes unnoticed.
    bool Tap(const std::string& screen, const std::string& button) {
        engine::Button* b = Ui() ? Ui()->FindButton(screen, button) : nullptr;
        return b && b->Click();
    }
    std::string TextOf(const std::string& screen, const std::string& path) const {
        engine::GameObject* go = Ui() ? Ui()->OpenScreen(screen) : nullptr;
        engine::Transform* t = go ? go->GetTransform().Find(path) : nullptr;
        engine::Text* text = t ? t->GetGameObject()->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    // Both parts are needed: the scene can be logged as loaded before its menu is on screen.
    bool InLobby(double seconds = 20) {
        return StepUntil([&] { return !ScenesLoaded("04_MainMenu").empty() && Shown("UI_MainMenu"); }, seconds);
    }
    // Reads the identity from disk and not from the running object, so it shows what the next
    // start would find.
    engine::SaveFile::Table Identity() const {
        return engine::SaveFile::Open(folder.string(), InstantDeviceID::savePath).Entries();
    }
    // A new device's first run: boot, then Guest and its confirmation.
    void SignInAsNewGuest() {
        // The login panel is waited for because a scene has to load first. The confirmation is
        // checked right after the tap, since it opens within the click.
        engine::SceneManager::LoadScene("00_BlankLoader");
        ASSERT_TRUE(WaitShown("UI_SocialLogin"));
        ASSERT_TRUE(Tap("UI_SocialLogin", "Button_Guest"));
        ASSERT_TRUE(Shown("UI_PopUp_GuestLogin"));
        ASSERT_TRUE(Tap("UI_PopUp_GuestLogin", "Button_GuestLogin"));
        ASSERT_TRUE(InLobby());
    }
    // The save folder and the server's accounts outlast the restart, so the device comes back as
    // the one that signed in before.
    void Reboot() {
        Restart();
        engine::SceneManager::LoadScene("00_BlankLoader");
    }
    // A signed-in device starts again and the server's check answers with a code the title cannot use.
    void UnusableServerCheckReply(NetworkError*& dialog) {
        // The sign-in runs its own server check, so the fault is set after it. The dialog comes
        // back through a reference because gtest's ASSERT macros need a function that returns
        // void.
        SignInAsNewGuest();
        // The fault applies once, so a retry gets a usable answer.
        server->SetFault(devserver::Op::ServerCheck, devserver::Fault{devserver::FaultKind::ReplyCode, 4, 1});
        Reboot();
        ASSERT_TRUE(StepUntil([&] {
            // Looked up anew on each step, because the reboot replaces the core object and the
            // dialog with it.
            dialog = MainCore::Instance() ? MainCore::Instance()->networkError : nullptr;
            return dialog && dialog->IsShown();
        }));
    }
};

TEST_F(TitleFlow, ANewGuestIsStoredAndTheSameDeviceSignsInAgainWithoutThePanel) {
    SignInAsNewGuest();
    const auto id = Identity();
    ASSERT_TRUE(id.count("UniqueID"));
    // The server starts without accounts, so the first one it creates has number 1.
    EXPECT_EQ(id.at("UniqueID"), "1");
    EXPECT_EQ(id.at("NickName"), "Guest");
    EXPECT_EQ(MainCore::Instance()->sessionManager->GetSessionType(), "Guest");
    EXPECT_EQ(server->AccountCount(), 1);

    // The lobby opens with its bar filled and no back button.
    auto* main = Ui()->Get<UI_MainMenu>("UI_MainMenu");
    ASSERT_TRUE(main && main->uiTopMenu);
    EXPECT_EQ(main->uiTopMenu->text_NickName->GetText(), "Guest");
    // The current energy is wrapped in colour markup and followed by the maximum, so a full bar
    // reads 30 of 30.
    EXPECT_EQ(main->uiTopMenu->text_energy->GetText(), "<color=#FF8C00>30</color>/30");
    EXPECT_FALSE(main->uiTopMenu->Button_Back->ActiveSelf());
    EXPECT_TRUE(main->buttonPlay_Tutorail->ActiveSelf());

    Reboot();
    ASSERT_TRUE(InLobby());
    // Makes sure that the log holds screens at all; with an empty log the loop below would pass
    // without checking anything.
    EXPECT_TRUE(engine::EventLog::Find("screen_shown").size() > 0);
    for (const auto& e : engine::EventLog::Find("screen_shown")) EXPECT_NE(e.fields.value("name", ""), "UI_SocialLogin");
    EXPECT_EQ(server->AccountCount(), 1);
    // One login over both runs: the stored number is enough for the second start.
    EXPECT_TRUE(server->ExchangesOf(devserver::Op::CreateOrLogin).size() == 1u);
}

TEST_F(TitleFlow, ConsentIsAskedOnceOnKoreanDevicesOnly) {
    engine::Application::SetSystemLanguage("Korean");
    engine::SceneManager::LoadScene("00_BlankLoader");
    ASSERT_TRUE(WaitShown("UI_Agreement"));
    EXPECT_FALSE(Shown("UI_SocialLogin"));
    auto* panel = StartMenu::Instance()->uiAgreement.Get();
    // One box, or a box pressed twice, does not start.
    ASSERT_TRUE(Tap("UI_Agreement", "Panel/Button_UserAgreement"));
    // The tap itself succeeds, because the button is there and clickable, but with one box ticked
    // the panel stays open.
    ASSERT_TRUE(Tap("UI_Agreement", "Panel/Button_Start"));
    EXPECT_TRUE(Shown("UI_Agreement"));
    ASSERT_TRUE(Tap("UI_Agreement", "Panel/Button_PrivacyStatement"));
    // The second press takes the tick away again, so the box is a toggle and Start still has no
    // effect.
    ASSERT_TRUE(Tap("UI_Agreement", "Panel/Button_PrivacyStatement"));
    EXPECT_FALSE(panel->PrivacyStatement_CheckBox_Yes->ActiveSelf());
    ASSERT_TRUE(Tap("UI_Agreement", "Panel/Button_Start"));
    EXPECT_TRUE(Shown("UI_Agreement"));
    ASSERT_TRUE(Tap("UI_Agreement", "Panel/Button_ViewAll_TOS"));
    EXPECT_EQ(engine::Links::Opened(), std::vector<std::string>{panel->tosLink_kr});
    // The third press ticks the box again. With the other box still ticked from its single press,
    // Start now goes through.
    ASSERT_TRUE(Tap("UI_Agreement", "Panel/Button_PrivacyStatement"));
    ASSERT_TRUE(Tap("UI_Agreement", "Panel/Button_Start"));
    EXPECT_FALSE(Shown("UI_Agreement"));
    EXPECT_TRUE(Shown("UI_SocialLogin"));
    EXPECT_EQ(engine::PreferenceStore(folder.string()).GetInt("IsAgreement", 0), 1);

    Reboot();
    // Set again for the second run. An English device skips the panel anyway, so without this the
    // check below would prove nothing about the stored consent.
    engine::Application::SetSystemLanguage("Korean");
    ASSERT_TRUE(WaitShown("UI_SocialLogin"));
    for (const auto& e : engine::EventLog::Find("screen_shown")) EXPECT_NE(e.fields.value("name", ""), "UI_Agreement");
}

TEST_F(TitleFlow, AnEnglishDeviceNeverSeesTheConsent) {
    engine::SceneManager::LoadScene("00_BlankLoader");
    ASSERT_TRUE(WaitShown("UI_SocialLogin"));
    EXPECT_FALSE(Shown("UI_Agreement"));
    // Skipping the panel must not store a consent that nobody gave, so the key is absent and not
    // merely 0.
    EXPECT_FALSE(engine::PreferenceStore(folder.string()).HasKey("IsAgreement"));
}

TEST_F(TitleFlow, TheServerCheckBansOrAsksForAnUpdate) {
    SignInAsNewGuest();

    // Forced: the lobby stays closed; the store link opens from the panel.
    server->SetAppVersions(100000, 100000);
    Reboot();
    ASSERT_TRUE(WaitShown("UI_VersionCheck_Force"));
    ASSERT_TRUE(Tap("UI_VersionCheck_Force", "Panel/Button_MoveStore"));
    EXPECT_EQ(engine::Links::Opened().size(), 1u);
    // Thirty steps of a thirtieth of a second give the lobby one second in which to load by
    // mistake.
    for (int i = 0; i < 30; ++i) engine::Engine::Step(1.0f / 30);
    EXPECT_TRUE(ScenesLoaded("04_MainMenu").empty());

    // Recommended: Close goes on into the lobby.
    server->SetAppVersions(100000, 1);
    Reboot();
    ASSERT_TRUE(WaitShown("UI_VersionCheck_Recommend"));
    ASSERT_TRUE(Tap("UI_VersionCheck_Recommend", "Panel/Button_Close"));
    ASSERT_TRUE(InLobby());

    // Banned: the ban screen with the server's comment; closing it quits.
    server->SetAppVersions(1, 1);
    server->Ban(1, "Speed hack");
    Reboot();
    ASSERT_TRUE(WaitShown("UI_PopUp_AccountHalt"));
    // Searched for within the text, because the screen may put the server's comment among words of
    // its own.
    EXPECT_NE(TextOf("UI_PopUp_AccountHalt", "Panel/Text_Comment").find("Speed hack"), std::string::npos);
    EXPECT_TRUE(ScenesLoaded("04_MainMenu").empty());
    ASSERT_TRUE(Tap("UI_PopUp_AccountHalt", "Panel/Button_Close"));
    EXPECT_TRUE(engine::Application::IsQuitting());
}

// The reporter is the shipped core object's: a banned sign-in reaches the error log.
TEST_F(TitleFlow, ABannedSignInReachesTheErrorLog) {
    SignInAsNewGuest();
    server->Ban(1, "Speed hack");
    MainCore::Instance()->instantDeviceID->SetUniqueID(0);  // signed out, as the settings' Log out leaves it
    // With the account number at 0 the device counts as signed out, so the title shows the login
    // panel and does not go straight to the lobby.
    Reboot();
    ASSERT_TRUE(WaitShown("UI_SocialLogin"));
    // The guest login from the same device leads back to account 1, which is the one that was
    // banned.
    ASSERT_TRUE(Tap("UI_SocialLogin", "Button_Guest"));
    ASSERT_TRUE(Tap("UI_PopUp_GuestLogin", "Button_GuestLogin"));
    ASSERT_TRUE(StepUntil([&] { return !server->ErrorReports().empty(); }));
    const auto report = server->ErrorReports().back().fields;
    // The fields are read by index below, so the test stops here if the report has another shape.
    ASSERT_EQ(report.size(), 10u);
    EXPECT_EQ(report[5], "53_LoginManager");
    EXPECT_EQ(report[7], "LoginManager / Protocol_CreateOrLogin_Complete / DefineType.ResponseCode.BanMember");
    // A refused login leaves the player on the panel, with no lobby behind it.
    EXPECT_TRUE(Shown("UI_SocialLogin"));
    EXPECT_TRUE(ScenesLoaded("04_MainMenu").empty());
}

TEST_F(TitleFlow, AnUnexpectedReplyOffersTheRequestAgain) {
    NetworkError* dialog = nullptr;
    // A failed ASSERT inside the helper returns from the helper alone; this wrapper stops the test
    // before it uses a null dialog.
    ASSERT_NO_FATAL_FAILURE(UnusableServerCheckReply(dialog));
    EXPECT_TRUE(dialog->HasRetryAction());
    EXPECT_TRUE(ScenesLoaded("04_MainMenu").empty());
    // The dialog of the shipped core scene is an open screen with its own Retry button.
    ASSERT_TRUE(Shown("NetworkError"));
    ASSERT_TRUE(Tap("NetworkError", "Button_Retry"));
    EXPECT_FALSE(Shown("NetworkError"));
    ASSERT_TRUE(InLobby());
    // The first sign-in, the unusable reply and the retry.
    EXPECT_EQ(server->ExchangesOf(devserver::Op::ServerCheck).size(), 3u);
}

TEST_F(TitleFlow, CloseDropsTheOfferedRequest) {
    NetworkError* dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(UnusableServerCheckReply(dialog));
    ASSERT_TRUE(dialog->HasRetryAction());
    // Close has to forget the stored action as well as hide the dialog, or a later Retry would
    // send a request that the player gave up.
    ASSERT_TRUE(Tap("NetworkError", "Button_Close"));
    EXPECT_FALSE(Shown("NetworkError"));
    EXPECT_FALSE(dialog->HasRetryAction());
    // A later dialog's Retry sends what waits in the queue, not the closed dialog's request.
    dialog->Show();
    dialog->Click_Retry();
    // With nothing waiting and no stored action, Retry must not put the server check back into the
    // queue.
    EXPECT_FALSE(MainCore::Instance()->networkDataQueue->Exsist("Protocol_ServerCheck"));
}

// A re-link from the lobby: a social account whose server copy is chosen over the device's.
TEST_F(TitleFlow, TheAccountChoiceWritesTheServerCopyAndMarksItForUpload) {
    SignInAsNewGuest();
    MainCore* core = MainCore::Instance();
    // The device gets a level unlike the server's 7, so the two columns of the choice can be told
    // apart.
    core->userSecureDataManager->SetUserLevel(3);
    engine::SignIn::Script("Google", {true, "g-42"});
    // The account's copy on the server differs from the device's.
    server->SetUserData(1, "UserLevel", "7");
    server->SetUserData(1, "UserCoin", "[500,12,0,0,0,0,0]");
    // A temporary number other than -1 marks the visit to the title as a re-link. It keeps the
    // current account while the player picks another sign-in.
    core->instantDeviceID->temporaryUniqueID = core->instantDeviceID->GetUniqueID();
    core->gameSceneManager->LoadScene("03_StartMenu");
    ASSERT_TRUE(WaitShown("UI_SocialLogin"));
    UI_SocialLogin* login = StartMenu::Instance()->uiSocialLogin.Get();
    // During a re-link the player already has an account, so the panel offers a way back and hides
    // the guest login.
    EXPECT_TRUE(login->Button_Back->ActiveSelf());
    EXPECT_FALSE(login->Button_Guest->ActiveSelf());

    ASSERT_TRUE(Tap("UI_SocialLogin", "Button_Google"));
    ASSERT_TRUE(WaitShown("UI_PopUp_AccountChange_0"));
    auto* choice = Ui()->Get<UI_PopUp_AccountChange_0>("UI_PopUp_AccountChange_0");
    EXPECT_EQ(choice->currentSelectType, UI_PopUp_AccountChange_0::SelectType::Server);
    EXPECT_EQ(choice->a_Level->GetText(), "7");
    // The coin list holds groups of three digits, lowest first: 500 and 12 make 12 * 1000 + 500 =
    // 12500.
    EXPECT_EQ(choice->a_Coin->GetText(), "12500");
    // No diamonds were stored for this account on the server, and the missing entry shows as 0.
    EXPECT_EQ(choice->a_Diamond->GetText(), "0");
    EXPECT_EQ(choice->b_Level->GetText(), "3");

    // Cancel on the confirmation goes back to the choice as it was.
    ASSERT_TRUE(Tap("UI_PopUp_AccountChange_0", "Panel/Button_OK"));
    ASSERT_TRUE(Shown("UI_PopUp_AccountChange_1"));
    ASSERT_TRUE(Tap("UI_PopUp_AccountChange_1", "Panel/Button_Cancel"));
    // The choice is shown again after Cancel, so OK can be pressed a second time without a new
    // sign-in.
    EXPECT_TRUE(Shown("UI_PopUp_AccountChange_0"));
    ASSERT_TRUE(Tap("UI_PopUp_AccountChange_0", "Panel/Button_OK"));
    ASSERT_TRUE(Tap("UI_PopUp_AccountChange_1", "Panel/Button_OK"));
    ASSERT_TRUE(Shown("UI_PopUp_AccountChange_2"));
    EXPECT_EQ(core->userSecureDataManager->GetUserLevel(), 7);
    // The list may be absent, which here counts as nothing marked. Both values taken from the
    // server must be in it, so that they are uploaded again.
    const auto marked = core->userSecureDataManager->updateKeyList.value_or(std::vector<std::string>{});
    EXPECT_NE(std::find(marked.begin(), marked.end(), "UserLevel"), marked.end());
    EXPECT_NE(std::find(marked.begin(), marked.end(), "UserCoin"), marked.end());
    EXPECT_EQ(core->instantDeviceID->GetUniqueID(), 1);
    EXPECT_EQ(core->sessionManager->GetSessionType(), "Google");
    EXPECT_EQ(core->sessionManager->GetSessionID(), "g-42");

    ASSERT_TRUE(Tap("UI_PopUp_AccountChange_2", "Panel/Button_OK"));
    // The log still holds the lobby load from the first sign-in, so the return to the lobby is the
    // second entry.
    ASSERT_TRUE(StepUntil([&] { return ScenesLoaded("04_MainMenu").size() == 2 && Shown("UI_MainMenu"); }));
    // Back at -1 the re-link is over, and the next visit to the title is an ordinary one.
    EXPECT_EQ(core->instantDeviceID->temporaryUniqueID, -1);
}

// No result is scripted for Facebook, so the sign-in is refused. The login panel stays, the
// provider is asked once, and no login request reaches the server.
TEST_F(TitleFlow, ARefusedSocialSignInLeavesThePanel) {
    engine::SceneManager::LoadScene("00_BlankLoader");
    ASSERT_TRUE(WaitShown("UI_SocialLogin"));
    ASSERT_TRUE(Tap("UI_SocialLogin", "Button_Facebook"));
    for (int i = 0; i < 10; ++i) engine::Engine::Step(1.0f / 30);
    EXPECT_EQ(engine::SignIn::Calls(), std::vector<std::string>{"Facebook"});
    EXPECT_TRUE(Shown("UI_SocialLogin"));
    EXPECT_TRUE(server->ExchangesOf(devserver::Op::CreateOrLogin).empty());
}

}  // namespace

namespace {

TEST_F(TitleFlow, UpdateTypesWithoutAPanelGoIntoTheLobby) {
    engine::SceneManager::LoadScene("00_BlankLoader");
    ASSERT_TRUE(WaitShown("UI_SocialLogin"));
    // A panel needs both the update flag and type 1 or 2. Types 0 and 3, or a false flag even with
    // type 2, lead into the lobby.
    const struct {
        const char* reply;
        const char* panel;  // null: the lobby loads
    } cases[] = {
        {R"({"IsUpdate":true,"AppVersion":9,"UpdateType":0,"banComments":""})", nullptr},
        {R"({"IsUpdate":true,"AppVersion":9,"UpdateType":3,"banComments":""})", nullptr},
        {R"({"IsUpdate":false,"AppVersion":9,"UpdateType":2,"banComments":""})", nullptr},
        {R"({"IsUpdate":true,"AppVersion":9,"UpdateType":1,"banComments":""})", "UI_VersionCheck_Recommend"},
        {R"({"IsUpdate":true,"AppVersion":9,"UpdateType":2,"banComments":""})", "UI_VersionCheck_Force"},
    };
    for (const auto& c : cases) {
        // Fetched in each round, because the cases that load the lobby come back to a newly loaded
        // title.
        StartMenu* title = StartMenu::Instance();
        ASSERT_NE(title, nullptr);
        // The flag is compared before and after the call, so a load that was already running is
        // not credited to this reply.
        const bool loadingBefore = MainCore::Instance()->gameSceneManager->isLoadScene;
        // The reply is handed straight to the handler, so each combination is tested without the
        // server having to produce it.
        title->Protocol_ServerCheck_Complete(DefineType::ResponseCode::Success, c.reply);
        const bool loading = MainCore::Instance()->gameSceneManager->isLoadScene && !loadingBefore;
        if (c.panel) {
            EXPECT_TRUE(Shown(c.panel)) << c.reply;
            EXPECT_FALSE(loading) << c.reply;
            // The panel is hidden again, so the next case starts from a title without one.
            if (c.panel == std::string("UI_VersionCheck_Recommend")) title->uiVersionCheck_Recommend->Hide();
            else title->uiVersionCheck_Force->Hide();
        } else {
            EXPECT_TRUE(loading) << c.reply;
            // Back to a fresh title for the next case.
            ASSERT_TRUE(StepUntil([] { return !ScenesLoaded("04_MainMenu").empty(); }));
            // Cleared between the two loads; otherwise the wait below would be satisfied by the
            // title's earlier entry and the next case could start too soon.
            engine::EventLog::Clear();
            MainCore::Instance()->gameSceneManager->LoadScene("03_StartMenu");
            ASSERT_TRUE(StepUntil([] { return !ScenesLoaded("03_StartMenu").empty() && StartMenu::Instance(); }));
        }
    }
}

TEST_F(TitleFlow, AFirstSocialSignInEndsLikeAGuestOne) {
    engine::SignIn::Script("Google", {true, "g-7"});
    engine::SceneManager::LoadScene("00_BlankLoader");
    ASSERT_TRUE(WaitShown("UI_SocialLogin"));
    ASSERT_TRUE(Tap("UI_SocialLogin", "Button_Google"));
    ASSERT_TRUE(InLobby());
    EXPECT_EQ(Identity().at("UniqueID"), "1");
    // The pending social session is not saved on a first sign-in.
    EXPECT_EQ(MainCore::Instance()->sessionManager->GetSessionType(), "Guest");
    EXPECT_EQ(MainCore::Instance()->sessionManager->GetSessionID(), "");
}

TEST_F(TitleFlow, BackDuringAReLinkReturnsToTheLobbyUnchanged) {
    SignInAsNewGuest();
    MainCore* core = MainCore::Instance();
    // Taken before the re-link begins, so the comparison at the end covers the whole stored
    // identity and not just the account number.
    const auto before = Identity();
    // Account 1 is the guest created above. Setting its number here starts a re-link without going
    // through the lobby's menu.
    core->instantDeviceID->temporaryUniqueID = 1;
    core->gameSceneManager->LoadScene("03_StartMenu");
    ASSERT_TRUE(WaitShown("UI_SocialLogin"));
    ASSERT_TRUE(Tap("UI_SocialLogin", "Button_Back"));
    ASSERT_TRUE(StepUntil([&] { return ScenesLoaded("04_MainMenu").size() == 2 && Shown("UI_MainMenu"); }));
    EXPECT_EQ(core->instantDeviceID->temporaryUniqueID, -1);
    EXPECT_EQ(Identity(), before);
    // The one login is the guest's own: leaving with Back sends no further login request.
    EXPECT_EQ(server->ExchangesOf(devserver::Op::CreateOrLogin).size(), 1u);
}

}  // namespace
