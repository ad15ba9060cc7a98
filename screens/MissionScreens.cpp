/*
 * Runs the mission briefing, pause, failure and success screens, from showing them to the scene
 * load their buttons ask for. The running Mission_X supplies chapter, type and level, and its
 * references decide which variant of a screen answers. Stage variants build their text keys with
 * StageStem(), mode variants with RandomStem() and with values looked up through the saved mode
 * progress. A screen registers with the popup manager through Announce() and is withdrawn in
 * OnDisable(). Buttons that charge for a new attempt check and pay first, then request the scene,
 * then report the start.
 */
#include "screens/MissionScreens.h"
#include "screens/ScreenHelpers.h"
#include "screens/ModeMissionDraw.h"
#include "mission/AdmobManager.h"
#include "mission/CurrencyUtils.h"
#include "net/VelkErrorManager.h"

#include "core/GameDefine.h"
#include "core/MainCore.h"
#include "core/TutorialManager.h"
#include "core/data/DataMission.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "core/sound/GameSoundManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/data/Format.h"
#include "engine/graph/SceneGraph.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lobby/UI_TopMenu.h"
#include "mission/AdsMediation.h"
#include "mission/EnergyManager.h"
#include "mission/MissionFlow_End.h"
#include "mission/MissionLoadManager.h"
#include "mission/MissionReward.h"
#include "mission/MissionTexts.h"
#include "net/AppEventManager.h"
#include "core/GameSceneManager.h"
#include "core/GameUtils.h"
#include "mission/ControlUI.h"
#include "mission/ControlUI_ModeUI.h"
#include "mission/Mission_X.h"
#include "player/NormalAim.h"
#include "player/Player.h"
#include "player/PlayerReloadController.h"
#include "player/PlayerZoomControoller.h"
#include "player/Scope.h"

ENGINE_REGISTER_COMPONENT(UI_MissionInfoMenu)
ENGINE_REGISTER_COMPONENT(UI_MissionInfoMenu_Mode)
ENGINE_REGISTER_COMPONENT(UI_MissionInfoMenu_Button_MissionStart)
ENGINE_REGISTER_COMPONENT(UI_MissionPauseMenu)
ENGINE_REGISTER_COMPONENT(UI_MissionPauseMenu_Mode)
ENGINE_REGISTER_COMPONENT(UI_MissionResultFailMenu)
ENGINE_REGISTER_COMPONENT(UI_MissionResultFailMenu_Mode)
ENGINE_REGISTER_COMPONENT(UI_MissionResultSuccessMenu_1)
ENGINE_REGISTER_COMPONENT(UI_MissionResultSuccessMenu_Mode)
ENGINE_REGISTER_COMPONENT(UI_MissionResultSuccessMenu_2)

namespace {

// This and the two lookups below give null when the core or the manager is absent. Callers take
// null as a reason to leave out that one step, so a screen still works without sound, popups or
// saved progress.
UIPopUpManager* Registry() {
    MainCore* core = MainCore::Instance();
    return core ? core->uiPopUpManager : nullptr;
}

UserSecureDataManager* Progress() {
    MainCore* core = MainCore::Instance();
    return core ? core->userSecureDataManager : nullptr;
}

GameSoundManager* Sound() {
    MainCore* core = MainCore::Instance();
    return core ? core->gameSoundManager : nullptr;
}

// Without a progress manager the caller gets a default-built record instead of a failure.
DataModeProgress ModeProgress(const Mission_X& m) {
    UserSecureDataManager* progress = Progress();
    return progress ? progress->GetModeProgressData(m.chapter, m.missionType) : DataModeProgress{};
}

using MissionTexts::Localized;
using MissionTexts::SetLocalized;
using MissionTexts::RandomStem;
using MissionTexts::ReplaceAll;
using MissionTexts::StageStem;

// The stage's name, hint and story text from the keys stem + "_Name", "_Hint", "_Text", each with font 0.
void SetStageTexts(engine::Text* name, engine::Text* hint, engine::Text* story, const std::string& stem) {
    SetLocalized(name, stem + "_Name");
    SetLocalized(hint, stem + "_Hint");
    SetLocalized(story, stem + "_Text");
}

// Entry MissionDataIndex of the mode's saved progress, read afresh; "" past the column's end.
std::string ModeEntry(const Mission_X& m, const DataMission::Column& column) {
    const int index = ModeProgress(m).MissionDataIndex;
    // A negative index is turned away before the cast to size_t, which would make it a huge
    // position. With MissionDataIndex 3 the column's fourth entry comes back.
    const std::string* v = index >= 0 ? DataMission::At(column, static_cast<size_t>(index)) : nullptr;
    return v ? *v : std::string();
}
}  // namespace

// ---- MissionScreen ----

void MissionScreen::OnEnable() {
    // Nothing here clears `announcing_`, so a screen that has announced itself once is registered
    // again on each later activation. Before the first Announce(), enabling the object registers
    // nothing.
    if (announcing_) Announce();
}

void MissionScreen::OnDisable() {
    // `shown_` pairs each HideInPlace() with an earlier ShowInPlace(). It is cleared before the
    // manager is called, so a second disable arriving during that call stops at this guard.
    if (!shown_) return;
    shown_ = false;
    if (UIPopUpManager* r = Registry()) r->HideInPlace(ScreenName());
}

void MissionScreen::Announce() {
    announcing_ = true;
    // On an inactive object the call only leaves `announcing_` set, and the OnEnable() that
    // follows activation completes the registration. This is why the Show() methods may announce
    // before SetActive(true). A screen already registered is not registered twice.
    if (!GetGameObject()->ActiveInHierarchy() || shown_) return;
    shown_ = true;
    if (UIPopUpManager* r = Registry()) r->ShowInPlace(ScreenName(), GetGameObject());
}

// ---- UI_MissionInfoMenu ----

