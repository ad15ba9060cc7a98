#include "lobby/CommunityButtons.h"

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "engine/config/Settings.h"
#include "engine/core/Application.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/platform/CommunityForum.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/SignIn.h"
#include "engine/ui/Button.h"
#include "net/PlatformServices.h"

ENGINE_REGISTER_COMPONENT(UI_Icon_Discord)
ENGINE_REGISTER_COMPONENT(UI_Icon_Naver_Facebook)
ENGINE_REGISTER_COMPONENT(UI_MainMenu_Button_Achievements)
ENGINE_REGISTER_COMPONENT(UI_MainMenu_Achievements)

bool IsKoreanLanguage() {
    MainCore* core = MainCore::Instance();
    return core && core->localizationDataManager_v2 && core->localizationDataManager_v2->LanguageName() == "Korean";
}

namespace {
void OnOwnClick(engine::Component& c, std::function<void()> fn) {
    if (auto* b = c.GetComponent<engine::Button>()) b->onClick.AddListener(std::move(fn));
}
}  // namespace

void UI_Icon_Discord::Awake() { OnOwnClick(*this, [this] { ClickIcon(); }); }

void UI_Icon_Discord::ClickIcon() {
    engine::Links::Open(IsKoreanLanguage()
                            ? engine::Settings::Get(kInviteKoreanSetting, "https://chat.example.invalid/invite/kestrane-kr")
                            : engine::Settings::Get(kInviteSetting, "https://chat.example.invalid/invite/kestrane"));
}

void UI_Icon_Naver_Facebook::Describe(engine::FieldSet<UI_Icon_Naver_Facebook>& f) {
    f.Field("naverButton", &UI_Icon_Naver_Facebook::naverButton)
        .Field("facebookButton", &UI_Icon_Naver_Facebook::facebookButton);
}

void UI_Icon_Naver_Facebook::Awake() {
    if (engine::GameObject* b = facebookButton.Get())
        if (auto* button = b->GetComponent<engine::Button>()) button->onClick.AddListener([this] { FacebookButtonClicked(); });
    if (engine::GameObject* b = naverButton.Get())
        if (auto* button = b->GetComponent<engine::Button>()) button->onClick.AddListener([this] { NaverButtonClicked(); });
}

void UI_Icon_Naver_Facebook::Start() {
    const bool korean = IsKoreanLanguage();
    if (engine::GameObject* b = (korean ? facebookButton : naverButton).Get()) b->SetActive(false);
}

void UI_Icon_Naver_Facebook::NaverButtonClicked() { engine::CommunityForum::OpenHome(); }

void UI_Icon_Naver_Facebook::FacebookButtonClicked() {
    engine::Links::Open(engine::Settings::Get(kSocialPageSetting, "https://social.example.invalid/kestrane"));
}

void UI_MainMenu_Button_Achievements::Awake() { OnOwnClick(*this, [this] { Click_Button(); }); }

void UI_MainMenu_Button_Achievements::Click_Button() {
    GameUtils::Log("UI_MainMenu_Button_Achievements / Click_Button ()");
    const std::string platform = engine::Application::Platform();
    if (platform == "Android")
        GoogleAchievement::ShowAchievementsUI();
    else if (platform == "IPhonePlayer")
        Orvane::IOSGameCenterAchivement::ShowAchievementsUI();
}

void UI_MainMenu_Achievements::Click_Button_Achievements() { GameUtils::Log("Click_Button_Achievements()"); }
