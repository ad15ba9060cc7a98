#pragma once
// Root of the title scene: terms consent, sign-in, then the server check that bans, asks for an update
// or lets the player into the lobby. Its managed start runs once "03_StartMenu" has loaded.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "net/DefineType.h"

namespace engine {
template <class T>
class FieldSet;
}

class UI_Agreement;
class UI_SocialLogin;
class UI_VersionCheck;
class UI_PopUp_GuestLogin;

class StartMenu : public engine::Component {
public:
    static void Describe(engine::FieldSet<StartMenu>& f);
    // The title scene's root while it is loaded; null elsewhere.
    static StartMenu* Instance();

    engine::Ref<UI_Agreement> uiAgreement;
    engine::Ref<UI_SocialLogin> uiSocialLogin;
    engine::Ref<UI_VersionCheck> uiVersionCheck_Force;
    engine::Ref<UI_VersionCheck> uiVersionCheck_Recommend;
    engine::Ref<UI_PopUp_GuestLogin> uiPopUpGuestLogin;

    void Awake() override;
    void OnDestroy() override;

    void ManagedStart();
    void Call_Agreement();
    void Call_SocialLogin();
    void Call_CheckVersion();
    void Protocol_ServerCheck_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);
    void Call_MainMenu();
};
