#pragma once
// The HUD panel of the repeatable modes and of the shooting-range match: prison escape (inmates left and
// a countdown that fails the mission at zero), multi-kill (targets left), the Wanted target picture, and
// the match's countdown, score line and feed of scored hits. Its countdown is disposed with it.
#include <functional>
#include <string>

#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
class Text;
class Button;
}  // namespace engine
class KillRule;
class PVPScore_ScrollerController;
class PlayerRotationController;

class ControlUI_ModeUI : public engine::Component {
public:
    static void Describe(engine::FieldSet<ControlUI_ModeUI>& f);

    engine::Ref<engine::GameObject> PrisonEscapeUISet;
    engine::Ref<engine::Text> Text_TimeLeft_PrisonEscape;
    engine::Ref<engine::Text> Text_InmatesLeft;
    engine::Ref<engine::GameObject> MultiKillUISet;
    engine::Ref<engine::Text> Text_TargetsLeft;
    engine::Ref<engine::Button> Button_TargetPicture;
    engine::Ref<engine::GameObject> ShootingRangeUISet;
    engine::Ref<engine::Text> Text_ShootingRange_Score;
    engine::Ref<engine::Text> Text_ShootingRange_Time;
    // The match scene's feed of scored hits; unset outside a match.
    engine::Ref<::PVPScore_ScrollerController> PVPScore_ScrollerController;
    engine::Ref<engine::GameObject> Button_Pause;
    GameDefine::MissionType type = GameDefine::MissionType::Normal;
    engine::Disposable disposable;

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void SetModeUI();
    void SetPrisonEscapeUI();
    void SetMultiKillUI();
    void SetWantedUI();
    void MinusInmatesLeft();
    void MinusTargetsLeft();
    void SetShootingRangeUI(int playtime);
    void SetShootingRangeScore(int self, int other);
    void SetAdditionalScore(bool isSelf, const std::string& nickname, int addScore);

    // A repeating timer on the game's scaled clock: tick k (from 0, the first at once) delivers
    // time - k; after the tick that delivers 0 it completes. A negative time delivers nothing and
    // completes at once.
    static engine::Disposable createCountDownObservable(int time, std::function<void(int)> onTick,
                                                        std::function<void()> onCompleted);
    // "{0:00}:{1:00}" of minutes and seconds: 90 gives "01:30".
    static std::string FormatTime(int seconds);

    // The group kill rule's count on the mission's set-up object; null when no such rule is bound.
    static int32_t* TargetsLeft();

private:
    friend class Player;  // Player::WireHud sets the look the countdown's end stops
    engine::Ref<PlayerRotationController> look_;
    // Writes the text and reports it; `panel` names the countdown's panel in the report.
    static void ShowCountdown(engine::Text* text, const char* panel, int seconds);
    static void ShowCount(engine::Text* text, int count);
};