void UI_MissionInfoMenu::Describe(engine::FieldSet<UI_MissionInfoMenu>& f) {
    f.Field("uiTopMenu", &UI_MissionInfoMenu::uiTopMenu)
        .Field("stageName", &UI_MissionInfoMenu::stageName)
        .Field("missionText", &UI_MissionInfoMenu::missionText)
        .Field("hintText", &UI_MissionInfoMenu::hintText);
}

void UI_MissionInfoMenu_Mode::Describe(engine::FieldSet<UI_MissionInfoMenu_Mode>& f) {
    f.Base<UI_MissionInfoMenu>();
}

void UI_MissionInfoMenu::OnDisable() {
    // The base version has to run as well, or the popup manager would go on listing a briefing
    // that is no longer visible.
    MissionScreen::OnDisable();
    UI_MissionTargetReport::HideCurrent();
}

void UI_MissionInfoMenu::Awake() {
    // The listeners are bound once, but the variant is compared each time the screen shows, so the
    // mission may make its choice after Awake(). With no mission running, the check lets the
    // callback through.
    if (auto* visible = GetComponent<UIPopUpVisible>()) {
        // Both variants sit on one screen object; only the one the mission took answers.
        visible->ShowCallback.AddListener([this] {
            Mission_X* m = Mission_X::Instance();
            if (!m || m->ui_MissionInfoMenu.Get() == this) ShowCallback();
        });
        visible->HideCallback.AddListener([this] { HideCallback(); });
    }
}

void UI_MissionInfoMenu::ShowCallback() {
    SetView();
    if (UI_TopMenu* top = uiTopMenu.Get()) {
        if (engine::GameObject* b = top->Button_Back.Get()) b->SetActive(false);
        if (engine::GameObject* b = top->Button_Shop.Get()) b->SetActive(false);
    }
}

void UI_MissionInfoMenu::SetLocalized(engine::Text* text, const std::string& key) {
    MissionTexts::SetLocalized(text, key);
}

void UI_MissionInfoMenu::SetView() {
    Mission_X* m = Mission_X::Instance();
    if (!m) return;
    SetStageTexts(stageName.Get(), hintText.Get(), missionText.Get(), StageStem(*m));
}

// Does nothing for a plain stage, whose hint gets no values from the mission table; the mode
// variant fills in its placeholders.
void UI_MissionInfoMenu::SetView_MissionData(const DataMission&) {}

void UI_MissionInfoMenu_Mode::SetView() {
    Mission_X* m = Mission_X::Instance();
    if (!m) return;
    // RandomStem() takes the place of StageStem(), so the text follows the drawn mission. The hint
    // may still hold "{0}" and "{1}" at this point, until SetView_MissionData() replaces them.
    SetStageTexts(stageName.Get(), hintText.Get(), missionText.Get(), RandomStem(*m));
}

// Call it after SetView(), which would put the raw hint back. The text is built afresh from the
// localized key, so repeated calls find the placeholders again. For PrisonEscape with a time limit
// entry "60" and a kill entry "5", "{0} s, {1} targets" becomes "60 s, 5 targets". Types other
// than the two handled keep the hint they have.
void UI_MissionInfoMenu_Mode::SetView_MissionData(const DataMission& dataMission) {
    Mission_X* m = Mission_X::Instance();
    engine::Text* hint = hintText.Get();
    if (!m || !hint) return;
    const std::string key = RandomStem(*m) + "_Hint";
    auto entry = [m](const DataMission::Column& column) { return ModeEntry(*m, column); };
    if (m->missionType == GameDefine::MissionType::PrisonEscape) {
        std::string text = Localized(key);
        ReplaceAll(text, "{0}", entry(dataMission.TimeLimit));
        hint->SetText(text);
        // The half-filled text is read back from the label, so the second replacement builds on
        // the first.
        std::string current = hint->GetText();
        ReplaceAll(current, "{1}", entry(dataMission.KillTargetCount));
        hint->SetText(current);
    } else if (m->missionType == GameDefine::MissionType::MultiKill) {
        std::string text = Localized(key);
        ReplaceAll(text, "{0}", entry(dataMission.KillTargetCount));
        hint->SetText(text);
    }
}

// ---- UI_MissionInfoMenu_Button_MissionStart ----

void UI_MissionInfoMenu_Button_MissionStart::Describe(engine::FieldSet<UI_MissionInfoMenu_Button_MissionStart>& f) {
    f.Field("mission_X", &UI_MissionInfoMenu_Button_MissionStart::mission_X, engine::kSetByGame);
}

void UI_MissionInfoMenu_Button_MissionStart::Awake() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { ClickButton(); });
}

