/*
 * Runs the HUD parts that belong to one mode: shows them, fills the kill count from the mission
 * table and drives the countdown. Init records the mission type and SetModeUI chooses by that
 * record, so Init has to come first. The remaining count is not kept here; it lives in a KillRule
 * on the mission's set-up object and is read and written through the pointer from TargetsLeft. One
 * disposable holds the countdown of prison escape and of the match alike, so starting either ends
 * the one before. At zero the first fails the mission and the second calls the range manager's
 * GameFinish.
 */
#include "mission/ControlUI_ModeUI.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <string_view>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/DataMission.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Timers.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "mission/ControlUI.h"
#include "mission/GamePlayDataManager.h"
#include "mission/KillRule.h"
#include "mission/MissionFlow_End.h"
#include "mission/MissionReward.h"
#include "mission/MissionTexts.h"
#include "mission/Mission_X.h"
#include "range/ShootingRangeModeManager.h"
#include "player/Player.h"
#include "player/PlayerRotationController.h"
#include "screens/MissionScreens.h"
#include "range/PVPScore_ScrollerController.h"
#include "screens/TargetCaptureCamera.h"

ENGINE_REGISTER_COMPONENT(ControlUI_ModeUI)

namespace {
using MT = GameDefine::MissionType;

// No mission counts as undecided, so a caller that goes on to use the mission has to test for null
// itself.
bool Decided(const Mission_X* m) {
    return m && (m->currentGamePlayState == GameDefine::GamePlayState::Success ||
                 m->currentGamePlayState == GameDefine::GamePlayState::Fail);
}

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// For references to components: switches the whole object the component sits on. References to a
// GameObject are passed with .Get() and take the pointer overload above.
template <class T>
void Show(const engine::Ref<T>& c, bool on) {
    if (c) c->GetGameObject()->SetActive(on);
}

// Entry `level` of a mission column as a whole number; absent (logged) past the table's end or when it
// does not parse, so a bad table never reads as 0.
std::optional<int> ColumnAt(const char* name, const DataMission::Column& column, int level) {
    // A negative level is turned away before the cast, which would make a huge index of it.
    const std::string* text = level >= 0 ? DataMission::At(column, static_cast<size_t>(level)) : nullptr;
    if (!text) {
        engine::Log::Warn(std::string("ControlUI_ModeUI: the mission table has no ") + name + " for level " +
                          std::to_string(level));
        return std::nullopt;
    }
    char* end = nullptr;
    const long v = std::strtol(text->c_str(), &end, 10);
    // The parse has to use up the whole text: "12" gives 12, while "12s" stops at the s and an
    // empty text never starts, so both are refused. A number too large for long comes back as the
    // largest long and fails the upper bound, which also keeps the cast to int lossless.
    if (end == text->c_str() || *end != '\0' || v < 0 || v > 1000000) {
        engine::Log::Warn(std::string("ControlUI_ModeUI: ") + name + " '" + *text + "' is not a count; ignored");
        return std::nullopt;
    }
    return static_cast<int>(v);
}

// The result points into data reached through the mission's reward object, so use it at once and
// do not keep it. Null when the mission, the reward or its data is absent.
const DataMission* MissionData() {
    const Mission_X* m = Mission_X::Instance();
    const MissionReward* reward = m ? m->missionReward.Get() : nullptr;
    return reward && reward->dataMission ? &*reward->dataMission : nullptr;
}

// The table row for prison escape comes from the saved progress of this chapter and mode; without
// a progress manager it is row 0.
int ModeDataIndex(const Mission_X& m) {
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    return progress ? progress->GetModeProgressData(m.chapter, m.missionType).MissionDataIndex : 0;
}
}  // namespace

