#include "net/PlatformServices.h"

#include "engine/object/ComponentRegistry.h"
#include "core/GameUtils.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/SignIn.h"
#include "engine/platform/SocialNetwork.h"
#include "net/StartMenu.h"
#include "net/TarnwickIOSManager.h"
#include "net/UI_SocialLogin.h"

ENGINE_REGISTER_COMPONENT(AchievementManager)
ENGINE_REGISTER_COMPONENT(GoogleAchievement)
ENGINE_REGISTER_COMPONENT(FacebookManager)
ENGINE_REGISTER_COMPONENT(GooglePlayManager)
ENGINE_REGISTER_COMPONENT(GameCenterManager)
ENGINE_REGISTER_COMPONENT(LocalNotificationManager)
ENGINE_REGISTER_COMPONENT(ApplicationLifecycletManager)
ENGINE_REGISTER_COMPONENT(TarnwickIOSManager)

namespace {
// An accepted player becomes the title's pending session and goes to the create-or-login exchange.
void HandOver(const std::string& sessionType, const std::string& userId) {
    StartMenu* title = StartMenu::Instance();
    UI_SocialLogin* login = title ? title->uiSocialLogin.Get() : nullptr;
    if (!login) return;
    login->sessionTypeForSocialLogin = sessionType;
    login->sessionIDForSocialLogin = userId;
    login->CheckRegister();
}
}  // namespace

void GooglePlayManager::Init() { engine::GameServices::Initialize(); }

void GooglePlayManager::LogIn() {
    engine::SignIn::LogIn("Google", [](bool success, const std::string& userId) {
        GameUtils::Log(std::string("LogIn() / success = ") + (success ? "True" : "False"));
        if (!success) return;
        GameUtils::Log("LogIn() / " + userId);
        HandOver("Google", userId);
    });
}

void FacebookManager::Start() {
    if (engine::SocialNetwork::IsInitialized()) {
        engine::SocialNetwork::ActivateApp();
        return;
    }
    engine::SocialNetwork::Init(
        [] {
            if (engine::SocialNetwork::IsInitialized())
                engine::SocialNetwork::ActivateApp();
            else
                GameUtils::Log("Failed to Initialize the Facebook SDK");
        },
        [](bool) {});
}

void FacebookManager::LogIn() {
    engine::SocialNetwork::LogInWithReadPermissions({"public_profile", "email"}, [] {
        if (!engine::SocialNetwork::IsLoggedIn()) {
            GameUtils::Log("User cancelled login");
            return;
        }
        const auto token = engine::SocialNetwork::CurrentAccessToken();
        GameUtils::Log(token.userId);
        for (const auto& permission : token.permissions) GameUtils::Log(permission);
        HandOver("Facebook", token.userId);
    });
}
