#pragma once
// The settings screen "UI_SettingMenu" and its three account rows: which row shows, and which of its
// buttons, follows the stored session type and the platform; a row's Log in starts a re-link sign-in and
// its Log out signs the device out, both through the title scene.
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class FieldSet;
}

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
    static void Describe(engine::FieldSet<UI_SettingMenu>& f);

    engine::Ref<GoogleUIController> googleUIController;
    engine::Ref<FacebookUIController> facebookUIController;
    engine::Ref<GameCenterUIController> gameCenterUIController;

    void Awake() override;
    void ShowCallback() { CheckSocialLogin(); }
    void CheckSocialLogin();
    void Click_Hide();
};
