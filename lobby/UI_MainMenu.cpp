/*
 * Sets up the lobby's main screen and refreshes it whenever it is shown. Awake fits the top bar,
 * hooks the show and hide callbacks and binds the two buttons. ShowCallback then puts the display
 * weapon, the back button, the diamond button and the tutorial mark into the state this screen
 * needs. Play branches on the first-run phase, which the tutorial manager knows.
 */
#include "lobby/UI_MainMenu.h"

#include "armory/Weapon3DManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/MainMenu.h"
#include "core/StaticSet.h"
#include "core/TutorialManager.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "core/sound/GameSoundManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/core/Application.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/platform/CommunityForum.h"
#include "lobby/UI_Diamond_Button.h"
#include "lobby/UI_TopMenu.h"
#include "mission/MissionLoadManager.h"
#include "net/AppEventManager.h"
#include "net/TitlePanel.h"

ENGINE_REGISTER_COMPONENT(UI_MainMenu)


void UI_MainMenu::Describe(engine::FieldSet<UI_MainMenu>& f) {
    f.Field("uiTopMenu", &UI_MainMenu::uiTopMenu, engine::kSetByGame)
        .Field("adDiamondButton", &UI_MainMenu::adDiamondButton)
        .Field("buttonPlay_Tutorail", &UI_MainMenu::buttonPlay_Tutorail);
}

void UI_MainMenu::Awake() {
    // The screen carries the shared top bar template.
    if (!uiTopMenu) {
        // A bar that is already set is kept. Otherwise one is made as a child of this screen; if
        // that fails, uiTopMenu stays empty and ShowCallback passes over it.
        if (engine::GameObject* bar = engine::Resources::Instantiate("Lobby/UI_TopMenu", &GetTransform()))
            uiTopMenu = bar->GetComponent<UI_TopMenu>();
    }
    if (auto* visible = GetComponent<UIPopUpVisible>()) {
        visible->ShowCallback.AddListener([this] { ShowCallback(); });
        visible->HideCallback.AddListener([this] { HideCallback(); });
    }
    titleui::BindClick(GetTransform(), "Button_Play", [this] { Click_PlayButton(); });
    titleui::BindClick(GetTransform(), "Button_Setting", [] {
        if (MainCore* core = MainCore::Instance(); core && core->uiPopUpManager) core->uiPopUpManager->Show("UI_SettingMenu");
    });
}

void UI_MainMenu::ShowCallback() {
    MainCore* core = MainCore::Instance();
    MainMenu* lobby = MainMenu::Instance();
    // The 3D weapon is switched off for this screen, and this class never switches it back on.
    if (Weapon3DManager* display = lobby ? lobby->weapon3DManager.Get() : nullptr)
        if (engine::GameObject* weapon = display->weapon3D.Get()) weapon->SetActive(false);
    if (UI_TopMenu* bar = uiTopMenu.Get())
        if (engine::GameObject* back = bar->Button_Back.Get()) back->SetActive(false);
    // Asked again at each show, since the day's ad count may have changed in the meantime.
    if (UI_Diamond_Button* diamond = adDiamondButton.Get()) diamond->Init();
    if (engine::GameObject* mark = buttonPlay_Tutorail.Get()) mark->SetActive(TutorialManager::Get() && TutorialManager::Get()->Check_UIMainMenu_ButtonPlay());

    // The forum page opens once per run on Korean Android devices whose settings object starts with it off.
    StaticSet* settings = core ? core->staticSet : nullptr;
    const bool korean = core && core->localizationDataManager_v2 && core->localizationDataManager_v2->language == "Korean";
    if (settings && engine::Application::Platform() == "Android" && korean && !settings->IsShowNaverCafe) {
        // Set before the page opens, so that later shows fail the test above and do not open it
        // again.
        settings->IsShowNaverCafe = true;
        engine::CommunityForum::SetWidgetShownOnUnload(false);
        engine::CommunityForum::OpenHome();
    }
    if (core && core->appEventManager)
        core->appEventManager->LogEvent_FIRST_TIME_FLOW(AppEventManager::FirstTimeFlowType::UI_MainMenu);
}

void UI_MainMenu::Click_PlayButton() {
    GameUtils::Log("UI_MainMenu / Click_PlayButton()");
    MainCore* core = MainCore::Instance();
    // Without a core or a tutorial manager this test fails as well, and the press takes the
    // first-run path below.
    if (core && core->tutorialManager && !core->tutorialManager->IsFirstRunPhase()) {
        if (core && core->uiPopUpManager) core->uiPopUpManager->Show("UI_PlayMenu");
        return;
    }
    // First run: straight into the selected stage, no energy and no requirement check.
    if (core && core->gameSoundManager) core->gameSoundManager->Play_ES_Button_MissionStart();
    MainMenu* lobby = MainMenu::Instance();
    // Loads whatever stage the mission loader holds at this moment; without a lobby the press ends
    // here.
    if (MissionLoadManager* selection = lobby ? lobby->missionLoadManager.Get() : nullptr) selection->Load();
}
