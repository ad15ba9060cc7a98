#pragma once
// The sign-in step of the title scene: the choice of guest or a social account, the create-or-login
// exchange and, for a re-link sign-in, the choice between the server's and the device's progress. The same
// choice is offered to a registered player whose progress file was found damaged at this launch.
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "net/DefineType.h"
#include "net/ProtocolRecords.h"

namespace engine {
template <class T>
class FieldSet;
}

class UI_SocialLogin : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_SocialLogin>& f);

    engine::Ref<engine::GameObject> Button_Google;
    engine::Ref<engine::GameObject> Button_GameCenter;
    engine::Ref<engine::GameObject> Button_Facebook;
    engine::Ref<engine::GameObject> Button_Guest;
    engine::Ref<engine::GameObject> Button_Back;

    bool isClick_SocialLogin = false;
    std::string sessionTypeForSocialLogin;
    std::string sessionIDForSocialLogin;
    PData_UserInfo userInfoForSocialLogin;
    std::vector<RES_DownloadUserData_Data> serverData;

    void Awake() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    void Click_Login_Guest();
    void Click_Login_Google();
    void Click_Login_Facebook();
    void Click_Login_GameCenter();
    void Click_ButtonBack();
    void CheckRegister();
    void Protocol_CreateOrLogin_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);
    void DownloadUserDataList_ForSelect();
    void Protocol_DownloadUserData_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);
    void Select_ServerData();
    void Select_ClientData();
    void Select_Cancel();
    void NextStep();

private:
    void SaveKeptAccount();
    // The choice for a progress file found damaged: the account stays as it is, only the progress may change.
    void OfferServerCopy();
    bool offeringServerCopy_ = false;
};

// The guest confirmation panel.
class UI_PopUp_GuestLogin : public engine::Component {
public:
    void Awake() override;
    void Show();
    void Hide();
    void Click_GuestLogin();
};
