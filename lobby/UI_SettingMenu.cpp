/*
 * Draws the options from their current values and turns clicks into changes of them. An option
 * click changes the value, stores it, emits an event and ends in CheckView, which works out the
 * looks again, so no handler sets a look by itself. Music, effects and the Y axis have a live flag
 * in StaticSet and a stored copy in GameDataManager, while graphics and control are read from
 * GameDataManager alone. The account rows share one base class and leave for the title scene,
 * either to sign in again or to sign out.
 */
#include "lobby/UI_SettingMenu.h"

#include "core/GameSceneManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "core/StaticSet.h"
#include "core/data/GameDataManager.h"
#include "core/sound/GameSoundManager.h"
#include "engine/config/Settings.h"
#include "engine/core/Application.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/platform/MailComposer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/data/Format.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "net/InstantDeviceID.h"
#include "net/SessionManager.h"
#include "net/TitlePanel.h"
#include "screens/ScreenHelpers.h"

// Only the three concrete rows and the menu are registered; their shared base SocialAccountRow is
// not.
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

// The three rows add no fields of their own and pass on those of the base. They are separate types
// so that the menu can hold and place each one.
void GoogleUIController::Describe(engine::FieldSet<GoogleUIController>& f) { f.Base<SocialAccountRow>(); }
void FacebookUIController::Describe(engine::FieldSet<FacebookUIController>& f) { f.Base<SocialAccountRow>(); }
void GameCenterUIController::Describe(engine::FieldSet<GameCenterUIController>& f) { f.Base<SocialAccountRow>(); }

void SocialAccountRow::Awake() {
    // The path starts at the row's own transform, so the three rows can use the same button names
    // without reaching each other's.
    titleui::BindClick(GetTransform(), "Button_LogIn", [this] { Click_LogIn(); });
    titleui::BindClick(GetTransform(), "Button_LogOut", [this] { Click_LogOut(); });
}

// Fills the texts when the row becomes active, not on each CheckView. Each text is skipped on its
// own when its label or its source is missing.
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
    // Keeps the present id aside before the title scene loads. Unlike Click_LogOut, this leaves
    // the id itself in place.
    if (core->instantDeviceID) core->instantDeviceID->temporaryUniqueID = core->instantDeviceID->GetUniqueID();
    if (core->gameSceneManager) core->gameSceneManager->LoadScene("03_StartMenu");
}

void SocialAccountRow::Click_LogOut() {
    GameUtils::Log("Click_LogOut()");
    MainCore* core = MainCore::Instance();
    if (!core) return;
    // The session file is left as it is; the next title scene offers the first sign-in.
    if (core->instantDeviceID) core->instantDeviceID->SetUniqueID(0);
    GameSceneManager* switcher = core->gameSceneManager;
    if (!switcher) return;
    // The lobby's screens would stay over the title's sign-in, out of a finger's reach on a phone without
    // a back key: they close once the title is there.
    switcher->LoadSceneCompleteCallBack = [] {
        // Captures nothing and looks the core up again, since this row may be gone with the lobby
        // by the time the scene is loaded.
        if (MainCore* c = MainCore::Instance(); c && c->uiPopUpManager) c->uiPopUpManager->HideAll();
    };
    // Started only after the callback is set, so that even a quick load finds it in place.
    switcher->LoadScene("03_StartMenu");
}

