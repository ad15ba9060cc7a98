#pragma once
// The settings screen "UI_SettingMenu": a view over the live option copies and the device-settings store.
// Every switch writes its option and redraws the whole screen. Its three account rows: which row shows,
// where, and which of its buttons, follows the stored session type and the platform; a row's Log in starts
// a re-link sign-in and its Log out signs the device out, both through the title scene. Contact us hands a
// support mail to the phone's composer, addressed to the "settings.supportMail" setting.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class FieldSet;
}
class GameDataManager;

class SocialAccountRow : public engine::Component {
public:
    static void Describe(engine::FieldSet<SocialAccountRow>& f);

    engine::Ref<engine::GameObject> LogInButton, LogoOutButton;
    engine::Ref<engine::Text> textLevel, textNickName;

    void Awake() override;
    void OnEnable() override;
    void Click_LogIn();
    void Click_LogOut();
};
class GoogleUIController : public SocialAccountRow {
public:
    static void Describe(engine::FieldSet<GoogleUIController>& f);
};
class FacebookUIController : public SocialAccountRow {
public:
    static void Describe(engine::FieldSet<FacebookUIController>& f);
};
class GameCenterUIController : public SocialAccountRow {
public:
    static void Describe(engine::FieldSet<GameCenterUIController>& f);
};

class UI_SettingMenu : public engine::Component {
public:
    static constexpr const char* kSupportMailSetting = "settings.supportMail";
    static constexpr const char* kShippedSupportMail = "support@kestrane.example.invalid";

    static void Describe(engine::FieldSet<UI_SettingMenu>& f);

    engine::Ref<engine::GameObject> Button_BGM_on, Button_BGM_off;
    engine::Ref<engine::GameObject> Button_SFX_on, Button_SFX_off;
    engine::Ref<engine::GameObject> Button_YAxisReversal_on, Button_YAxisReversal_off;
    engine::Ref<engine::GameObject> GraphicLow_On, GraphicLow_Off, GraphicNormal_On, GraphicNormal_Off, GraphicHigh_On,
        GraphicHigh_Off;
    engine::Ref<engine::GameObject> ControlAccelerometer_On, ControlAccelerometer_Off, ControlTouch_On, ControlTouch_Off;
    // Vertical positions of the first and second account row.
    std::vector<float> socialPosY;
    engine::Ref<FacebookUIController> facebookUIController;
    engine::Ref<GoogleUIController> googleUIController;
    engine::Ref<GameCenterUIController> gameCenterUIController;
    engine::Ref<engine::Text> text_GameVer;
    engine::Ref<engine::Text> text_UserId;

    void Awake() override;
    void ShowCallback() { CheckView(); }
    void HideCallback() {}
    void CheckView();
    void SetTextUserID();
    void SetTextVersion();
    void CheckSocialLogin();

    void Click_Music();
    void Click_SoundEffect();
    void Click_YAxis();
    void Click_GraphicLow();
    void Click_GraphicNormal();
    void Click_GraphicHigh();
    void Click_Touch();
    void Click_Accelerometer();
    // False, with the composer's message in `error`, when the phone could not compose the mail.
    bool Click_ContactUs(std::string* error = nullptr);
    void Click_FacebookLogin();
    void Click_GoogleLogin();
    void Click_GraphicUp() {}
    void Click_GraphicDown() {}
    void Click_AimMoveTypeUp() {}
    void Click_AimMoveTypeDown() {}
    void Click_Hide();

private:
    // Logs the handler, stores the device setting `key` and redraws.
    void StoreChoice(const char* log, const char* key, int32_t value, void (GameDataManager::*store)(int32_t));
};