void ControlUI_ModeUI::Describe(engine::FieldSet<ControlUI_ModeUI>& f) {
    f.Field("PrisonEscapeUISet", &ControlUI_ModeUI::PrisonEscapeUISet)
        .Field("Text_TimeLeft_PrisonEscape", &ControlUI_ModeUI::Text_TimeLeft_PrisonEscape)
        .Field("Text_InmatesLeft", &ControlUI_ModeUI::Text_InmatesLeft)
        .Field("MultiKillUISet", &ControlUI_ModeUI::MultiKillUISet)
        .Field("Text_TargetsLeft", &ControlUI_ModeUI::Text_TargetsLeft)
        .Field("Button_TargetPicture", &ControlUI_ModeUI::Button_TargetPicture)
        .Field("ShootingRangeUISet", &ControlUI_ModeUI::ShootingRangeUISet)
        .Field("Text_ShootingRange_Score", &ControlUI_ModeUI::Text_ShootingRange_Score)
        .Field("Text_ShootingRange_Time", &ControlUI_ModeUI::Text_ShootingRange_Time)
        .Field("PVPScore_ScrollerController", &ControlUI_ModeUI::PVPScore_ScrollerController)
        .Field("Button_Pause", &ControlUI_ModeUI::Button_Pause);
}

void ControlUI_ModeUI::Awake() {
    if (engine::Button* picture = Button_TargetPicture.Get())
        picture->onClick.AddListener([] { ControlUI_Button_Pause::Pause("Button_TargetPicture"); });
}

// The completion callbacks do not depend on the panel: left running, a countdown could still fail
// the mission or finish the match after the panel is gone.
void ControlUI_ModeUI::OnDestroy() { disposable.Dispose(); }

// The returned handle and the timer share one State. Disposing the handle cancels: no later tick
// delivers a value and onCompleted is not called for it.
engine::Disposable ControlUI_ModeUI::createCountDownObservable(int time, std::function<void(int)> onTick,
                                                               std::function<void()> onCompleted) {
    // Here onCompleted runs inside this call, before the caller has received a handle.
    if (time < 0) {
        if (onCompleted) onCompleted();
        return engine::Disposable();
    }
    struct State {
        int next = 0;
        bool done = false;
        engine::Disposable interval;
    };
    auto state = std::make_shared<State>();
    state->next = time;
    // The state holds the interval's handle, so a strong pointer in the interval's callback would
    // let the two keep each other alive.
    std::weak_ptr<State> weak = state;
    state->interval = engine::Timers::Interval(
        1.0,
        [weak, onTick, onCompleted] {
            // The lock keeps the state alive for the whole tick, even if one of the callbacks lets
            // go of the returned handle.
            auto s = weak.lock();
            if (!s || s->done) return;
            // The value is taken before the decrement, and the end is judged by the delivered
            // value: from 2 the ticks deliver 2, 1 and 0, so completion comes two seconds after
            // the start, in the same tick as the 0.
            const int value = s->next--;
            if (onTick) onTick(value);
            if (value > 0) return;
            // Marked before onCompleted runs, so whatever that callback sets off already finds the
            // stream ended.
            s->done = true;
            // The tick that delivered 0 ends the stream; later ticks of the interval find it done.
            if (onCompleted) onCompleted();
            s->interval.Dispose();
        },
        true, engine::TimeKind::Scaled);
    // A countdown from 0 finished inside Interval, before its handle was kept.
    if (state->done) state->interval.Dispose();
    return engine::Disposable([state] {
        state->done = true;
        state->interval.Dispose();
    });
}