void UI_SettingMenu::Describe(engine::FieldSet<UI_SettingMenu>& f) {
    f.Field("Button_BGM_on", &UI_SettingMenu::Button_BGM_on)
        .Field("Button_BGM_off", &UI_SettingMenu::Button_BGM_off)
        .Field("Button_SFX_on", &UI_SettingMenu::Button_SFX_on)
        .Field("Button_SFX_off", &UI_SettingMenu::Button_SFX_off)
        .Field("Button_YAxisReversal_on", &UI_SettingMenu::Button_YAxisReversal_on)
        .Field("Button_YAxisReversal_off", &UI_SettingMenu::Button_YAxisReversal_off)
        .Field("GraphicLow_On", &UI_SettingMenu::GraphicLow_On)
        .Field("GraphicLow_Off", &UI_SettingMenu::GraphicLow_Off)
        .Field("GraphicNormal_On", &UI_SettingMenu::GraphicNormal_On)
        .Field("GraphicNormal_Off", &UI_SettingMenu::GraphicNormal_Off)
        .Field("GraphicHigh_On", &UI_SettingMenu::GraphicHigh_On)
        .Field("GraphicHigh_Off", &UI_SettingMenu::GraphicHigh_Off)
        .Field("ControlAccelerometer_On", &UI_SettingMenu::ControlAccelerometer_On)
        .Field("ControlAccelerometer_Off", &UI_SettingMenu::ControlAccelerometer_Off)
        .Field("ControlTouch_On", &UI_SettingMenu::ControlTouch_On)
        .Field("ControlTouch_Off", &UI_SettingMenu::ControlTouch_Off)
        .Field("socialPosY", &UI_SettingMenu::socialPosY)
        .Field("facebookUIController", &UI_SettingMenu::facebookUIController)
        .Field("googleUIController", &UI_SettingMenu::googleUIController)
        .Field("gameCenterUIController", &UI_SettingMenu::gameCenterUIController)
        .Field("text_GameVer", &UI_SettingMenu::text_GameVer)
        .Field("text_UserId", &UI_SettingMenu::text_UserId);
}

namespace {
MainCore* Core() { return MainCore::Instance(); }

// Takes JSON so that switches and numbered choices share one event form: IsMusic turned on reads
// "setting IsMusic: true", the highest graphics choice "setting GraphicLevel: 2".
void Setting(const std::string& name, const nlohmann::json& value) {
    engine::EventLog::Emit("setting", {{"name", name}, {"value", value}}, "setting " + name + ": " + value.dump());
}

void Bind(engine::GameObject* button, std::function<void()> fn) {
    // The listener is added to those already there. Binding the same switch twice would flip it
    // twice per click and leave it as it was. A null object, or one without a Button, is skipped.
    if (auto* b = button ? button->GetComponent<engine::Button>() : nullptr) b->onClick.AddListener(std::move(fn));
}
}  // namespace

void UI_SettingMenu::Awake() {
    // The redraw on opening hangs on this component; without it the buttons still work, but
    // showing the screen does not call CheckView.
    if (auto* visible = GetComponent<UIPopUpVisible>()) {
        visible->ShowCallback.AddListener([this] { ShowCallback(); });
        visible->HideCallback.AddListener([this] { HideCallback(); });
    }
    titleui::BindClick(GetTransform(), "Panel/Button_Close", [this] { Click_Hide(); });
    titleui::BindClick(GetTransform(), "Panel/Button_ContactUs", [this] { Click_ContactUs(); });
    // Each switch answers in both of its looks.
    const std::pair<engine::Ref<engine::GameObject>*, void (UI_SettingMenu::*)()> switches[] = {
        {&Button_BGM_on, &UI_SettingMenu::Click_Music},
        {&Button_BGM_off, &UI_SettingMenu::Click_Music},
        {&Button_SFX_on, &UI_SettingMenu::Click_SoundEffect},
        {&Button_SFX_off, &UI_SettingMenu::Click_SoundEffect},
        {&Button_YAxisReversal_on, &UI_SettingMenu::Click_YAxis},
        {&Button_YAxisReversal_off, &UI_SettingMenu::Click_YAxis},
        {&GraphicLow_On, &UI_SettingMenu::Click_GraphicLow},
        {&GraphicLow_Off, &UI_SettingMenu::Click_GraphicLow},
        {&GraphicNormal_On, &UI_SettingMenu::Click_GraphicNormal},
        {&GraphicNormal_Off, &UI_SettingMenu::Click_GraphicNormal},
        {&GraphicHigh_On, &UI_SettingMenu::Click_GraphicHigh},
        {&GraphicHigh_Off, &UI_SettingMenu::Click_GraphicHigh},
        {&ControlTouch_On, &UI_SettingMenu::Click_Touch},
        {&ControlTouch_Off, &UI_SettingMenu::Click_Touch},
        {&ControlAccelerometer_On, &UI_SettingMenu::Click_Accelerometer},
        {&ControlAccelerometer_Off, &UI_SettingMenu::Click_Accelerometer},
    };
    // The references are resolved now, so the buttons must be linked before Awake. The member
    // pointer is copied into h because the table is a local, gone by the time of a click.
    for (const auto& [object, handler] : switches) Bind(object->Get(), [this, h = handler] { (this->*h)(); });
}