void UI_MissionInfoMenu_Button_MissionStart::ClickButton() {
    // The mission is looked up on the first press and then kept in the field.
    if (!mission_X) mission_X = Mission_X::Instance();
    Mission_X* m = mission_X.Get();
    if (!m) return;
    Player* player = m->player.Get();
    // The rig is still being armed: the player may tap again later.
    if (!player || !player->isGameReadyComplete) return;

    engine::EventLog::Emit("mission_start",
                           {{"chapter", m->chapter}, {"missionType", GameDefine::ToString(m->missionType)}, {"level", m->level}},
                           "mission start: " + m->GetGameObject()->Name());
    // Every part from here on is optional and guarded separately, so a scene without a start flow,
    // HUD or zoom controller still starts the remaining parts.
    if (engine::GameObject* flow = m->B_MissionFlows_Start.Get()) engine::Graphs::TriggerEvent(flow, "MissionStart");
    if (GameSoundManager* sound = Sound()) {
        sound->AllStop_BGM();
        sound->Play_ES_InGame_Voice_MissionStart();
    }
    // The action may be unset, so it is tested before it is called.
    if (PlayerReloadController* reload = player->playerReloadController; reload && reload->ReloadSoundAction)
        reload->ReloadSoundAction();
    if (ControlUI* hud = m->controlUI.Get()) {
        hud->SetTutorial();
        if (ControlUI_ModeUI* mode = hud->controlUI_ModeUI.Get()) mode->SetModeUI();
    }
    if (PlayerZoomControoller* zoom = player->playerZoomControoller) {
        // The scope overlay is initialised from the mission table, so it is passed over while the
        // reward holds no table. The plain crosshair below does not depend on that data.
        MissionReward* reward = m->missionReward.Get();
        if (ScopeAim* overlay = zoom->ScopeAim ? zoom->ScopeAim->GetComponent<ScopeAim>() : nullptr;
            overlay && reward && reward->dataMission)
            overlay->Init(*reward->dataMission);
        if (engine::GameObject* crosshair = zoom->NormalAim.Get()) {
            crosshair->SetActive(true);
            if (auto* aim = crosshair->GetComponent<NormalAim>()) aim->Init();
        }
    }
    // These three types store a Play state when the mission begins, and not when the briefing
    // opens. Click_SkipButton() later replaces it with Fail.
    if (m->missionType == GameDefine::MissionType::MultiKill || m->missionType == GameDefine::MissionType::Wanted ||
        m->missionType == GameDefine::MissionType::PrisonEscape) {
        if (UserSecureDataManager* progress = Progress())
            progress->SetPlayStateModeProgressData(m->chapter, m->missionType, GameDefine::GamePlayState::Play);
    }
}

// ---- shared by the pause and result screens ----

namespace {

MainCore* Core() { return MainCore::Instance(); }

void HideTopButtons(UI_TopMenu* top) {
    if (!top) return;
    if (engine::GameObject* b = top->Button_Back.Get()) b->SetActive(false);
    if (engine::GameObject* b = top->Button_Shop.Get()) b->SetActive(false);
}

// The HUD and the scope overlay go away under a result screen.
void HideHudAndScope(Mission_X& m) {
    // ActiveSelf() is tested first, so an object already switched off is left alone.
    if (ControlUI* hud = m.controlUI.Get(); hud && hud->GetGameObject()->ActiveSelf()) hud->GetGameObject()->SetActive(false);
    Player* player = m.player.Get();
    PlayerZoomControoller* zoom = player ? player->playerZoomControoller : nullptr;
    engine::GameObject* scope = zoom ? zoom->ScopeAim.Get() : nullptr;
    // The overlay's parent is what gets switched off, so everything beneath it disappears together
    // with the overlay. An overlay without a parent is left as it is.
    engine::Transform* parent = scope ? scope->GetTransform().Parent() : nullptr;
    if (parent && parent->GetGameObject()->ActiveSelf()) parent->GetGameObject()->SetActive(false);
}

using MissionTexts::SetText;


void StageFinished(const Mission_X& m, bool cleared) {
    if (Core() && Core()->appEventManager)
        Core()->appEventManager->LogEvent_STAGE_FINISHED(GameDefine::ToString(m.missionType), std::to_string(m.chapter),
                                                         std::to_string(m.level), cleared);
}

void StageStarted(const Mission_X& m, int level, bool retry) {
    if (Core() && Core()->appEventManager)
        Core()->appEventManager->LogEvent_STAGE_STARTED(GameDefine::ToString(m.missionType), std::to_string(m.chapter),
                                                        std::to_string(level), retry);
    // Callers that charge coins or energy do so before they report the start, so this commit comes
    // after those changes.
    if (UserSecureDataManager* progress = Progress()) progress->CommitToServer();
}

void LoadScene(const std::string& name) {
    if (Core() && Core()->gameSceneManager) Core()->gameSceneManager->LoadScene(name);
}

bool InFirstRunPhase() {
    const TutorialManager* tutorial = TutorialManager::Get();
    // A missing tutorial manager counts as the first-run phase. PayRetryEnergy() is then free by
    // default, and the Next button goes straight on to the following level.
    return !tutorial || tutorial->IsFirstRunPhase();
}

// Entry `level` of the stage's UseEnergy column; 0 when the table has none.
int StageEnergyCost(const Mission_X& m) {
    // The level is the position in the column: with entries "5", "5", "6", level 2 costs 6. A
    // negative level never reaches the cast and costs 0.
    MissionReward* reward = m.missionReward.Get();
    const std::string* costText =
        reward && reward->dataMission && m.level >= 0
            ? DataMission::At(reward->dataMission->UseEnergy, static_cast<size_t>(m.level))
            : nullptr;
    if (!costText) return 0;
    // std::stoi throws on empty or non-numeric text and on values too large for an int; these all
    // become a cost of 0. Digits followed by other characters still count, so "10a" reads as 10.
    try {
        return std::stoi(*costText);
    } catch (...) {
        return 0;
    }
}

// The energy dialog opens when the pool cannot pay `cost`.
bool CanPayEnergy(int cost) {
    // Only answers the question and takes nothing. Without an energy manager each cost passes,
    // which fits SpendEnergy(), where there is then nothing to deduct from.
    EnergyManager* energy = Core() ? Core()->energyManager : nullptr;
    if (!energy || energy->canUseEnergy(cost)) return true;
    if (UIPopUpManager* r = Registry()) r->Show("UI_PopUp_Energy");
    return false;
}

void SpendEnergy(int cost, UI_TopMenu* top) {
    // The balance is not checked here, so ask first with CanPayEnergy() or canUseEnergy(). The top
    // menu is refreshed after the deduction so that it can show the new amount.
    if (EnergyManager* energy = Core() ? Core()->energyManager : nullptr) energy->minusEnergy(cost);
    if (top) top->SetView();
}

// Pays the stage's mission energy unless the first-run phase makes it free; false (the energy dialog
// open) when the pool is short.
bool PayRetryEnergy(const Mission_X& m, UI_TopMenu* top, bool firstRunFree = true) {
    // The free case leaves before the cost is read, so in that phase the energy dialog cannot open
    // either.
    if (firstRunFree && InFirstRunPhase()) return true;
    const int cost = StageEnergyCost(m);
    if (!CanPayEnergy(cost)) return false;
    SpendEnergy(cost, top);
    return true;
}

// The random mission draw with the running mission's chapter and type in place of the lobby's selection.
DataModeProgress DrawForRunningMission(engine::Random& random, const DataModeProgress& previous) {
    Mission_X* m = Mission_X::Instance();
    // Without a running mission there is no chapter or type to draw for, and the previous record
    // is handed back unchanged.
    return m ? modedraw::Draw(random, previous, m->chapter, m->missionType) : previous;
}

void ShowModeButton(engine::Button* button, bool chosen) {
    if (button) button->GetGameObject()->SetActive(chosen);
}

}  // namespace

