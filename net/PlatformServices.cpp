#include "net/PlatformServices.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/platform/SignIn.h"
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
void SocialLogIn(const std::string& service, const std::string& sessionType) {
    engine::SignIn::LogIn(service, [sessionType](bool accepted, const std::string& userId) {
        StartMenu* title = StartMenu::Instance();
        UI_SocialLogin* login = title ? title->uiSocialLogin.Get() : nullptr;
        if (!accepted || !login) return;
        login->sessionTypeForSocialLogin = sessionType;
        login->sessionIDForSocialLogin = userId;
        login->CheckRegister();
    });
}
}  // namespace

void GooglePlayManager::LogIn() { SocialLogIn("Google", "Google"); }
void FacebookManager::LogIn() { SocialLogIn("Facebook", "Facebook"); }