// Only reads settings and never writes one, so it can be called after any change and as often as
// needed.
void UI_SettingMenu::CheckView() {
    StaticSet* live = Core() ? Core()->staticSet : nullptr;
    // Exactly one look of a switch is on at a time, which is why both looks carry the same
    // handler.
    auto pair = [](const engine::Ref<engine::GameObject>& on, const engine::Ref<engine::GameObject>& off, bool value) {
        if (engine::GameObject* go = on.Get()) go->SetActive(value);
        if (engine::GameObject* go = off.Get()) go->SetActive(!value);
    };
    // Without the live flags these three switches keep the looks they had; the rest of the screen
    // is still drawn.
    if (live) {
        pair(Button_BGM_on, Button_BGM_off, live->IsMusic);
        pair(Button_SFX_on, Button_SFX_off, live->IsSoundEffect);
        pair(Button_YAxisReversal_on, Button_YAxisReversal_off, live->IsYAxisInvert);
    }
    // The order is relied on below: level i has its On look at i * 2 and its Off look one further.
    // Level 1 turns on entries 1, 2 and 5: GraphicLow_Off, GraphicNormal_On and GraphicHigh_Off.
    const engine::Ref<engine::GameObject>* graphics[] = {&GraphicLow_On, &GraphicLow_Off, &GraphicNormal_On,
                                                         &GraphicNormal_Off, &GraphicHigh_On, &GraphicHigh_Off};
    // All six go dark first, as the step below only turns looks on; otherwise the former choice
    // would stay lit.
    for (const auto* g : graphics)
        if (engine::GameObject* go = g->Get()) go->SetActive(false);
    // Without a settings store the level is -1, which lies outside the range and leaves all six
    // looks hidden.
    const int32_t level = Core() && Core()->gameDataManager ? Core()->gameDataManager->GetGraphicLevel() : -1;
    // Level 0, 1 or 2 shows its own On look and the others' Off looks; any other value shows none.
    if (level >= 0 && level <= 2)
        for (int i = 0; i < 3; ++i)
            if (engine::GameObject* go = graphics[i * 2 + (i == level ? 0 : 1)]->Get()) go->SetActive(true);
    // The control looks follow the stored type too, so the player sees which one is chosen.
    const int32_t control = Core() && Core()->gameDataManager ? Core()->gameDataManager->GetGameControlType() : 0;
    // The two controls are tested separately, so a stored value other than 0 or 1 shows both Off
    // looks. Without a store the value is 0 and touch appears chosen.
    pair(ControlTouch_On, ControlTouch_Off, control == 0);
    pair(ControlAccelerometer_On, ControlAccelerometer_Off, control == 1);
    SetTextUserID();
    SetTextVersion();
    CheckSocialLogin();
}

void UI_SettingMenu::SetTextUserID() {
    if (engine::Text* t = text_UserId.Get())
        t->SetText(std::to_string(Core() && Core()->instantDeviceID ? Core()->instantDeviceID->GetUniqueID() : 0));
}