void UI_MissionResultFailMenu::Describe(engine::FieldSet<UI_MissionResultFailMenu>& f) {
    f.Field("FailText", &UI_MissionResultFailMenu::FailText)
        .Field("FailHintText", &UI_MissionResultFailMenu::FailHintText)
        .Field("uiTopMenu", &UI_MissionResultFailMenu::uiTopMenu)
        .Field("Button_Retry", &UI_MissionResultFailMenu::Button_Retry)
        .Field("Button_Exit", &UI_MissionResultFailMenu::Button_Exit);
}

void UI_MissionResultFailMenu_Mode::Describe(engine::FieldSet<UI_MissionResultFailMenu_Mode>& f) {
    f.Base<UI_MissionResultFailMenu>()
        .Field("SkipPrice", &UI_MissionResultFailMenu_Mode::SkipPrice)
        .Field("Button_Skip", &UI_MissionResultFailMenu_Mode::Button_Skip);
}

void UI_MissionResultFailMenu_Mode::Awake() {
    // The base call binds Retry and Exit, which this variant uses too; only Skip is added here.
    UI_MissionResultFailMenu::Awake();
    if (engine::Button* b = Button_Skip.Get())
        b->onClick.AddListener([this] {
            if (IsChosen()) Click_SkipButton();
        });
}

bool UI_MissionResultFailMenu::IsChosen() const {
    Mission_X* m = Mission_X::Instance();
    // Both variants sit on one object and listen to the same buttons, so a tap reaches both.
    // Comparing with the mission's reference lets one of them act; without it a single tap on
    // Retry could charge energy twice. With no mission there is nothing to compare, and the answer
    // is true.
    return !m || m->ui_MissionResultFailMenu.Get() == this;
}

void UI_MissionResultFailMenu::Awake() {
    if (engine::Button* b = Button_Retry.Get())
        b->onClick.AddListener([this] {
            if (IsChosen()) Click_Button_Retry();
        });
    if (engine::Button* b = Button_Exit.Get())
        b->onClick.AddListener([this] {
            if (IsChosen()) Click_Button_Exit();
        });
}

void UI_MissionResultFailMenu::OnEnable() {
    // Without the base call, an Announce() made while the object was inactive would never be
    // completed.
    MissionScreen::OnEnable();
    HideTopButtons(uiTopMenu.Get());
}

// The returned name is also the tail of a localization key in Show(), so changing a string here
// changes which text is looked up. `Reason` shares the final return with any value outside the
// list.
const char* FailCauseName(FailCause cause) {
    switch (cause) {
        case FailCause::PlayerShot: return "PlayerShot";
        case FailCause::HostageShot: return "HostageShot";
        case FailCause::TimeUp: return "TimeUp";
        case FailCause::Reason: break;
    }
    return "Reason";
}

// `type` picks the failure text belonging to the mission, and `cause` may replace it. Type 2 with
// cause Reason shows the key ending in "_Fail_2"; type 2 with TimeUp shows
// "UI_MissionResultFailMenu_TimeUp". The hint stays the mission's own in both cases.
void UI_MissionResultFailMenu::Show(int type, FailCause cause) {
    Mission_X* m = Mission_X::Instance();
    if (!m) return;
    HideHudAndScope(*m);
    // A clear already scheduled must not follow a failure.
    if (engine::GameObject* endFlow = m->B_MissionFlows_End.Get())
        if (auto* end = endFlow->GetComponent<MissionFlow_End>()) end->clearTimer.Dispose();
    shownReason = type;
    // If the object is still inactive, this only notes the request, and the SetActive(true) below
    // lets OnEnable() finish it.
    Announce();
    GetGameObject()->SetActive(true);
    // One template serves both variants; only the modes offer a skip.
    if (auto* mode = GetComponent<UI_MissionResultFailMenu_Mode>()) ShowModeButton(mode->Button_Skip.Get(), mode->IsChosen());
    // Has to come before the cause text, because it writes the same label and would overwrite it.
    SetView(type);
    // The stage's texts name its innocents and its escape; these causes read the same in every stage.
    if (cause != FailCause::Reason)
        SetText(FailText.Get(), Localized(std::string("UI_MissionResultFailMenu_") + FailCauseName(cause)));
    // Read back from the label, so the event carries the text on screen, including one chosen by
    // the cause.
    const std::string text = FailText ? FailText->GetText() : "";
    engine::EventLog::Emit("result_screen",
                           {{"screen", ScreenName()}, {"reason", type}, {"cause", FailCauseName(cause)}, {"text", text}},
                           "failure screen" + (text.empty() ? std::string() : ": " + text));
    // Limits the failure voice to one play for this instance, even when Show() runs again. The
    // event above and the finish report below are not limited in this way.
    if (!checkVoice) {
        if (GameSoundManager* sound = Sound()) sound->Play_ES_InGame_Voice_MissionFail();
        checkVoice = true;
    }
    StageFinished(*m, false);
}

