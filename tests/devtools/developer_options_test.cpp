// The developer options on the booted core, run through the panel by name as the runner's --dev steps do.
#include <algorithm>
#include <cmath>
#include <limits>

#include "actors/SpawnModeData.h"
#include "armory/ArmoryNotices.h"
#include "core/StaticSet.h"
#include "core/TutorialManager.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "devtools/DeveloperOptions.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/platform/Ads.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/SignIn.h"
#include "engine/ui/Text.h"
#include "lobby/UI_TopMenu.h"
#include "mission/AdmobManager.h"
#include "mission/CurrencyUtils.h"
#include "mission/EnergyManager.h"
#include "net/AppEventManager.h"
#include "net/AppEventManager_Jandi.h"
#include "tests/core/BootFixture.h"
#include "tests/support/WebhookServer.h"

using GameDefine::MissionType;

// Boots the core to its data loader, runs developer options by name and checks what each one
// leaves behind in saves, settings, event log, scenes, pop-ups or platform services. SetUp borrows
// the core's managers, waits until the energy maximum is known and the busy overlay is gone, then
// clears the event log, so events found by a test come from its own steps. Actions go through Run,
// which expects success; tests of refusals call the developer functions directly and read the
// error text. Where work takes engine frames, a test steps the engine with StepUntil before it
// looks.
class DeveloperOptionsTest : public BootFixture {
  protected:
    void SetUp() override {
        BootFixture::SetUp();
        ASSERT_TRUE(BootToDataLoader());
        core = MainCore::Instance();
        progress = core->userSecureDataManager;
        energy = core->energyManager;
        ASSERT_TRUE(progress && energy && core->uiPopUpManager);
        // Both conditions matter: the energy test compares pools with maxEnerge, which is zero
        // until loaded, and start-up requests may still be running while the overlay is shown.
        ASSERT_TRUE(StepUntil(
            [this] { return energy->maxEnerge > 0 && !core->uiPopUpManager->IsBusyOverlayVisible(); }));
        // Boot logs events of its own; without this clear, exact counts such as one dev_action or
        // two dev_property events could include them.
        engine::EventLog::Clear();
    }
    // A failed assertion here leaves Run but not the calling test, so the test goes on and its own
    // checks still report. The error text filled in by the action becomes the failure message.
    void Run(const std::string& action) {
        std::string error;
        ASSERT_TRUE(RunDeveloperAction(action, error)) << error;
    }
    // Makes a new bar under the main canvas on each call, so a test can have several at once.
    // Returns null if the prefab could not be made or has no UI_TopMenu, and callers assert on
    // that before use.
    UI_TopMenu* TopBar() {
        engine::GameObject* go =
            engine::Resources::Instantiate("Lobby/UI_TopMenu", core->uiPopUpManager->Main_UI_Canvas.Get());
        return go ? go->GetComponent<UI_TopMenu>() : nullptr;
    }
    static std::string Full(const CurrencyAmount& a) { return CurrencyUtils::GetCountToFullString(a); }
    // The order is coin, diamond, battle coin, and the literal lists in the tests rely on it.
    // Amounts are compared as full grouped text such as "500,999", so a difference of a single
    // unit shows.
    std::vector<std::string> Balances() {
        return {Full(progress->GetCoin()), Full(progress->GetDiamond()), Full(progress->GetBattleCoin())};
    }

    // Borrowed from the core singleton and filled by SetUp; the fixture neither owns nor frees
    // them.
    MainCore* core = nullptr;
    UserSecureDataManager* progress = nullptr;
    EnergyManager* energy = nullptr;
};