void UI_SettingMenu::SetTextVersion() {
    if (engine::Text* t = text_GameVer.Get(); t && Core() && Core()->staticSet) t->SetText(Core()->staticSet->AppVersion);
}

void UI_SettingMenu::CheckSocialLogin() {
    MainCore* core = MainCore::Instance();
    // Without a session manager the type is empty and counts as not signed in to any of the three
    // services.
    const std::string type = core && core->sessionManager ? core->sessionManager->GetSessionType() : std::string();
    // A row is shown with exactly one of its two buttons, at the vertical position of its entry.
    auto row = [this](SocialAccountRow* r, bool shown, bool signedIn, size_t entry) {
        // A row that is not linked is skipped. A hidden row returns early, with its buttons and
        // position left as they were.
        if (!r) return;
        r->GetGameObject()->SetActive(shown);
        if (!shown) return;
        if (engine::GameObject* b = r->LogInButton.Get()) b->SetActive(!signedIn);
        if (engine::GameObject* b = r->LogoOutButton.Get()) b->SetActive(signedIn);
        // Only the height changes. If socialPosY has no such entry, the row stays where it is.
        if (auto* rect = r->GetComponent<engine::RectTransform>(); rect && entry < socialPosY.size())
            rect->anchoredPosition.y = socialPosY[entry];
    };
    const bool iphone = engine::Application::Platform() == "IPhonePlayer";
    // Signed in to one of the three services, only that row shows, at entry 0 with its log-out
    // button. Otherwise Facebook shows at entry 0 and a second row at entry 1: Game Center on an
    // iPhone, Google elsewhere. So two visible rows never share an entry.
    const bool social = type == "Facebook" || type == "Google" || type == "GameCenter";
    // Entry 0 in both cases, because Facebook comes first whenever it is shown.
    row(facebookUIController.Get(), type == "Facebook" || !social, type == "Facebook", 0);
    row(googleUIController.Get(), type == "Google" || (!social && !iphone), type == "Google", social ? 0 : 1);
    row(gameCenterUIController.Get(), type == "GameCenter" || (!social && iphone), type == "GameCenter", social ? 0 : 1);
}

void UI_SettingMenu::Click_Music() {
    StaticSet* live = Core() ? Core()->staticSet : nullptr;
    if (!live) return;
    live->IsMusic = !live->IsMusic;
    // The store is given the live flag's new value instead of flipping its own, so the two cannot
    // drift apart.
    if (Core()->gameDataManager) Core()->gameDataManager->SetIsMusic(live->IsMusic);
    if (GameSoundManager* sound = Core()->gameSoundManager) {
        // The change is heard at once: turning music on starts the lobby track, turning it off
        // stops the background music.
        if (live->IsMusic) sound->Play_BGM_Lobby();
        else sound->AllStop_BGM();
    }
    Setting("IsMusic", live->IsMusic);
    CheckView();
}

void UI_SettingMenu::Click_SoundEffect() {
    StaticSet* live = Core() ? Core()->staticSet : nullptr;
    if (!live) return;
    live->IsSoundEffect = !live->IsSoundEffect;
    if (Core()->gameDataManager) Core()->gameDataManager->SetIsSoundEffect(live->IsSoundEffect);
    // Comes after the flip, so turning effects on answers with a click sound and turning them off
    // stays silent.
    if (GameSoundManager* sound = Core()->gameSoundManager; sound && live->IsSoundEffect) sound->Play_ES_Button_Common();
    Setting("IsSoundEffect", live->IsSoundEffect);
    CheckView();
}

void UI_SettingMenu::Click_YAxis() {
    StaticSet* live = Core() ? Core()->staticSet : nullptr;
    if (!live) return;
    // Flipped first, since the store, the event and the redraw below all use the new value.
    live->IsYAxisInvert = !live->IsYAxisInvert;
    if (Core()->gameDataManager) Core()->gameDataManager->SetIsYAxisInvert(live->IsYAxisInvert);
    Setting("IsYAxisInvert", live->IsYAxisInvert);
    CheckView();
}

