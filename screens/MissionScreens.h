#pragma once
// The mission's own screens: placed by the mission's load hooks and switched on and off, not made by the
// screen registry. While one is visible the registry lists it by its name, so it can be seen and touched
// like any other screen.
#include <functional>
#include <string>

#include "core/GameDefine.h"
#include "core/data/DataModeProgress.h"
#include "engine/object/Component.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"

namespace engine {
template <class T>
class FieldSet;
class Text;
class Button;
}  // namespace engine
class DataMission;
class Mission_X;
class UI_TopMenu;

class MissionScreen : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // The name the registry lists the screen under.
    virtual std::string ScreenName() const = 0;
    // From now on the screen is announced while it is visible; announced at once when it is.
    void Announce();

private:
    bool announcing_ = false;
    bool shown_ = false;
};

// The briefing.
class UI_MissionInfoMenu : public MissionScreen {
public:
    static void Describe(engine::FieldSet<UI_MissionInfoMenu>& f);
    std::string ScreenName() const override { return "UI_MissionInfoMenu"; }

    engine::Ref<UI_TopMenu> uiTopMenu;
    engine::Ref<engine::Text> stageName;
    engine::Ref<engine::Text> missionText;
    engine::Ref<engine::Text> hintText;

    void Awake() override;
    void OnDisable() override;
    void ShowCallback();
    void HideCallback() {}
    virtual void SetView();
    virtual void SetView_MissionData(const DataMission& dataMission);

protected:
    // Sets the text from the localization key in the current language, with font 0.
    static void SetLocalized(engine::Text* text, const std::string& key);
};

// The briefing of the repeatable modes.
class UI_MissionInfoMenu_Mode : public UI_MissionInfoMenu {
public:
    static void Describe(engine::FieldSet<UI_MissionInfoMenu_Mode>& f);
    void SetView() override;
    void SetView_MissionData(const DataMission& dataMission) override;
};

// The briefing's start button.
class UI_MissionInfoMenu_Button_MissionStart : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_MissionInfoMenu_Button_MissionStart>& f);
    engine::Ref<Mission_X> mission_X;

    void Awake() override;
    void ClickButton();
};

// The pause screen: the stage's texts again, and Continue, Retry (paid with mission energy) and End.
// Its openers stop the game's clock; Continue starts it again.
class UI_MissionPauseMenu : public MissionScreen {
public:
    static void Describe(engine::FieldSet<UI_MissionPauseMenu>& f);
    std::string ScreenName() const override { return "UI_MissionPauseMenu"; }

    engine::Ref<UI_TopMenu> uiTopMenu;
    engine::Ref<engine::Text> stageName;
    engine::Ref<engine::Text> missionText;
    engine::Ref<engine::Text> hintText;
    engine::Ref<engine::Button> Button_Continue;
    engine::Ref<engine::Button> Button_Retry;
    engine::Ref<engine::Button> Button_End;

    void Awake() override;
    void OnDisable() override;
    // Opens the screen; the time scale is its caller's.
    void Show();
    void Click_Button_Continue();
    virtual void Click_Button_Retry();
    void Click_Button_End();
    virtual void SetView();
    virtual void SetView_MissionData() {}
    // This variant is the one the mission took (both sit on one screen object).
    bool IsChosen() const;
};
class UI_MissionPauseMenu_Mode : public UI_MissionPauseMenu {
public:
    static void Describe(engine::FieldSet<UI_MissionPauseMenu_Mode>& f);
    void Click_Button_Retry() override;
    void SetView() override;
    void SetView_MissionData() override;
};
// The failure screen: the reason's text and hint, Retry and the way back to the lobby.
// What ended a mission where reason 1 alone would name the wrong thing: it covers an innocent's death, the
// player's, the hostage's and the modes' countdown. `Reason` shows the stage's own text for the reason.
enum class FailCause : int { Reason, PlayerShot, HostageShot, TimeUp };
const char* FailCauseName(FailCause cause);

class UI_MissionResultFailMenu : public MissionScreen {
public:
    static void Describe(engine::FieldSet<UI_MissionResultFailMenu>& f);
    std::string ScreenName() const override { return "UI_MissionResultFailMenu"; }