TEST_F(DeveloperOptionsTest, TheTopUpAddsToTheBalanceAndRedrawsEveryTopBarAtOnce) {
    // Two bars, because the redraw has to reach each bar on screen and not just the first or last
    // one made.
    UI_TopMenu* bars[] = {TopBar(), TopBar()};
    ASSERT_TRUE(bars[0] && bars[1]);
    // An odd starting amount tells adding from overwriting: 999 + 500,000 gives 500,999, whereas a
    // plain set would give 500,000.
    progress->SetCoin(CurrencyUtils::GetNumberStringToCurrency("999"));
    Run("ShowMeTheMoney");
    EXPECT_EQ(Balances(), (std::vector<std::string>{"500,999", "10,000", "10,000"}));
    // No frame stepped: the bars' own change watcher has not run yet.
    for (UI_TopMenu* bar : bars) {
        EXPECT_EQ(bar->text_Coin->GetText(), CurrencyUtils::GetCountToString(progress->GetCoin()));
        EXPECT_EQ(bar->text_Diamond->GetText(), CurrencyUtils::GetCountToString(progress->GetDiamond()));
    }
    auto used = engine::EventLog::Find("dev_action");
    ASSERT_EQ(used.size(), 1u);
    // The whole field object is compared, so an extra field in the event fails here as well as a
    // wrong name.
    EXPECT_EQ(used[0].fields, (nlohmann::json{{"name", "ShowMeTheMoney"}}));
}