// Sets a fixed value where the switches above flip one, so clicking the present choice again just
// stores it again. The setter comes in as a member pointer, which lets graphics and control share
// these steps.
void UI_SettingMenu::StoreChoice(const char* log, const char* key, int32_t value,
                                 void (GameDataManager::*store)(int32_t)) {
    GameUtils::Log(log);
    if (Core() && Core()->gameDataManager) (Core()->gameDataManager->*store)(value);
    Setting(key, value);
    // The looks are drawn from what the store now returns, not from value; without a store the
    // event is still emitted, but the screen shows its fallback looks.
    CheckView();
}

void UI_SettingMenu::Click_GraphicLow() {
    // The numbers 0, 1 and 2 passed by these three handlers must keep the order of the graphics
    // array in CheckView, or another button would light up than the one clicked.
    StoreChoice("Click_GraphicLow ()", "GraphicLevel", 0, &GameDataManager::SetGraphicLevel);
}
void UI_SettingMenu::Click_GraphicNormal() {
    StoreChoice("Click_GraphicNormal ()", "GraphicLevel", 1, &GameDataManager::SetGraphicLevel);
}
void UI_SettingMenu::Click_GraphicHigh() {
    StoreChoice("Click_GraphicHigh ()", "GraphicLevel", 2, &GameDataManager::SetGraphicLevel);
}
void UI_SettingMenu::Click_Touch() {
    // 0 for touch and 1 for the accelerometer are the values CheckView compares with.
    StoreChoice("Click_Touch ()", "GameControlType", 0, &GameDataManager::SetGameControlType);
}
void UI_SettingMenu::Click_Accelerometer() {
    StoreChoice("Click_Accelerometer ()", "GameControlType", 1, &GameDataManager::SetGameControlType);
}
void UI_SettingMenu::Click_FacebookLogin() { GameUtils::Log("Click_FacebookLogin ()"); }
void UI_SettingMenu::Click_GoogleLogin() { GameUtils::Log("Click_GoogleLogin ()"); }

bool UI_SettingMenu::Click_ContactUs(std::string* error) {
    GameUtils::Log("Click_ContactUs ()");
    MainCore* core = Core();
    // Each detail has its own fallback, 0 or an empty text, so a mail can be composed even without
    // a core.
    const int32_t id = core && core->instantDeviceID ? core->instantDeviceID->GetUniqueID() : 0;
    const std::string nickname = core && core->instantDeviceID ? core->instantDeviceID->GetNickName() : std::string();
    const int32_t version = core && core->staticSet ? core->staticSet->AppVersionCode : 0;
    engine::MailMessage message;
    message.recipients = {engine::Settings::Get(kSupportMailSetting, kShippedSupportMail)};
    // Carries the version code, a number, and not the version text shown on the screen. Id 42,
    // nickname Ace and code 7 on an iPhone end in "user #42, nickname #Ace, version #7, platform
    // #IPhonePlayer".
    message.subject = "[Kestrane] Support request from user #" + std::to_string(id) + ", nickname #" + nickname +
                      ", version #" + std::to_string(version) + ", platform #" + engine::Application::Platform();
    message.annotation = "Help";
    // The reason is collected locally because the button click passes no error; the log gets it in
    // any case, and error is written only on failure.
    std::string why;
    const bool composed = engine::MailComposer::Compose(message, &why);
    if (!composed) {
        engine::Log::Warn("UI_SettingMenu: the mail composer refused the support mail (" + why + "); nothing was sent");
        if (error) *error = why;
    }
    return composed;
}

// There is nothing to save on closing, as each option was stored when it was clicked.
void UI_SettingMenu::Click_Hide() { screenhelpers::Hide("UI_SettingMenu"); }
