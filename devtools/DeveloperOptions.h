#pragma once
// The development build's options object: actions and two numeric properties that the debug options
// panel lists by name and runs while the game is running. Nothing in the game calls them.
#include <cstdint>
#include <string>
#include <vector>

class DeveloperOptions {
  public:
    // Made on first use; lives until the process ends. Nothing of it is saved.
    static DeveloperOptions& Current();

    // Spawn values the prison-escape test starts with.
    float PrisonEscapeMode_TickDelayTime = 5;
    int32_t PrisonEscapeMode_TickTargetCount = 2;

    // Guide screens, asked of the screen registry by name (a name without a template opens nothing).
    void ShowTutorial_UI_PopUp_Tutorial_CompletedMission10_Guide();
    void ShowTutorial_UI_PopUp_Tutorial_PrisonBreaker_Guide();
    void ShowTutorial_UI_PopUp_Tutorial_SpecialOperations_Guide();
    void ShowTutorial_UI_PopUp_Tutorial_StartPack_Guide();
    void ShowTutorial_UI_PopUp_Tutorial_Wanted_Guide();
    // Analytics events are also copied to the team-chat webhook while on.
    void SendJandiAppEvent_ON();
    void SendJandiAppEvent_OFF();
    // The weapon-obtained screen with "Key_SniperRifle_T0-5".
    void Test_UI_PopUp_ArmoryMenu_BuyComplete();
    void RequestRewardBasedVideo();
    void ShowVideo();
    // The first-head-shot achievement and a score of 100 on the game's leaderboard (configured ids).
    void UnlockAchievement();
    void AddScoreToLeaderboard();
    void ShowAchievementsUI();
    void SetStageAllOpen();
    void ShowLeaderboardUI();
    // Spawn data in test mode with the two properties (for the rest of the run), then the test scene
    // "Mission_00_PrisonEscape_001".
    void Play_PrisonEscapeMode();
    void SkipTutorial();
    // Ends the first-run phase: the highest Normal stage of chapter 0 becomes 2.
    void SkipTutorial_ToChapter1();
    // Adds 500000 coins, 10000 diamonds and 10000 battle coins; every top bar redraws.
    void ShowMeTheMoney();
    void ResetMoney();
    void RecoveryBattleEnergy();
    void GetSpecialGuns();
    // Server pokes; their replies are ignored (the clock reply still refreshes the clock pair).
    void RankingUp();
    void GetPost();
    void SendProtocol_ServerTime();
    // Five lines of the clock pair and the game clock, in milliseconds, through the gated log.
    void TestTimeSync();
    // The community page link and the social page's app link (settings below).
    void OpenWebBrowser();
    void OpenFacebook();

    static constexpr const char* kCommunityLinkSetting = "links.communityPage";
    static constexpr const char* kSocialPageIdSetting = "links.socialPageId";

    struct Action {
        const char* name;
        void (DeveloperOptions::*run)();
    };
    // In the order the panel lists them.
    static const std::vector<Action>& Actions();
    static const std::vector<std::string>& PropertyNames();
};

// The debug options panel, run by name (the runner's --dev steps). Each use is logged as `dev_action`
// {name} or `dev_property` {name, value}. False with `error` set, and nothing done, for an unknown name,
// a value the property cannot hold or a game that is not up yet.
bool RunDeveloperAction(const std::string& name, std::string& error);
// What the panel lists: a `dev_panel` event {actions, properties: [{name, value}]}.
void ListDeveloperOptions();
bool SetDeveloperProperty(const std::string& name, double value, std::string& error);
