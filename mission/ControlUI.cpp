/*
 * Drives the in-mission HUD through scene references that may be unset, so they are tested before
 * anything is called through them. Init fills the texts, hides the reload notice and ends with the
 * mode panel's own Init; the other methods are then called as the mission goes on, to switch the
 * tutorial, the notices or the time scale. Danger notices, the mission text and changes of the
 * time scale are also sent to the event log, each as named values plus a line a player could read.
 * The pause button goes through the static SetTimeScale, so a pause is reported with its caller's
 * name.
 */
#include "mission/ControlUI.h"

#include "core/GameDefine.h"
#include "core/MainCore.h"
#include "core/TutorialManager.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "mission/ControlUI_ModeUI.h"
#include "mission/ControlUI_Tutorial.h"
#include "mission/MissionTexts.h"
#include "mission/Mission_X.h"
#include "player/Player.h"
#include "screens/MissionScreens.h"

ENGINE_REGISTER_COMPONENT(ControlUI)
ENGINE_REGISTER_COMPONENT(ControlUI_TextMission)
ENGINE_REGISTER_COMPONENT(ControlUI_Button_Pause)

namespace {
const char* DangerName(ControlUI::DangerNoticeType t) {
    switch (t) {
        case ControlUI::DangerNoticeType::None: return "None";
        case ControlUI::DangerNoticeType::Level_1: return "Level_1";
        case ControlUI::DangerNoticeType::Level_2: return "Level_2";
        case ControlUI::DangerNoticeType::Dead: return "Dead";
    }
    // Reached because SetDangerNotice(int) casts without a range test: 7 is reported as "Unknown",
    // while the event's value still carries the 7.
    return "Unknown";
}

// The warning's marks as a player reads them.
const char* DangerLine(ControlUI::DangerNoticeType t) {
    switch (t) {
        case ControlUI::DangerNoticeType::Level_1: return "you have been spotted";
        case ControlUI::DangerNoticeType::Level_2: return "someone takes aim at you";
        case ControlUI::DangerNoticeType::Dead: return "you are shot";
        default: return "";
    }
}
}  // namespace

void ControlUI::Describe(engine::FieldSet<ControlUI>& f) {
    f.Field("controlUI_TextMission", &ControlUI::controlUI_TextMission)
        .Field("controlUI_Tutorial", &ControlUI::controlUI_Tutorial)
        .Field("dangerNotice", &ControlUI::dangerNotice)
        .Field("dangerNoticeFlags", &ControlUI::dangerNoticeFlags)
        .Field("reloadText", &ControlUI::reloadText)
        .Field("TextReload", &ControlUI::TextReload)
        .Field("TextZoom", &ControlUI::TextZoom)
        .Field("ZoomLineText", &ControlUI::ZoomLineText)
        .Field("controlUI_ModeUI", &ControlUI::controlUI_ModeUI);
}

// Looks the mode panel up only when the reference is unset, so one bound beforehand is kept. The
// panel's Init hides its prison escape, multi-kill and Wanted parts until SetModeUI shows those of
// the mission.
void ControlUI::Init() {
    if (!controlUI_ModeUI) controlUI_ModeUI = GetGameObject()->GetComponentInChildren<ControlUI_ModeUI>(true);
    if (ControlUI_TextMission* text = controlUI_TextMission.Get()) text->SetMissionText();
    if (engine::GameObject* notice = reloadText.Get()) notice->SetActive(false);
    MissionTexts::SetLocalized(TextReload.Get(), "UI_Ingame_Button_Reload_Text");
    MissionTexts::SetLocalized(TextZoom.Get(), "UI_Ingame_Zoom_Line_Sider_Text");
    // Only the font: the zoom line's text is the zoom readout.
    if (engine::Text* line = ZoomLineText.Get()) MissionTexts::SetText(line, line->GetText());
    if (ControlUI_ModeUI* mode = controlUI_ModeUI.Get()) mode->Init();
}

void ControlUI::SetTutorial() {
    ControlUI_Tutorial* tutorial = controlUI_Tutorial.Get();
    if (!tutorial) return;
    const Mission_X* m = Mission_X::Instance();
    const Player* rig = m ? m->player.Get() : nullptr;
    MainCore* core = MainCore::Instance();
    const TutorialManager* manager = core ? core->tutorialManager : nullptr;
    // A missing mission, player, core or manager counts as a plain no, which switches the
    // tutorial's root off.
    const bool runs = rig && rig->isGameReadyComplete && manager && manager->Check_PlayMission();
    if (engine::GameObject* root = tutorial->tutorial.Get()) root->SetActive(runs);
    // The step watches skip frames in which their hint is not active in the hierarchy, so the
    // steps move on only while the root is on.
    if (runs) tutorial->SetAimTutorial();
}