void UI_MissionResultFailMenu::SetView(int type) {
    Mission_X* m = Mission_X::Instance();
    if (!m) return;
    // Both texts hang on the same stem: stem + "_FailHint", and for type 1 stem + "_Fail_1".
    SetText(FailHintText.Get(), Localized(StageStem(*m) + "_FailHint"));
    SetText(FailText.Get(), Localized(StageStem(*m) + "_Fail_" + std::to_string(type)));
}

void UI_MissionResultFailMenu_Mode::SetView(int type) {
    Mission_X* m = Mission_X::Instance();
    if (!m) return;
    SetText(FailHintText.Get(), Localized(RandomStem(*m) + "_FailHint"));
    const std::string key = RandomStem(*m) + "_Fail_" + std::to_string(type);
    GameUtils::Log(key);
    SetText(FailText.Get(), Localized(key));
    MissionReward* reward = m->missionReward.Get();
    // The price stays in its text form, because Click_SkipButton() compares and subtracts this
    // same string. SetView() must therefore have run before a skip is handled. Without a mission
    // table the price is empty.
    coinPrice = reward && reward->dataMission ? ModeEntry(*m, reward->dataMission->MissionSkipCoin) : std::string();
    SetText(SkipPrice.Get(), coinPrice);
}

DataModeProgress UI_MissionResultFailMenu_Mode::GetRandomDataModeProgress(const DataModeProgress& previous) {
    return DrawForRunningMission(random_, previous);
}

void UI_MissionResultFailMenu_Mode::Click_SkipButton() {
    GameUtils::Log("Click_SkipButton ()");
    Mission_X* m = Mission_X::Instance();
    UserSecureDataManager* progress = Progress();
    if (!m || !progress) return;
    // A skip costs coins for the skip itself and energy for the next mission. Both are tested
    // before either is taken, so a refusal leaves both balances as they were.
    CurrencyAmount coins = progress->GetCoin();
    const int cost = StageEnergyCost(*m);
    EnergyManager* energy = Core() ? Core()->energyManager : nullptr;
    const bool energyOk = !energy || energy->canUseEnergy(cost);
    if (!CurrencyUtils::IsMore(coins, coinPrice) || !energyOk) {
        // Reaching this with enough energy means the coins were short, and that is only logged.
        // When energy is short, alone or together with coins, CanPayEnergy() is called below for
        // its side effect of opening the energy dialog.
        if (energyOk) {
            GameUtils::Log("Need More Money!!");
            return;
        }
        CanPayEnergy(cost);
        return;
    }
    // `coins` is a local value, so the reduced amount counts only once SetCoin() has stored it.
    CurrencyUtils::Subtract(coins, coinPrice);
    progress->SetCoin(coins);
    if (UI_TopMenu* top = uiTopMenu.Get()) top->SetView();
    // Fail is stored before the record is read again, so CheckClear() judges the new state and not
    // the Play state set at the mission's start.
    progress->SetPlayStateModeProgressData(m->chapter, m->missionType, GameDefine::GamePlayState::Fail);
    const DataModeProgress record = progress->GetModeProgressData(m->chapter, m->missionType);
    if (DataModeProgress::CheckClear(record)) GetRandomDataModeProgress(record);
    SpendEnergy(cost, uiTopMenu.Get());
    // Mode scenes are requested with level 0 whatever `m->level` holds; the report on the next
    // line still carries the real level.
    LoadScene(MissionLoadManager::SceneName(m->chapter, m->missionType, 0));
    StageStarted(*m, m->level, false);
}

void UI_MissionResultFailMenu::Click_Button_Retry() {
    GameUtils::Log("Click_Button_Retry ()");
    Mission_X* m = Mission_X::Instance();
    // A refusal leaves the failure screen in place, with the energy dialog opened by the payment
    // check, and no scene is requested or start reported.
    if (!m || !PayRetryEnergy(*m, uiTopMenu.Get())) return;
    LoadScene(MissionLoadManager::SceneName(m->chapter, m->missionType, m->level));
    StageStarted(*m, m->level, true);
}

void UI_MissionResultFailMenu_Mode::Click_Button_Retry() {
    GameUtils::Log("Click_Button_Retry ()");
    Mission_X* m = Mission_X::Instance();
    if (!m || !PayRetryEnergy(*m, uiTopMenu.Get())) return;
    currentChapter = m->chapter;
    currentMissionType = m->missionType;
    currentLevel = m->level;
    // The saved random mission stays, so the same one is played again.
    LoadScene(MissionLoadManager::SceneName(currentChapter, currentMissionType, 0));
    StageStarted(*m, m->level, true);
}

void UI_MissionResultFailMenu::Click_Button_Exit() {
    GameUtils::Log("Click_Button_Exit ()");
    if (Core() && Core()->gameSceneManager) Core()->gameSceneManager->LoadScene_GamePlayToMainMenu();
}

void UI_MissionResultSuccessMenu_1::Describe(engine::FieldSet<UI_MissionResultSuccessMenu_1>& f) {
    f.Field("SuccessText", &UI_MissionResultSuccessMenu_1::SuccessText)
        .Field("MissionReward", &UI_MissionResultSuccessMenu_1::MissionReward)
        .Field("HeadShotReward", &UI_MissionResultSuccessMenu_1::HeadShotReward)
        .Field("HeadShotReward_Total", &UI_MissionResultSuccessMenu_1::HeadShotReward_Total)
        .Field("uiTopMenu", &UI_MissionResultSuccessMenu_1::uiTopMenu)
        .Field("Button_Next", &UI_MissionResultSuccessMenu_1::Button_Next);
}

void UI_MissionResultSuccessMenu_Mode::Describe(engine::FieldSet<UI_MissionResultSuccessMenu_Mode>& f) {
    f.Base<UI_MissionResultSuccessMenu_1>().Field("Button_Continue", &UI_MissionResultSuccessMenu_Mode::Button_Continue);
}

