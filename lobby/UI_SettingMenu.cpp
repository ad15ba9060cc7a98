#include "lobby/UI_SettingMenu.h"

#include "core/GameSceneManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/core/Application.h"
#include "engine/data/Format.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "net/InstantDeviceID.h"
#include "net/SessionManager.h"
#include "net/TitlePanel.h"
#include "screens/ScreenHelpers.h"

ENGINE_REGISTER_COMPONENT(GoogleUIController)
ENGINE_REGISTER_COMPONENT(FacebookUIController)
ENGINE_REGISTER_COMPONENT(GameCenterUIController)
ENGINE_REGISTER_COMPONENT(UI_SettingMenu)

void SocialAccountRow::Describe(engine::FieldSet<SocialAccountRow>& f) {
    f.Field("LogInButton", &SocialAccountRow::LogInButton)
        .Field("LogoOutButton", &SocialAccountRow::LogoOutButton)
        .Field("textLevel", &SocialAccountRow::textLevel)
        .Field("textNickName", &SocialAccountRow::textNickName);
}

void GoogleUIController::Describe(engine::FieldSet<GoogleUIController>& f) { f.Base<SocialAccountRow>(); }
void FacebookUIController::Describe(engine::FieldSet<FacebookUIController>& f) { f.Base<SocialAccountRow>(); }
void GameCenterUIController::Describe(engine::FieldSet<GameCenterUIController>& f) { f.Base<SocialAccountRow>(); }

void SocialAccountRow::Awake() {
    titleui::BindClick(GetTransform(), "Button_LogIn", [this] { Click_LogIn(); });
    titleui::BindClick(GetTransform(), "Button_LogOut", [this] { Click_LogOut(); });
}

void SocialAccountRow::OnEnable() {
    MainCore* core = MainCore::Instance();
    if (!core) return;
    if (engine::Text* t = textLevel.Get(); t && core->userSecureDataManager)
        t->SetText(engine::Format(screenhelpers::Localized("UI_SettingMenu_Level"), core->userSecureDataManager->GetUserLevel()));
    if (engine::Text* t = textNickName.Get(); t && core->instantDeviceID) t->SetText(core->instantDeviceID->GetNickName());
}

void SocialAccountRow::Click_LogIn() {
    GameUtils::Log("Click_LogIn()");
    MainCore* core = MainCore::Instance();
    if (!core) return;
    if (core->uiPopUpManager) core->uiPopUpManager->HideAll();
    if (core->instantDeviceID) core->instantDeviceID->temporaryUniqueID = core->instantDeviceID->GetUniqueID();
    if (core->gameSceneManager) core->gameSceneManager->LoadScene("03_StartMenu");
}

void SocialAccountRow::Click_LogOut() {
    GameUtils::Log("Click_LogOut()");
    MainCore* core = MainCore::Instance();
    if (!core) return;
    // The session file is left as it is; the next title scene offers the first sign-in.
    if (core->instantDeviceID) core->instantDeviceID->SetUniqueID(0);
    if (core->gameSceneManager) core->gameSceneManager->LoadScene("03_StartMenu");
}

void UI_SettingMenu::Describe(engine::FieldSet<UI_SettingMenu>& f) {
    f.Field("googleUIController", &UI_SettingMenu::googleUIController)
        .Field("facebookUIController", &UI_SettingMenu::facebookUIController)
        .Field("gameCenterUIController", &UI_SettingMenu::gameCenterUIController);
}

void UI_SettingMenu::Awake() {
    if (auto* visible = GetComponent<UIPopUpVisible>()) visible->ShowCallback.AddListener([this] { ShowCallback(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Close", [this] { Click_Hide(); });
}

void UI_SettingMenu::CheckSocialLogin() {
    MainCore* core = MainCore::Instance();
    const std::string type = core && core->sessionManager ? core->sessionManager->GetSessionType() : std::string();
    // A row is shown with exactly one of its two buttons.
    auto row = [](SocialAccountRow* r, bool shown, bool signedIn) {
        if (!r) return;
        r->GetGameObject()->SetActive(shown);
        if (engine::GameObject* b = r->LogInButton.Get()) b->SetActive(!signedIn);
        if (engine::GameObject* b = r->LogoOutButton.Get()) b->SetActive(signedIn);
    };
    const bool iphone = engine::Application::Platform() == "IPhonePlayer";
    const bool social = type == "Facebook" || type == "Google" || type == "GameCenter";
    row(facebookUIController.Get(), type == "Facebook" || !social, type == "Facebook");
    row(googleUIController.Get(), type == "Google" || (!social && !iphone), type == "Google");
    row(gameCenterUIController.Get(), type == "GameCenter" || (!social && iphone), type == "GameCenter");
}

void UI_SettingMenu::Click_Hide() { screenhelpers::Hide("UI_SettingMenu"); }