// Puts everything out first and then lights the marks of the new level, so no mark of the former
// level lingers. Level_1 lights mark 0, Level_2 mark 1, Dead marks 1 and 2. The event is emitted
// on every call; its readable line stays empty when nothing changed.
void ControlUI::SetDangerNotice(DangerNoticeType type) {
    // Both states have to be read before the switch-off below, or each call would be compared with
    // a dark notice.
    const bool wasShown = dangerNotice && dangerNotice->ActiveSelf();
    std::vector<bool> litBefore;
    for (auto& flag : dangerNoticeFlags) litBefore.push_back(flag && flag->ActiveSelf());
    if (engine::GameObject* notice = dangerNotice.Get()) notice->SetActive(false);
    for (auto& flag : dangerNoticeFlags)
        if (flag) flag->SetActive(false);
    auto light = [this](size_t i) {
        // A list with fewer than three marks, or an unset entry, skips that mark instead of
        // reading past the end.
        if (i < dangerNoticeFlags.size() && dangerNoticeFlags[i]) dangerNoticeFlags[i]->SetActive(true);
    };
    bool shown = true;
    switch (type) {
        case DangerNoticeType::Level_1: light(0); break;
        case DangerNoticeType::Level_2: light(1); break;
        case DangerNoticeType::Dead:
            light(1);
            light(2);
            break;
        // None lands here too: the notice stays as the switch-off above left it.
        default: shown = false; break;
    }
    if (shown && dangerNotice) dangerNotice->SetActive(true);
    // A notice put out that was never up, or set again as it stands, is nothing a player sees.
    std::vector<bool> litAfter;
    for (auto& flag : dangerNoticeFlags) litAfter.push_back(flag && flag->ActiveSelf());
    // With three marks bound, Level_1 set twice gives {1,0,0} before and after, so no line is
    // written; Level_1 followed by Level_2 turns {1,0,0} into {0,1,0} and is announced although
    // the notice was up both times.
    const bool same = wasShown == shown && litBefore == litAfter;
    engine::EventLog::Emit("danger_notice", {{"level", DangerName(type)}, {"value", static_cast<int>(type)}},
                           same ? "" : shown ? std::string("danger warning: ") + DangerLine(type) : "danger warning gone");
}

void ControlUI::SetReloadNotice(bool shown) {
    if (engine::GameObject* notice = reloadText.Get()) notice->SetActive(shown);
}

void ControlUI::SetTimeScale(float value, const std::string& by) {
    engine::Time::SetTimeScale(value);
    // The scale is read back from the engine, so the report shows the value in force.
    // std::to_string writes six decimals and the cut keeps four characters: 0.5 becomes
    // "0.500000", then "0.50".
    engine::EventLog::Emit("time_scale", {{"value", engine::Time::TimeScale()}, {"by", by}},
                           "time scale " + std::to_string(engine::Time::TimeScale()).substr(0, 4) + " (" + by + ")");
}

// ---- ControlUI_TextMission ----

void ControlUI_TextMission::Describe(engine::FieldSet<ControlUI_TextMission>& f) {
    f.Field("ControlUI_TextMission_Background", &ControlUI_TextMission::ControlUI_TextMission_Background);
}

void ControlUI_TextMission::OnEnable() {
    // The timer's lambda tests a Ref instead of using a bare this, since the component may be gone
    // when the frame has passed.
    engine::Ref<ControlUI_TextMission> self(this);
    Disposables().Add(engine::Timers::AfterFrames(1, [self] {
        if (self) self->FitBackground();
    }));
}

void ControlUI_TextMission::FitBackground() {
    engine::RectTransform* background = ControlUI_TextMission_Background.Get();
    const engine::RectTransform* text = engine::RectTransform::Of(GetGameObject());
    if (!background || !text) return;
    const glm::vec2 size = text->RectSize();
    // Both values are set from the text, not added to, so running this again does not let the
    // background grow: a text 200 by 40 at x 30 gives a background 210 by 40 at x 36.
    background->sizeDelta = glm::vec2(size.x + 10.0f, size.y);
    background->anchoredPosition = glm::vec2(text->anchoredPosition.x + 6.0f, text->anchoredPosition.y);
}

void ControlUI_TextMission::SetMissionText() {
    const Mission_X* m = Mission_X::Instance();
    if (!m) return;
    const int type = GameDefine::ToInt(m->missionType);
    // The type is compared as a number, so this range rests on the order of the values in
    // GameDefine; moving one there changes which missions lose the text.
    if (type >= 2 && type <= 5) {
        engine::Transform* parent = GetTransform().Parent();
        (parent ? parent->GetGameObject() : GetGameObject())->SetActive(false);
        return;
    }
    std::string text = MissionTexts::Localized("UI_Ingame_Text_Mission");
    // The hint's key is the stage's stem with "_InGameHint" after it; the localized hint takes the
    // place of "{0}" in the template.
    MissionTexts::ReplaceAll(text, "{0}", MissionTexts::Localized(MissionTexts::StageStem(*m) + "_InGameHint"));
    auto* label = GetComponent<engine::Text>();
    MissionTexts::SetText(label, text);
    engine::EventLog::Emit("hud_text", {{"name", GetGameObject()->Name()}, {"text", text}}, "mission text: " + text);
}

// ---- ControlUI_Button_Pause ----

void ControlUI_Button_Pause::Awake() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { Click_Button(); });
}

void ControlUI_Button_Pause::Click_Button() { Pause("ControlUI_Button_Pause"); }

// Static, so a caller needs no pause button at hand. The clock stops even when there is no mission
// or no pause menu to show, and the mode panel's countdowns stand still with it, as they run on
// scaled time.
void ControlUI_Button_Pause::Pause(const std::string& by) {
    Mission_X* m = Mission_X::Instance();
    if (UI_MissionPauseMenu* pause = m ? m->ui_MissionPauseMenu.Get() : nullptr) pause->Show();
    ControlUI::SetTimeScale(0.0f, by);
}