void UI_MissionResultSuccessMenu_Mode::Awake() {
    UI_MissionResultSuccessMenu_1::Awake();
    if (engine::Button* b = Button_Continue.Get())
        b->onClick.AddListener([this] {
            if (IsChosen()) Click_ContinueButton();
        });
}

DataModeProgress UI_MissionResultSuccessMenu_Mode::GetRandomDataModeProgress(const DataModeProgress& previous) {
    return DrawForRunningMission(random_, previous);
}

void UI_MissionResultSuccessMenu_Mode::Click_ContinueButton() {
    GameUtils::Log("Click_ContinueButton ()");
    Mission_X* m = Mission_X::Instance();
    UserSecureDataManager* progress = Progress();
    if (!m || !progress) return;
    const DataModeProgress record = progress->GetModeProgressData(m->chapter, m->missionType);
    // The record is tested first, so a new mission is drawn only when CheckClear() accepts the
    // present one; otherwise the saved mission remains.
    if (DataModeProgress::CheckClear(record)) GetRandomDataModeProgress(record);
    const int cost = StageEnergyCost(*m);
    // Energy is tested before the interstitial, so a player who cannot continue gets the energy
    // dialog and no ad.
    if (!CanPayEnergy(cost)) return;
    if (EnergyManager* energy = Core() ? Core()->energyManager : nullptr) energy->minusEnergy(cost);
    if (Core() && Core()->adsMediation) Core()->adsMediation->Ads_Interstitial = true;
    try {
        if (Core() && Core()->admobManager) Core()->admobManager->ShowInterstitial();
    } catch (const std::exception& e) {
        // The mission loads anyway.
        VelkErrorManager::SendLog(VelkErrorManager::ErrorTitle::AdmobManager, e.what());
    }
    // Refreshed after the deduction above, which calls the energy manager directly and not through
    // SpendEnergy().
    if (UI_TopMenu* top = uiTopMenu.Get()) top->SetView();
    LoadScene(MissionLoadManager::SceneName(m->chapter, m->missionType, 0));
    StageStarted(*m, m->level, false);
}

void UI_MissionResultSuccessMenu_2::Describe(engine::FieldSet<UI_MissionResultSuccessMenu_2>& f) {
    f.Base<UI_MissionResultSuccessMenu_1>().Field("Button_AdGold", &UI_MissionResultSuccessMenu_2::Button_AdGold);
}

bool UI_MissionResultSuccessMenu_1::IsChosen() const {
    Mission_X* m = Mission_X::Instance();
    // The mission keeps two success screens in separate references, and this check is inherited by
    // both classes, so a match with either one counts.
    return !m || m->ui_MissionResultSuccessMenu_1.Get() == this || m->ui_MissionResultSuccessMenu_2.Get() == this;
}

void UI_MissionResultSuccessMenu_1::Awake() {
    if (engine::Button* b = Button_Next.Get())
        b->onClick.AddListener([this] {
            if (IsChosen()) Click_Button_Next();
        });
}

void UI_MissionResultSuccessMenu_2::Awake() {
    UI_MissionResultSuccessMenu_1::Awake();
    // This button is bound by this class alone, so its listener needs no check of the variant.
    if (engine::Button* b = Button_AdGold.Get()) b->onClick.AddListener([this] { Click_Button_AdGold(); });
}

// Fills in the three amounts, then runs the reward's optional callbacks. Mission coins 100 and
// headshot coins 30 give a total of 130; without a reward all three read 0. The leading :: in
// `::MissionReward` names the type, because a member of this class has the same name and hides it.
void UI_MissionResultSuccessMenu_1::ShowRewards() {
    Mission_X* m = Mission_X::Instance();
    ::MissionReward* reward = m ? m->missionReward.Get() : nullptr;
    const int32_t mission = reward ? reward->rewardCoin : 0;
    const int32_t head = reward ? reward->headshotRewardCoin : 0;
    SetText(HeadShotReward.Get(), std::to_string(head));
    SetText(MissionReward.Get(), std::to_string(mission));
    SetText(HeadShotReward_Total.Get(), std::to_string(mission + head));
    if (GameSoundManager* sound = Sound()) sound->Play_ES_InGame_Voice_MissionSuccess();
    // The level-up callback runs before the new-city one, and both come after the amounts are on
    // the labels. Either may be unset.
    if (reward && reward->levelUPAction) reward->levelUPAction();
    if (reward && reward->newCityUnlockAction) reward->newCityUnlockAction();
}

void UI_MissionResultSuccessMenu_1::Show() {
    Mission_X* m = Mission_X::Instance();
    if (!m) return;
    Announce();
    GetGameObject()->SetActive(true);
    // One template serves both variants; only the modes offer Continue.
    if (auto* mode = GetComponent<UI_MissionResultSuccessMenu_Mode>()) ShowModeButton(mode->Button_Continue.Get(), false);
    HideTopButtons(uiTopMenu.Get());
    HideHudAndScope(*m);
    SetText(SuccessText.Get(), Localized(StageStem(*m) + "_Success"));
    // Must come before the event below, which reads the total back from the label.
    ShowRewards();
    engine::EventLog::Emit("result_screen",
                           {{"screen", ScreenName()},
                            {"text", SuccessText ? SuccessText->GetText() : ""},
                            {"total", HeadShotReward_Total ? HeadShotReward_Total->GetText() : ""}},
                           "success screen: " + (SuccessText ? SuccessText->GetText() : std::string()) + ", total " +
                               (HeadShotReward_Total ? HeadShotReward_Total->GetText() : std::string()));
    // The first clear of the game explains what comes next, once.
    if (UserSecureDataManager* progress = Progress();
        progress && progress->GetMaxClearChapter(GameDefine::MissionType::Normal) == -1 &&
        progress->GetUserMaxStage(GameDefine::MissionType::Normal, 0) == 0) {
        std::vector<std::string> seen = progress->GetTutorialPopUp();
        if (std::find(seen.begin(), seen.end(), "UI_PopUp_Tutorial07") == seen.end()) {
            // The name is stored in the seen list before the popup opens, so a later Show() finds
            // it and does not open the tutorial again.
            seen.push_back("UI_PopUp_Tutorial07");
            progress->SetTutorialPopUp(seen);
            if (UIPopUpManager* r = Registry()) r->Show("UI_PopUp_Tutorial07");
        }
    }
    StageFinished(*m, true);
}

