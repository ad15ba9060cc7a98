#pragma once
// The in-mission HUD: the mission text, the reload notice and labels, the danger notice that warns of
// being spotted or shot at, the pause button, the first-mission tutorial and the repeatable-mode panel.
// Placed by its load hook, which calls Init; it lives with the mission scene.
#include <string>
#include <vector>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
class Text;
class RectTransform;
}  // namespace engine
class ControlUI_ModeUI;
class ControlUI_Tutorial;

// The mission text at the top of the HUD; this component sits on the text's own object.
class ControlUI_TextMission : public engine::Component {
public:
    static void Describe(engine::FieldSet<ControlUI_TextMission>& f);
    engine::Ref<engine::RectTransform> ControlUI_TextMission_Background;

    void OnEnable() override;
    // The stage's in-game hint in "UI_Ingame_Text_Mission"; the repeatable modes and matches hide the
    // text with its parent.
    void SetMissionText();
    // Sizes the background to the text; run one frame after each enabling, once the text has its size.
    void FitBackground();
};

class ControlUI : public engine::Component {
public:
    enum class DangerNoticeType { None = 0, Level_1 = 1, Level_2 = 2, Dead = 3 };

    static void Describe(engine::FieldSet<ControlUI>& f);

    engine::Ref<ControlUI_TextMission> controlUI_TextMission;
    engine::Ref<ControlUI_Tutorial> controlUI_Tutorial;
    engine::Ref<engine::GameObject> dangerNotice;
    std::vector<engine::Ref<engine::GameObject>> dangerNoticeFlags;
    engine::Ref<engine::GameObject> reloadText;
    engine::Ref<engine::Text> TextReload;
    engine::Ref<engine::Text> TextZoom;
    engine::Ref<engine::Text> ZoomLineText;
    engine::Ref<ControlUI_ModeUI> controlUI_ModeUI;
    // Actors now searching for the player; kept by the actor logic.
    std::vector<std::string> personListLookPlayer;

    void Init();
    // Runs the first-mission tutorial when it applies, else hides it.
    void SetTutorial();
    // A value outside the four leaves the notice and its marks hidden.
    void SetDangerNotice(DangerNoticeType type);
    void SetDangerNotice(int type) { SetDangerNotice(static_cast<DangerNoticeType>(type)); }
    // Shows or hides the reload notice; the reload's start and end steps call it.
    void SetReloadNotice(bool shown);

    // Sets the engine's global time scale and reports who did.
    static void SetTimeScale(float value, const std::string& by);
};

// The HUD's pause button: opens the pause screen and stops the game's clock.
class ControlUI_Button_Pause : public engine::Component {
public:
    void Awake() override;
    void Click_Button();
    // What the pause button and the Wanted target picture both do.
    static void Pause(const std::string& by);
};