    engine::Ref<engine::Text> FailText;
    engine::Ref<engine::Text> FailHintText;
    engine::Ref<UI_TopMenu> uiTopMenu;
    engine::Ref<engine::Button> Button_Retry;
    engine::Ref<engine::Button> Button_Exit;
    bool checkVoice = false;
    // The reason the screen was last shown for; 0 before.
    int shownReason = 0;
    // The mission the mode retry reloads; written only by that retry.
    int currentChapter = 0;
    GameDefine::MissionType currentMissionType = static_cast<GameDefine::MissionType>(-1);
    int currentLevel = 0;

    void Awake() override;
    void OnEnable() override;
    // Opens the screen for reason 1 (a bystander or the player killed, time over) or 2 (target escaped).
    void Show(int type, FailCause cause = FailCause::Reason);
    virtual void Click_Button_Retry();
    void Click_Button_Exit();
    virtual void SetView(int type);
    // This variant is the one the mission took (both sit on one screen object).
    bool IsChosen() const;
};
// The failure screen of the repeatable modes adds Skip: coins and energy buy a newly drawn mission.
class UI_MissionResultFailMenu_Mode : public UI_MissionResultFailMenu {
public:
    static void Describe(engine::FieldSet<UI_MissionResultFailMenu_Mode>& f);
    engine::Ref<engine::Text> SkipPrice;
    engine::Ref<engine::Button> Button_Skip;
    // The skip's price in coins as decimal text, from the mission table when the screen is filled.
    std::string coinPrice;

    void Awake() override;
    void Click_Button_Retry() override;
    void SetView(int type) override;
    void Click_SkipButton();
    DataModeProgress GetRandomDataModeProgress(const DataModeProgress& previous);

private:
    engine::Random random_{engine::LaunchSeed(0x5C1Full)};
};

// The success screen: the clear's coins, the pending dialogs, and Next.
class UI_MissionResultSuccessMenu_1 : public MissionScreen {
public:
    static void Describe(engine::FieldSet<UI_MissionResultSuccessMenu_1>& f);
    std::string ScreenName() const override { return "UI_MissionResultSuccessMenu_1"; }

    engine::Ref<engine::Text> SuccessText;
    engine::Ref<engine::Text> MissionReward;
    engine::Ref<engine::Text> HeadShotReward;
    engine::Ref<engine::Text> HeadShotReward_Total;
    engine::Ref<UI_TopMenu> uiTopMenu;
    engine::Ref<engine::Button> Button_Next;
    std::function<void()> Load_Complete = [] {};

    void Awake() override;
    virtual void Show();
    void ShowAfterAds();
    void Click_Button_Next();
    bool IsChosen() const;

protected:
    // Steps of Show shared by the variants: amounts, voice, pending dialogs, fonts.
    void ShowRewards();
};
// The success screen of the repeatable modes adds Continue: the next random mission of the same mode.
class UI_MissionResultSuccessMenu_Mode : public UI_MissionResultSuccessMenu_1 {
public:
    static void Describe(engine::FieldSet<UI_MissionResultSuccessMenu_Mode>& f);
    engine::Ref<engine::Button> Button_Continue;

    void Awake() override;
    void Show() override;
    void Click_ContinueButton();
    DataModeProgress GetRandomDataModeProgress(const DataModeProgress& previous);

private:
    engine::Random random_{engine::LaunchSeed(0xC0417ull)};
};
// The success screen with the double-coin video offer.
class UI_MissionResultSuccessMenu_2 : public UI_MissionResultSuccessMenu_1 {
public:
    static void Describe(engine::FieldSet<UI_MissionResultSuccessMenu_2>& f);
    std::string ScreenName() const override { return "UI_MissionResultSuccessMenu_2"; }
    engine::Ref<engine::Button> Button_AdGold;

    void Awake() override;
    void Show() override;
    void Hide();
    void Click_Button_AdGold();
    void CompletedAds() {}
};

// The Wanted target card, a mission screen of its own files.
#include "screens/UI_MissionTargetReport.h"