void UI_MissionResultSuccessMenu_Mode::Show() {
    Mission_X* m = Mission_X::Instance();
    if (!m) return;
    Announce();
    GetGameObject()->SetActive(true);
    HideTopButtons(uiTopMenu.Get());
    // The stage variant's Show() switches this button off on the shared template, so the mode
    // variant has to switch it on explicitly.
    ShowModeButton(Button_Continue.Get(), true);
    SetText(SuccessText.Get(), Localized(RandomStem(*m) + "_Success"));
    ShowRewards();
    engine::EventLog::Emit("result_screen",
                           {{"screen", ScreenName()}, {"text", SuccessText ? SuccessText->GetText() : ""},
                            {"total", HeadShotReward_Total ? HeadShotReward_Total->GetText() : ""}},
                           "success screen: " + (SuccessText ? SuccessText->GetText() : std::string()));
    StageFinished(*m, true);
}

void UI_MissionResultSuccessMenu_2::Show() { UI_MissionResultSuccessMenu_1::Show(); }

// Deactivation also runs OnDisable(), which withdraws the screen from the popup manager, so no
// separate call is needed.
void UI_MissionResultSuccessMenu_2::Hide() { GetGameObject()->SetActive(false); }

void UI_MissionResultSuccessMenu_2::Click_Button_AdGold() {
    GameUtils::Log("Click_Button_AdGold ()");
    // The total is passed on as the text on the label, so the rewards must have been shown before
    // this. A missing label sends "0".
    if (Core() && Core()->adsMediation)
        Core()->adsMediation->DoubleGoldADs(HeadShotReward_Total ? HeadShotReward_Total->GetText() : "0");
}

// Shows the success screen again with a doubled total. Unlike ShowRewards(), it runs neither of
// the reward callbacks, and it reports no stage finish, so coming back from an ad does not repeat
// them.
void UI_MissionResultSuccessMenu_1::ShowAfterAds() {
    Mission_X* m = Mission_X::Instance();
    if (!m) return;
    Announce();
    GetGameObject()->SetActive(true);
    SetText(SuccessText.Get(), Localized(StageStem(*m) + "_Success"));
    ::MissionReward* reward = m->missionReward.Get();
    const int32_t mission = reward ? reward->rewardCoin : 0;
    const int32_t head = reward ? reward->headshotRewardCoin : 0;
    SetText(HeadShotReward.Get(), std::to_string(head));
    SetText(MissionReward.Get(), std::to_string(mission));
    // Only the total is doubled; the two parts keep their single amounts. With 100 and 30 the
    // screen reads 100, 30 and 260.
    SetText(HeadShotReward_Total.Get(), std::to_string(2 * (mission + head)));
    if (GameSoundManager* sound = Sound()) sound->Play_ES_InGame_Voice_MissionSuccess();
}

void UI_MissionResultSuccessMenu_1::Click_Button_Next() {
    GameUtils::Log("Click_Button_Next ()");
    Mission_X* m = Mission_X::Instance();
    if (!m) return;
    // The first-run phase moves straight from level to level without visiting the main menu. The
    // level is raised before the scene name is built, so after level 0 both the name and the start
    // report carry 1.
    if (InFirstRunPhase()) {
        m->level += 1;
        LoadScene(MissionLoadManager::SceneName(m->chapter, m->missionType, m->level));
        StageStarted(*m, m->level, false);
        return;
    }
    // Special missions open their own screen over the result and leave the scene loaded.
    if (m->missionType == GameDefine::MissionType::Special) {
        if (UIPopUpManager* r = Registry()) r->Show("UI_SpecialMission");
        return;
    }
    GameSceneManager* scenes = Core() ? Core()->gameSceneManager : nullptr;
    if (!scenes) return;
    // The callback is put in place before the load is requested, so it is already there when the
    // load completes.
    scenes->LoadSceneCompleteCallBack = Load_Complete;
    scenes->LoadScene_GamePlayToMainMenu();
}

// ---- UI_MissionPauseMenu ----

void UI_MissionPauseMenu::Describe(engine::FieldSet<UI_MissionPauseMenu>& f) {
    f.Field("uiTopMenu", &UI_MissionPauseMenu::uiTopMenu)
        .Field("stageName", &UI_MissionPauseMenu::stageName)
        .Field("missionText", &UI_MissionPauseMenu::missionText)
        .Field("hintText", &UI_MissionPauseMenu::hintText)
        .Field("Button_Continue", &UI_MissionPauseMenu::Button_Continue)
        .Field("Button_Retry", &UI_MissionPauseMenu::Button_Retry)
        .Field("Button_End", &UI_MissionPauseMenu::Button_End);
}

void UI_MissionPauseMenu_Mode::Describe(engine::FieldSet<UI_MissionPauseMenu_Mode>& f) {
    f.Base<UI_MissionPauseMenu>();
}

bool UI_MissionPauseMenu::IsChosen() const {
    Mission_X* m = Mission_X::Instance();
    // The same rule as on the result screens: the variant held by the mission acts, and with no
    // mission the check passes.
    return !m || m->ui_MissionPauseMenu.Get() == this;
}

