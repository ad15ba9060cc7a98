#pragma once
// The lobby's community buttons and its achievements button: the chat-community invite (Korean or
// other), the forum page for Korean players or the social-network page for the others, and the phone's
// achievements screen. Links are settings of the build.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
template <class T>
class FieldSet;
}

class UI_Icon_Discord : public engine::Component {
public:
    static constexpr const char* kInviteSetting = "links.chatInvite";
    static constexpr const char* kInviteKoreanSetting = "links.chatInviteKorean";
    void Awake() override;
    void ClickIcon();
};

class UI_Icon_Naver_Facebook : public engine::Component {
public:
    static constexpr const char* kSocialPageSetting = "links.socialPage";
    static void Describe(engine::FieldSet<UI_Icon_Naver_Facebook>& f);
    engine::Ref<engine::GameObject> naverButton, facebookButton;
    void Awake() override;
    void Start() override;
    void NaverButtonClicked();
    void FacebookButtonClicked();
};

class UI_MainMenu_Button_Achievements : public engine::Component {
public:
    void Awake() override;
    void Click_Button();
};

class UI_MainMenu_Achievements : public engine::Component {
public:
    void Click_Button_Achievements();
};

// Whether the game's language is Korean.
bool IsKoreanLanguage();