TEST_F(DeveloperOptionsTest, ResetThenTopUpLeavesExactlyTheTopUp) {
    // This 21-digit amount is beyond any 64-bit integer, whose unsigned limit is about 1.8e19. The
    // exact "0" after the reset and "500,000" after the top-up show that no high part of it
    // survives.
    progress->SetCoin(CurrencyUtils::GetNumberStringToCurrency("123456789012345678901"));
    progress->SetDiamond(CurrencyUtils::GetNumberStringToCurrency("5"));
    progress->SetBattleCoin(CurrencyUtils::GetNumberStringToCurrency("77"));
    UI_TopMenu* bar = TopBar();
    ASSERT_TRUE(bar);
    Run("ResetMoney");
    EXPECT_EQ(Balances(), (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(bar->text_Coin->GetText(), "0");
    Run("ShowMeTheMoney");
    EXPECT_EQ(Balances(), (std::vector<std::string>{"500,000", "10,000", "10,000"}));
}

TEST_F(DeveloperOptionsTest, StageActionsWriteTheirTableAndLeaveOtherProgress) {
    // One action with the progress it must leave behind. Stage arrays are indexed by chapter 0 to
    // 2, and a cell holding -2 is swapped for the value read before the action ran.
    struct Row {
        const char* action;
        int normalChapter;  // -2: as before
        int normalStages[3];
        int specialChapter;
        int specialStages[3];
    };
    constexpr int kAsBefore = -2;
    for (const Row& r :
         {Row{"SetStageAllOpen", 2, {9, 9, 9}, 2, {2, 2, 2}}, Row{"SkipTutorial", 2, {9, 9, 9}, 1, {2, 2, 1}},
          Row{"SkipTutorial_ToChapter1",
              kAsBefore,
              {2, kAsBefore, kAsBefore},
              kAsBefore,
              {kAsBefore, kAsBefore, kAsBefore}}}) {
        SCOPED_TRACE(r.action);
        // Each row starts from wiped progress, so stages opened by the row before cannot satisfy
        // this one. Coin 42 and level 3 are set after the wipe, as markers that a stage action
        // must not touch.
        progress->ResetAllData();
        progress->SetCoin(CurrencyUtils::GetNumberStringToCurrency("42"));
        progress->SetUserLevel(3);
        // These readings have to be taken after the wipe and before Run, since they are what the
        // "as before" cells are compared with.
        const int normalBefore = progress->GetMaxClearChapter(MissionType::Normal);
        const int specialBefore = progress->GetMaxClearChapter(MissionType::Special);
        int stagesBefore[2][3];
        for (int c = 0; c < 3; ++c) {
            stagesBefore[0][c] = progress->GetUserMaxStage(MissionType::Normal, c);
            stagesBefore[1][c] = progress->GetUserMaxStage(MissionType::Special, c);
        }
        Run(r.action);
        // Picks the table's number or the earlier reading. For SkipTutorial_ToChapter1, normal
        // chapter 0 wants 2, while chapters 1 and 2 want whatever stagesBefore[0][1] and
        // stagesBefore[0][2] held.
        auto want = [](int v, int before) { return v == kAsBefore ? before : v; };
        EXPECT_EQ(progress->GetMaxClearChapter(MissionType::Normal), want(r.normalChapter, normalBefore));
        EXPECT_EQ(progress->GetMaxClearChapter(MissionType::Special), want(r.specialChapter, specialBefore));
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(progress->GetUserMaxStage(MissionType::Normal, c),
                      want(r.normalStages[c], stagesBefore[0][c]))
                << "chapter " << c;
            EXPECT_EQ(progress->GetUserMaxStage(MissionType::Special, c),
                      want(r.specialStages[c], stagesBefore[1][c]))
                << "chapter " << c;
        }
        EXPECT_EQ(Full(progress->GetCoin()), "42");
        EXPECT_EQ(progress->GetUserLevel(), 3);
    }
}

TEST_F(DeveloperOptionsTest, SkippingToChapterOneEndsTheFirstRunAndOpensTheMatchMode) {
    progress->ResetAllData();
    // The first-run phase and the Normal mode are confirmed beforehand, so the changed values
    // below can be put down to the action and not to the starting state.
    ASSERT_TRUE(core->tutorialManager->IsFirstRunPhase());
    ASSERT_EQ(progress->GetUserMode(), GameDefine::UserMode::Normal);
    Run("SkipTutorial_ToChapter1");
    EXPECT_EQ(progress->GetUserMaxStage(MissionType::Normal, 0), 2);
    EXPECT_FALSE(core->tutorialManager->IsFirstRunPhase());
    EXPECT_EQ(progress->GetUserMode(), GameDefine::UserMode::PvP);
}

TEST_F(DeveloperOptionsTest, SpecialGunsTwiceAreOwnedOnceEach) {
    // Counted from the weapons already owned, so the test does not depend on the starting set. Two
    // runs must add 3 and not 6, and the per-key count catches a duplicate that the total could
    // hide.
    const size_t before = progress->GetBuyWeaponList().size();
    Run("GetSpecialGuns");
    Run("GetSpecialGuns");
    const std::vector<std::string> owned = progress->GetBuyWeaponList();
    EXPECT_EQ(owned.size(), before + 3);
    for (const char* key : {"Key_Special_T0-0", "Key_Special_T0-1", "Key_Special_T0-2"})
        EXPECT_EQ(std::count(owned.begin(), owned.end(), key), 1) << key;
}

TEST_F(DeveloperOptionsTest, RecoveryRefillsBothEnergyPools) {
    // Spends from both pools first. The two assertions below make sure each pool really is under
    // its maximum; with full pools the refill checks would pass even if the action did nothing.
    energy->minusEnergy(3);
    energy->MinusBattleEnergy(2);
    ASSERT_LT(progress->GetUserEnergy(), energy->maxEnerge);
    ASSERT_LT(progress->GetUserBattleEnergy(), energy->maxBattleEnerge);
    Run("RecoveryBattleEnergy");
    EXPECT_EQ(progress->GetUserEnergy(), energy->maxEnerge);
    EXPECT_EQ(progress->GetUserBattleEnergy(), energy->maxBattleEnerge);
}

TEST_F(DeveloperOptionsTest, TheTeamChatSwitchTurnsTheCopyOnAndOff) {
    testsupport::WebhookServer hook;
    // The setting points the team chat copy at the local receiver, and it is erased at the end so
    // that it does not outlive the server whose address it holds.
    engine::Settings::Set(AppEventManager_Jandi::kWebhookSetting, hook.Url());
    // Logs one event and reports whether the hook received anything. It stops at the first
    // message, or after 60 frames: 2 s of engine time and at least 300 ms of real time, as the
    // short sleeps let the receiving side run. Clearing the records keeps a message from the ON
    // call out of the OFF call's answer.
    auto posted = [&] {
        core->appEventManager->LogEvent_GAME_START();
        for (int i = 0; i < 60 && hook.receiver->Messages().empty(); ++i) {
            engine::Engine::Step(1.0f / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const bool any = !hook.receiver->Messages().empty();
        hook.receiver->ClearRecords();
        return any;
    };
    Run("SendJandiAppEvent_ON");
    EXPECT_TRUE(core->staticSet->IsSendJandiAppEvent);
    EXPECT_TRUE(posted());
    Run("SendJandiAppEvent_OFF");
    EXPECT_FALSE(core->staticSet->IsSendJandiAppEvent);
    EXPECT_FALSE(posted());
    engine::Settings::Erase(AppEventManager_Jandi::kWebhookSetting);
}

TEST_F(DeveloperOptionsTest, PropertiesStoreWhatTheyCanHoldAndRefuseTheRest) {
    // A reference to the current options object, so the reads after the refused calls show whether
    // any of them changed it.
    DeveloperOptions& options = DeveloperOptions::Current();
    std::string error;
    ASSERT_TRUE(SetDeveloperProperty("PrisonEscapeMode_TickDelayTime", 1.5, error)) << error;
    ASSERT_TRUE(SetDeveloperProperty("PrisonEscapeMode_TickTargetCount", 4, error)) << error;
    EXPECT_FLOAT_EQ(options.PrisonEscapeMode_TickDelayTime, 1.5f);
    EXPECT_EQ(options.PrisonEscapeMode_TickTargetCount, 4);
    auto set = engine::EventLog::Find("dev_property");
    ASSERT_EQ(set.size(), 2u);
    // 1.5 is exact in binary, so it compares equal after passing through a float. nlohmann
    // compares numbers by value, so 4 matches whether the event holds an integer or a double.
    EXPECT_EQ(set[0].fields, (nlohmann::json{{"name", "PrisonEscapeMode_TickDelayTime"}, {"value", 1.5}}));
    EXPECT_EQ(set[1].fields, (nlohmann::json{{"name", "PrisonEscapeMode_TickTargetCount"}, {"value", 4}}));

    struct Bad {
        const char* name;
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Each pair breaks one rule: 2.5 is not whole, 3e9 is above 2,147,483,647, the largest 32-bit
    // int, 1e300 is above a float's limit of about 3.4e38, infinity and NaN are not finite, and
    // the last name does not exist.
    for (const Bad& b :
         {Bad{"PrisonEscapeMode_TickTargetCount", 2.5}, Bad{"PrisonEscapeMode_TickTargetCount", 3e9},
          Bad{"PrisonEscapeMode_TickTargetCount", std::nan("")}, Bad{"PrisonEscapeMode_TickDelayTime", inf},
          Bad{"PrisonEscapeMode_TickDelayTime", 1e300}, Bad{"PrisonEscapeMode_TickDelayTime", std::nan("")},
          Bad{"NoSuchProperty", 1}}) {
        SCOPED_TRACE(std::string(b.name) + " " + std::to_string(b.value));
        // Emptied before each call, so the property name looked for below must come from this
        // refusal and not from the previous one.
        error.clear();
        EXPECT_FALSE(SetDeveloperProperty(b.name, b.value, error));
        EXPECT_NE(error.find(b.name), std::string::npos) << error;
    }
    // A refusal neither stores nor logs: the earlier 1.5 and 4 are still there, and the event
    // count is still the two from the accepted calls.
    EXPECT_FLOAT_EQ(options.PrisonEscapeMode_TickDelayTime, 1.5f);
    EXPECT_EQ(options.PrisonEscapeMode_TickTargetCount, 4);
    EXPECT_EQ(engine::EventLog::Find("dev_property").size(), 2u);

    EXPECT_FALSE(RunDeveloperAction("NoSuchAction", error));
    EXPECT_EQ(error, "no developer action 'NoSuchAction'");
    EXPECT_TRUE(engine::EventLog::Find("dev_action").empty());
}

TEST_F(DeveloperOptionsTest, TheClockReportLogsFiveLinesInWholeMilliseconds) {
    const engine::DateTime client = engine::DateTime::FromYMDHMS(2026, 12, 26, 10, 0, 0);
    // The server a little over 90.5 s ahead: the sub-millisecond rest is cut, the negative delta toward zero.
    const engine::DateTime server = engine::DateTime::FromTicks(client.Ticks() + 905'000'005);
    core->staticSet->ClientDateTime = client;
    core->staticSet->ServerDateTime = server;
    // Two seconds past the client time, so a report that used ClientDateTime in place of the
    // current clock would print different numbers.
    engine::Clock::SetUtcNow(
        engine::DateTime::FromTicks(client.Ticks() + 2 * engine::DateTime::TicksPerSecond));
    const bool wasLogging = StaticSet::IsLog;
    const engine::Log::Level level = engine::Log::GetLevel();
    // Both the flag and the level are opened for the first run, then put back right after the
    // capture and before any check, so the second run below uses the values found at the start.
    StaticSet::IsLog = true;
    engine::Log::SetLevel(engine::Log::Level::Info);
    testing::internal::CaptureStderr();
    Run("TestTimeSync");
    const std::string out = testing::internal::GetCapturedStderr();
    StaticSet::IsLog = wasLogging;
    engine::Log::SetLevel(level);

    // A tick is 100 ns, so 10,000 make a millisecond. The server lead of 905,000,005 ticks is
    // 90,500.0005 ms and prints as 90,500; the delta cuts to -90,500, where rounding down would
    // give -90,501. The result is the clock plus that lead: 2,000 + 90,500 ms after the client
    // time.
    const int64_t clientMs = client.Ticks() / 10'000;
    const int64_t serverMs = clientMs + 90'500;
    // Each line is searched together with its line break, so a number with further digits after it
    // does not match.
    for (const std::string& line :
         {"clientTIme ms: " + std::to_string(clientMs), "serverTime ms: " + std::to_string(serverMs),
          std::string("deltaTime ms: -90500"), "UtcNow ms: " + std::to_string(clientMs + 2'000),
          "Result ms: " + std::to_string(serverMs + 2'000)})
        EXPECT_NE(out.find(line + "\n"), std::string::npos) << line << "\n" << out;

    // A normal build writes no debug log.
    testing::internal::CaptureStderr();
    Run("TestTimeSync");
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("ms: "), std::string::npos);
}

TEST_F(DeveloperOptionsTest, ServerPokesSendTheirRequestsAndWaitForNoReply) {
    // The three actions run back to back without a frame between them, so one request must not
    // replace or hold back another. The wait below watches for sending, not for replies.
    for (const char* action : {"RankingUp", "GetPost", "SendProtocol_ServerTime"}) Run(action);
    ASSERT_TRUE(StepUntil([] { return engine::EventLog::Find("request_sent").size() >= 3; }));
    std::vector<std::string> sent;
    for (const auto& e : engine::EventLog::Find("request_sent")) sent.push_back(e.fields["protocol"]);
    for (const char* protocol : {"Protocol_GameRank", "Protocol_Post", "Protocol_ServerTime"})
        EXPECT_EQ(std::count(sent.begin(), sent.end(), protocol), 1) << protocol;
}

TEST_F(DeveloperOptionsTest, PlatformPokesReachTheirServices) {
    // Pairs an action with the recorder to ask afterwards. The recorders are plain functions
    // returning a list of strings, so a function pointer is enough to choose one per row.
    struct Row {
        const char* action;
        std::vector<std::string> (*calls)();
        const char* call;  // what the service records
    };
    StepUntil([] { return false; }, 0.2);  // let the start-up's own video requests settle
    for (const Row& r :
         {Row{"RequestRewardBasedVideo", engine::Ads::Calls, "requested rewarded "},
          Row{"UnlockAchievement", engine::GameServices::Calls, "progress achievement_first_head_shot 100"},
          Row{"AddScoreToLeaderboard", engine::GameServices::Calls, "score Leaderboard_001 100"},
          Row{"ShowAchievementsUI", engine::GameServices::Calls, "show achievements"},
          Row{"ShowLeaderboardUI", engine::GameServices::Calls, "show leaderboard"},
          Row{"OpenWebBrowser", engine::Links::Opened, "https://community.example.invalid/kestrane"},
          Row{"OpenFacebook", engine::Links::Opened, "fb://page/100000000000000"}}) {
        SCOPED_TRACE(r.action);
        // All three recorders are emptied per row, so the first entry read below belongs to this
        // row's action.
        engine::Ads::Reset();
        engine::GameServices::Reset();
        engine::Links::Reset();
        // Start-up has already asked for videos, so the flag is set back to false before this row
        // asks again, as the ShowVideo test does too.
        if (std::string(r.action) == "RequestRewardBasedVideo")
            core->admobManager->IsRequestRewardBasedVideo = false;
        Run(r.action);
        StepUntil([] { return false; }, 0.1);
        const std::vector<std::string> calls = r.calls();
        ASSERT_FALSE(calls.empty());
        // rfind with position 0 matches at the start alone, so this is a prefix test. The video
        // row needs it because its recorded text goes on after "requested rewarded ".
        EXPECT_EQ(calls.front().rfind(r.call, 0), 0u) << calls.front();
    }
    // With the setting in place the same action must open the page named there, so the id is
    // looked up when the action runs. The setting is erased again afterwards.
    engine::Settings::Set(DeveloperOptions::kSocialPageIdSetting, "4242");
    engine::Links::Reset();
    Run("OpenFacebook");
    EXPECT_EQ(engine::Links::Opened(), std::vector<std::string>{"fb://page/4242"});
    engine::Settings::Erase(DeveloperOptions::kSocialPageIdSetting);
}

TEST_F(DeveloperOptionsTest, TheWeaponObtainedTestShowsItsRifle) {
    Run("Test_UI_PopUp_ArmoryMenu_BuyComplete");
    auto* screen =
        core->uiPopUpManager->Get<UI_PopUp_ArmoryMenu_BuyComplete>("UI_PopUp_ArmoryMenu_BuyComplete");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->weaponKey, "Key_SniperRifle_T0-5");
    ASSERT_TRUE(screen->weaponName);
    EXPECT_EQ(screen->weaponName->GetText(),
              core->localizationDataManager_v2->GetWeaponName("Key_SniperRifle_T0-5"));
    // The comparison above would also hold if the label and the lookup were both empty, so the
    // name must have text as well.
    EXPECT_FALSE(screen->weaponName->GetText().empty());
}

TEST_F(DeveloperOptionsTest, ThePrisonEscapeTestStartsWithTheChosenSpawnValues) {
    std::string error;
    // The values travel from the named properties through the options to SpawnModeData when the
    // action runs, so they have to be set before Run. The count is set as the whole number 4 and
    // arrives there as the float 4.0.
    ASSERT_TRUE(SetDeveloperProperty("PrisonEscapeMode_TickDelayTime", 1.5, error)) << error;
    ASSERT_TRUE(SetDeveloperProperty("PrisonEscapeMode_TickTargetCount", 4, error)) << error;
    Run("Play_PrisonEscapeMode");
    EXPECT_TRUE(SpawnModeData::test);
    EXPECT_FLOAT_EQ(SpawnModeData::TickDelayTime, 1.5f);
    EXPECT_FLOAT_EQ(SpawnModeData::TickTargetCount, 4.0f);
    EXPECT_TRUE(StepUntil([] { return engine::SceneManager::IsLoaded("Mission_00_PrisonEscape_001"); }));
}

TEST_F(DeveloperOptionsTest, EachGuideActionOpensItsGuide) {
    for (const char* guide :
         {"UI_PopUp_Tutorial_CompletedMission10_Guide", "UI_PopUp_Tutorial_PrisonBreaker_Guide",
          "UI_PopUp_Tutorial_SpecialOperations_Guide", "UI_PopUp_Tutorial_StartPack_Guide",
          "UI_PopUp_Tutorial_Wanted_Guide"}) {
        SCOPED_TRACE(guide);
        // The action name is the pop-up's own name behind a fixed prefix, so one string drives
        // both the action and the check.
        Run(std::string("ShowTutorial_") + guide);
        EXPECT_TRUE(core->uiPopUpManager->CheckIsView(guide));
        // Hidden before the next round, so each guide opens without the previous one still on
        // screen.
        core->uiPopUpManager->Hide(guide);
    }
}

TEST_F(DeveloperOptionsTest, ShowVideoPlaysALoadedVideoAndNothingWithoutOne) {
    // Waits for the video that start-up loads. The reset can then drop it, instead of a late load
    // landing in the middle of the check that nothing is shown.
    ASSERT_TRUE(StepUntil([] { return engine::Ads::IsRewardedLoaded(); }));
    engine::Ads::Reset();
    Run("ShowVideo");  // nothing loaded since the reset: the service shows nothing
    EXPECT_TRUE(engine::Ads::Calls().empty());
    core->admobManager->IsRequestRewardBasedVideo = false;
    Run("RequestRewardBasedVideo");
    ASSERT_TRUE(StepUntil([] { return engine::Ads::IsRewardedLoaded(); }));
    Run("ShowVideo");
    const auto calls = engine::Ads::Calls();
    ASSERT_FALSE(calls.empty());
    // The last call is checked because the new request was recorded before it in the same list.
    EXPECT_EQ(calls.back().rfind("opening rewarded ", 0), 0u) << calls.back();
}