void UI_MissionPauseMenu::Awake() {
    // One helper wires the three buttons. It takes the handler as a member pointer, skips a button
    // that is not set, and makes the variant check on each tap, not at binding time.
    auto bind = [this](engine::Button* b, void (UI_MissionPauseMenu::*click)()) {
        if (b)
            b->onClick.AddListener([this, click] {
                if (IsChosen()) (this->*click)();
            });
    };
    bind(Button_Continue.Get(), &UI_MissionPauseMenu::Click_Button_Continue);
    bind(Button_Retry.Get(), &UI_MissionPauseMenu::Click_Button_Retry);
    bind(Button_End.Get(), &UI_MissionPauseMenu::Click_Button_End);
}

void UI_MissionPauseMenu::OnDisable() {
    MissionScreen::OnDisable();
    // Takes down the target card that the mode variant opens for Wanted missions; otherwise it
    // would stay up after the pause ends.
    UI_MissionTargetReport::HideCurrent();
}

void UI_MissionPauseMenu::Show() {
    Announce();
    GetGameObject()->SetActive(true);
    // The texts are rebuilt on every Show(), so they follow the mission's present state.
    SetView();
    HideTopButtons(uiTopMenu.Get());
}

void UI_MissionPauseMenu::SetView() {
    Mission_X* m = Mission_X::Instance();
    if (!m) return;
    SetStageTexts(stageName.Get(), hintText.Get(), missionText.Get(), StageStem(*m));
}

void UI_MissionPauseMenu_Mode::SetView() {
    Mission_X* m = Mission_X::Instance();
    if (!m) return;
    // For Wanted missions the target card appears together with the pause screen, and OnDisable()
    // hides it again.
    if (m->missionType == GameDefine::MissionType::Wanted)
        if (UI_MissionTargetReport* card = m->ui_MissionTargetReport.Get()) card->GetGameObject()->SetActive(true);
    // Writes the hint with its placeholders still in it. SetView_MissionData() then overwrites it
    // with the filled text, so the two calls cannot change places.
    SetStageTexts(stageName.Get(), hintText.Get(), missionText.Get(), RandomStem(*m));
    SetView_MissionData();
}

void UI_MissionPauseMenu_Mode::SetView_MissionData() {
    Mission_X* m = Mission_X::Instance();
    engine::Text* hint = hintText.Get();
    const MissionReward* reward = m ? m->missionReward.Get() : nullptr;
    // When any of these is missing, the hint stays as SetView() wrote it.
    if (!m || !hint || !reward || !reward->dataMission) return;
    const DataMission& data = *reward->dataMission;
    // Each lookup goes to the saved record's position in the given column, so the time limit and
    // the kill count come from the same row.
    auto entry = [m](const DataMission::Column& column) { return ModeEntry(*m, column); };
    const std::string key = RandomStem(*m) + "_Hint";
    if (m->missionType == GameDefine::MissionType::PrisonEscape) {
        std::string text = Localized(key);
        ReplaceAll(text, "{0}", entry(data.TimeLimit));
        ReplaceAll(text, "{1}", entry(data.KillTargetCount));
        hint->SetText(text);
    } else if (m->missionType == GameDefine::MissionType::MultiKill) {
        std::string text = Localized(key);
        ReplaceAll(text, "{1}", entry(data.KillTargetCount));
        hint->SetText(text);
    }
}

void UI_MissionPauseMenu::Click_Button_Continue() {
    GameUtils::Log("Click_Button_Continue ()");
    // Game time returns to normal speed before the screen goes away; hiding the screen does not do
    // this by itself.
    ControlUI::SetTimeScale(1.0f, "Click_Button_Continue");
    GetGameObject()->SetActive(false);
}

void UI_MissionPauseMenu::Click_Button_Retry() {
    GameUtils::Log("Click_Button_Retry ()");
    Mission_X* m = Mission_X::Instance();
    // Payment comes before the load, so a short energy pool leaves the pause screen as it is.
    if (!m || !PayRetryEnergy(*m, uiTopMenu.Get())) return;
    LoadScene(MissionLoadManager::SceneName(m->chapter, m->missionType, m->level));
    StageStarted(*m, m->level, true);
}

void UI_MissionPauseMenu_Mode::Click_Button_Retry() {
    GameUtils::Log("Click_Button_Retry ()");
    Mission_X* m = Mission_X::Instance();
    // The `false` turns off the first-run exemption, so this retry is charged at the stage's cost
    // in that phase too.
    if (!m || !PayRetryEnergy(*m, uiTopMenu.Get(), false)) return;
    LoadScene(MissionLoadManager::SceneName(m->chapter, m->missionType, 0));
    // The abandoned attempt is reported as not cleared before the new start, which keeps finish
    // and start in order for the event log.
    StageFinished(*m, false);
    StageStarted(*m, m->level, true);
}

void UI_MissionPauseMenu::Click_Button_End() {
    GameUtils::Log("Click_Button_End ()");
    // Time runs at normal speed again before leaving, so the pause does not carry over into the
    // main menu.
    ControlUI::SetTimeScale(1.0f, "Click_Button_End");
    GameSoundManager* sound = Sound();
    if (sound) sound->AllStop_AMB();
    if (Core() && Core()->gameSceneManager) {
        // The flag is raised before the load is requested, so it is already set while the main
        // menu loads.
        Core()->gameSceneManager->setIsGamePlayToMainMenu(true);
        Core()->gameSceneManager->LoadScene("04_MainMenu");
    }
    if (sound) sound->Play_BGM_Lobby();
    if (UserSecureDataManager* progress = Progress()) progress->CommitToServer();
    // Leaving from the pause screen counts as a finish without a clear. The navigation above works
    // without a mission; only this report needs one.
    if (Mission_X* m = Mission_X::Instance()) StageFinished(*m, false);
}