// Minutes do not roll over into hours: 3725 gives "62:05". Negative input reads "00:00". The
// largest int gives eight digits of minutes, so the text with its end mark takes 12 of the 16
// bytes.
std::string ControlUI_ModeUI::FormatTime(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

// Asks each KillRule on the set-up object and takes the first count offered; rules that answer
// null are passed over. The pointer leads to the rule's own number, so a write through it changes
// the rule. It is looked up anew on each call, not stored.
int32_t* ControlUI_ModeUI::TargetsLeft() {
    const Mission_X* m = Mission_X::Instance();
    const GamePlayDataManager* setup = m ? m->gamePlayDataManager.Get() : nullptr;
    if (!setup) return nullptr;
    for (const auto& c : setup->GetGameObject()->Components())
        if (auto* rule = dynamic_cast<KillRule*>(c.get()))
            if (int32_t* left = rule->TargetsLeft()) return left;
    return nullptr;
}

namespace {
// "Text_TargetsLeft" reads "targets left": the label a player sees beside the count.
std::string CountLabel(const std::string& objectName) {
    std::string_view name = objectName;
    if (name.starts_with("Text_")) name.remove_prefix(5);
    std::string label;
    for (char c : name) {
        // The test for an empty label keeps the first capital from adding a space:
        // "Text_InmatesLeft" becomes "InmatesLeft", then "inmates left". The casts to unsigned
        // char are needed because a negative char is undefined input for these functions.
        if (std::isupper(static_cast<unsigned char>(c)) && !label.empty()) label += ' ';
        label += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return label;
}
}  // namespace

void ControlUI_ModeUI::ShowCountdown(engine::Text* text, const char* panel, int seconds) {
    if (!text) return;
    const std::string value = FormatTime(seconds);
    text->SetText(value);
    // The event goes out on every tick and only its readable line is thinned: 90 and 5 get one, 89
    // gets an empty string.
    engine::EventLog::Emit("countdown", {{"panel", panel}, {"text", value}, {"seconds", seconds}},
                           // A line every ten seconds and for the last five: the clock ticks each second.
                           seconds % 10 == 0 || seconds <= 5 ? "time left " + value : std::string());
}

void ControlUI_ModeUI::ShowCount(engine::Text* text, int count) {
    if (!text) return;
    text->SetText(std::to_string(count));
    // The readable line is derived from the object's name, so renaming the text object in the
    // scene changes the report.
    engine::EventLog::Emit("hud_text", {{"name", text->GetGameObject()->Name()}, {"text", text->GetText()}},
                           CountLabel(text->GetGameObject()->Name()) + ": " + text->GetText());
}

void ControlUI_ModeUI::Init() {
    const Mission_X* m = Mission_X::Instance();
    // Without a mission the type keeps its earlier value, Normal at first, for which SetModeUI
    // shows nothing.
    if (m) type = m->missionType;
    Show(PrisonEscapeUISet.Get(), false);
    Show(Text_InmatesLeft, false);
    Show(Text_TimeLeft_PrisonEscape, false);
    Show(MultiKillUISet.Get(), false);
    Show(Text_TargetsLeft, false);
    Show(Button_TargetPicture, false);
}

void ControlUI_ModeUI::SetModeUI() {
    switch (type) {
        case MT::PrisonEscape: SetPrisonEscapeUI(); break;
        case MT::Wanted: SetWantedUI(); break;
        case MT::MultiKill: SetMultiKillUI(); break;
        // The match has no case here; its panel is started by SetShootingRangeUI, which needs the
        // play time.
        default: break;
    }
}

// Tests the live mission's type again, not the recorded one, so a direct call in another mode
// changes nothing.
void ControlUI_ModeUI::SetPrisonEscapeUI() {
    const Mission_X* m = Mission_X::Instance();
    if (!m || m->missionType != MT::PrisonEscape) return;
    Show(PrisonEscapeUISet.Get(), true);
    Show(Text_InmatesLeft, true);
    Show(Text_TimeLeft_PrisonEscape, true);
    const int level = ModeDataIndex(*m);
    const DataMission* data = MissionData();
    int32_t* left = TargetsLeft();
    // The table's count replaces the rule's own only when it could be read; otherwise the rule
    // keeps its number, and that is what the panel shows at the end.
    if (data && left)
        if (auto count = ColumnAt("KillTargetCount", data->KillTargetCount, level)) *left = *count;

    // Disposed before the limit is looked up, so a second call without a usable limit leaves no
    // old countdown running.
    disposable.Dispose();
    if (auto limit = data ? ColumnAt("TimeLimit", data->TimeLimit, level) : std::nullopt) {
        engine::Ref<ControlUI_ModeUI> self(this);
        disposable = createCountDownObservable(
            *limit,
            [self](int x) {
                // After the mission is decided the ticks go on but no longer write, so the clock
                // stays at the last time shown.
                if (!self || Decided(Mission_X::Instance())) return;
                ShowCountdown(self->Text_TimeLeft_PrisonEscape.Get(), "PrisonEscape", x);
            },
            [self] {
                Mission_X* mission = Mission_X::Instance();
                // A success or failure reached before the time ran out stands.
                if (!mission || Decided(mission)) return;
                // Set ahead of the report and the menu, so whatever they set off already sees the
                // mission as failed. Only the look needs the panel; the result is given without
                // it.
                mission->currentGamePlayState = GameDefine::GamePlayState::Fail;
                MissionFlow_End::EmitResult(mission, GameDefine::GamePlayState::Fail, 1, FailCause::TimeUp);
                if (PlayerRotationController* look = self ? self->look_.Get() : nullptr) look->SetEnabled(false);
                if (UI_MissionResultFailMenu* fail = mission->ui_MissionResultFailMenu.Get())
                    fail->Show(1, FailCause::TimeUp);
            });
    }
    if (left) ShowCount(Text_InmatesLeft.Get(), *left);
}

// Without a rule that offers a count the panel is still shown, with its text left as it was. This
// mode starts no countdown.
void ControlUI_ModeUI::SetMultiKillUI() {
    const Mission_X* m = Mission_X::Instance();
    if (!m || m->missionType != MT::MultiKill) return;
    Show(MultiKillUISet.Get(), true);
    Show(Text_TargetsLeft, true);
    const DataMission* data = MissionData();
    int32_t* left = TargetsLeft();
    if (!left) return;
    // The row is the mission's own level here, not the saved mode progress that prison escape
    // uses.
    if (data)
        if (auto count = ColumnAt("KillTargetCount", data->KillTargetCount, m->level)) *left = *count;
    ShowCount(Text_TargetsLeft.Get(), *left);
}

void ControlUI_ModeUI::SetWantedUI() {
    Show(Button_TargetPicture, true);
    // If no raw image is found from the button's object down, the button is shown with the look it
    // has.
    if (engine::Button* button = Button_TargetPicture.Get())
        if (auto* picture = button->GetGameObject()->GetComponentInChildren<engine::RawImage>(true))
            picture->texture = TargetCaptureCamera::ScenePicture();
}

// Lowers the rule's number in place, so the panel and the rule share one count. Reaching zero
// decides nothing here.
void ControlUI_ModeUI::MinusInmatesLeft() {
    int32_t* left = TargetsLeft();
    if (!left) return;
    *left -= 1;
    ShowCount(Text_InmatesLeft.Get(), *left);
    GameUtils::Log("MinusInmatesLeft()");
}

// Lowers the same KillRule number as MinusInmatesLeft and differs in the text it writes, so one
// kill must go through just one of the two.
void ControlUI_ModeUI::MinusTargetsLeft() {
    int32_t* left = TargetsLeft();
    if (!left) return;
    *left -= 1;
    ShowCount(Text_TargetsLeft.Get(), *left);
}

void ControlUI_ModeUI::SetShootingRangeUI(int playtime) {
    GameUtils::Log("ControlUI_ModeUI / SetShootingRangeUI() / palytime: " + std::to_string(playtime));
    Show(ShootingRangeUISet.Get(), true);
    Show(Button_Pause.Get(), false);
    disposable.Dispose();
    engine::Ref<ControlUI_ModeUI> self(this);
    // A play time of 60 shows 60 at once and calls GameFinish 60 seconds of game time later. With
    // 0 or less, GameFinish is called before this method returns.
    disposable = createCountDownObservable(
        playtime,
        [self](int x) {
            if (self) ShowCountdown(self->Text_ShootingRange_Time.Get(), "ShootingRange", x);
        },
        [] {
            engine::Log::Info("ControlUI_ModeUI: the match's time is up");
            Mission_X* m = Mission_X::Instance();
            if (m && m->ShootingRangeModeManager) m->ShootingRangeModeManager->GameFinish();
        });
}

void ControlUI_ModeUI::SetShootingRangeScore(int self, int other) {
    // The colour tag closes after the first number, so only the player's own score is tinted: 3
    // and 5 read "3 : 5" with the 3 coloured.
    if (engine::Text* t = Text_ShootingRange_Score.Get())
        t->SetText("<color=#FF9900>" + std::to_string(self) + "</color> : " + std::to_string(other));
}

void ControlUI_ModeUI::SetAdditionalScore(bool isSelf, const std::string& nickname, int addScore) {
    GameUtils::Log(std::string("ControlUI_ModeUI / SetAdditionalScore() / ") + (isSelf ? "True" : "False") + ", " +
                   nickname + ", " + std::to_string(addScore));
    // The leading :: is needed because the member of the same name hides the class inside this
    // scope. With the feed unset, the call just logs.
    if (::PVPScore_ScrollerController* feed = PVPScore_ScrollerController.Get()) feed->AddItem(isSelf, nickname, addScore);
}
