/*
 * Gives testers named shortcuts into the running game and two adjustable values for the prison
 * escape mode. ListDeveloperOptions reports what is on offer, RunDeveloperAction looks an action
 * up by name and calls it, and SetDeveloperProperty checks and stores a value. They share the one
 * DeveloperOptions instance, so a stored property is seen by a later Play_PrisonEscapeMode. The
 * actions reach the game's managers through MainCore and test for null on the way, because a
 * manager may not exist yet.
 */
#include "devtools/DeveloperOptions.h"

#include <cmath>
#include <limits>

#include "actors/SpawnModeData.h"
#include "armory/ArmoryNotices.h"
#include "core/GameSceneManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/config/Settings.h"
#include "engine/log/EventLog.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/SignIn.h"
#include "engine/time/Clock.h"
#include "lobby/UI_TopMenu.h"
#include "mission/AdmobManager.h"
#include "mission/CurrencyUtils.h"
#include "mission/EnergyManager.h"
#include "net/NetworkManager.h"
#include "net/PlatformServices.h"
#include "net/Protocols.h"

using GameDefine::MissionType;

namespace {
// The options call the game's own services; before the core is up there is nothing to call.
UserSecureDataManager* Progress() {
    // RunDeveloperAction also relies on this null result to tell that the game is not up.
    MainCore* core = MainCore::Instance();
    return core ? core->userSecureDataManager : nullptr;
}

// Chapter first, then the stages of chapters 0, 1 and 2.
void WriteProgress(UserSecureDataManager& progress, MissionType type, int chapter, const int (&stages)[3]) {
    progress.SetMaxClearChapter(type, chapter);
    // All three chapters are written whatever `chapter` is: SkipTutorial passes chapter 1 for
    // special missions and still sets a stage for chapter 2.
    for (int c = 0; c < 3; ++c) progress.SetUserMaxStage(type, c, stages[c]);
}

// Amounts are text, as CurrencyUtils::Plus takes them. With `add` they go on top of what is held;
// without it, each currency starts again from the default amount before the text is added.
void SetCurrencies(const char* coins, const char* diamonds, const char* battleCoins, bool add) {
    UserSecureDataManager* progress = Progress();
    if (!progress) return;
    // `held` is a copy, so the stored balance changes only through the setter calls below.
    auto next = [add](CurrencyAmount held, const char* text) {
        if (!add) held = CurrencyUtils::GetDefaultCurrency();
        CurrencyUtils::Plus(held, text);
        return held;
    };
    progress->SetCoin(next(progress->GetCoin(), coins));
    progress->SetDiamond(next(progress->GetDiamond(), diamonds));
    progress->SetBattleCoin(next(progress->GetBattleCoin(), battleCoins));
    // The top menu is told to refresh after all three balances are set, so it picks up the new
    // sums together.
    UI_TopMenu::RefreshAll();
}

// Does nothing when the core or its pop-up manager is missing; callers get no sign of that.
void ShowScreen(const char* name) {
    MainCore* core = MainCore::Instance();
    if (core && core->uiPopUpManager) core->uiPopUpManager->Show(name);
}

AdmobManager* Ads() {
    MainCore* core = MainCore::Instance();
    return core ? core->admobManager : nullptr;
}

void SetTeamChatCopy(bool on) {
    MainCore* core = MainCore::Instance();
    if (core && core->staticSet) core->staticSet->IsSendJandiAppEvent = on;
}
}  // namespace

DeveloperOptions& DeveloperOptions::Current() {
    // Created on first use and kept until the program ends, so property values last from one call
    // to the next.
    static DeveloperOptions current;
    return current;
}

// In this group, the part of the method name after "ShowTutorial_" is the name of the screen that
// opens.
void DeveloperOptions::ShowTutorial_UI_PopUp_Tutorial_CompletedMission10_Guide() {
    ShowScreen("UI_PopUp_Tutorial_CompletedMission10_Guide");
}
void DeveloperOptions::ShowTutorial_UI_PopUp_Tutorial_PrisonBreaker_Guide() {
    ShowScreen("UI_PopUp_Tutorial_PrisonBreaker_Guide");
}
void DeveloperOptions::ShowTutorial_UI_PopUp_Tutorial_SpecialOperations_Guide() {
    ShowScreen("UI_PopUp_Tutorial_SpecialOperations_Guide");
}
void DeveloperOptions::ShowTutorial_UI_PopUp_Tutorial_StartPack_Guide() {
    ShowScreen("UI_PopUp_Tutorial_StartPack_Guide");
}
void DeveloperOptions::ShowTutorial_UI_PopUp_Tutorial_Wanted_Guide() {
    ShowScreen("UI_PopUp_Tutorial_Wanted_Guide");
}

// Both switch one flag in the shared StaticSet, and nothing happens while that object is missing.
void DeveloperOptions::SendJandiAppEvent_ON() { SetTeamChatCopy(true); }
void DeveloperOptions::SendJandiAppEvent_OFF() { SetTeamChatCopy(false); }

void DeveloperOptions::Test_UI_PopUp_ArmoryMenu_BuyComplete() {
    MainCore* core = MainCore::Instance();
    if (!core || !core->uiPopUpManager) return;
    auto* screen =
        core->uiPopUpManager->ShowAndGet<UI_PopUp_ArmoryMenu_BuyComplete>("UI_PopUp_ArmoryMenu_BuyComplete");
    // The screen needs a weapon to show, so a fixed weapon key stands in for a real purchase;
    // nothing is bought here.
    if (screen) screen->SetviewGun("Key_SniperRifle_T0-5");
}

void DeveloperOptions::RequestRewardBasedVideo() {
    if (AdmobManager* ads = Ads()) ads->RequestRewardBasedVideo();
}
void DeveloperOptions::ShowVideo() {
    if (AdmobManager* ads = Ads()) ads->ShowRewardBasedVideo();
}

void DeveloperOptions::UnlockAchievement() {
    // Unlocks the achievement that AchievementIds gives for the head shot kill type with argument
    // 1.
    GoogleAchievement::UnlockAchievement(AchievementIds::Kill(GameDefine::KillType::HeadShot, 1));
}
void DeveloperOptions::AddScoreToLeaderboard() {
    // Sends a fixed score of 100 and ignores the outcome.
    engine::GameServices::ReportScore(AchievementIds::Leaderboard(), 100, [](bool, const std::string&) {});
}
void DeveloperOptions::ShowAchievementsUI() { engine::GameServices::ShowAchievementsUI(); }
void DeveloperOptions::ShowLeaderboardUI() { engine::GameServices::ShowLeaderboardUI(); }

void DeveloperOptions::Play_PrisonEscapeMode() {
    // The two properties are handed over before the scene is loaded, so they are already set when
    // it starts. Values changed later need another run of this action. The count is a whole
    // number, converted because the setter is given a float.
    SpawnModeData::testSetter(true, PrisonEscapeMode_TickDelayTime,
                              static_cast<float>(PrisonEscapeMode_TickTargetCount));
    MainCore* core = MainCore::Instance();
    if (core && core->gameSceneManager) core->gameSceneManager->LoadScene("Mission_00_PrisonEscape_001");
}

// Differs from SkipTutorial only in the special missions: chapter 2 with stages 2, 2, 2 here,
// against chapter 1 with stages 2, 2, 1 there.
void DeveloperOptions::SetStageAllOpen() {
    if (UserSecureDataManager* p = Progress()) {
        WriteProgress(*p, MissionType::Normal, 2, {9, 9, 9});
        WriteProgress(*p, MissionType::Special, 2, {2, 2, 2});
    }
}

void DeveloperOptions::SkipTutorial() {
    if (UserSecureDataManager* p = Progress()) {
        WriteProgress(*p, MissionType::Normal, 2, {9, 9, 9});
        WriteProgress(*p, MissionType::Special, 1, {2, 2, 1});
    }
}

void DeveloperOptions::SkipTutorial_ToChapter1() {
    // Touches only the first normal chapter's stage; the highest cleared chapter and the special
    // missions stay as they are.
    if (UserSecureDataManager* p = Progress()) p->SetUserMaxStage(MissionType::Normal, 0, 2);
}

void DeveloperOptions::ShowMeTheMoney() { SetCurrencies("500000", "10000", "10000", true); }
// Adding "0" to the default amount leaves exactly the default, so this discards whatever was held.
void DeveloperOptions::ResetMoney() { SetCurrencies("0", "0", "0", false); }

void DeveloperOptions::RecoveryBattleEnergy() {
    MainCore* core = MainCore::Instance();
    if (!core || !core->energyManager) return;
    // Battle energy and ordinary energy are refilled by separate calls, so both are needed.
    core->energyManager->RefillBattleEnergy();
    core->energyManager->refillEnergy();
}

void DeveloperOptions::GetSpecialGuns() {
    UserSecureDataManager* p = Progress();
    if (!p) return;
    // Goes through the weapon list directly, so no currency is spent.
    for (const char* key : {"Key_Special_T0-0", "Key_Special_T0-1", "Key_Special_T0-2"})
        p->AddBuyWeaponList(key);
}

void DeveloperOptions::RankingUp() {
    MainCore* core = MainCore::Instance();
    if (core && core->networkManager) core->networkManager->TestCall_Register_GameScore();
}

void DeveloperOptions::GetPost() {
    // The reply is ignored: the action only sends the request.
    Protocol_Post::Request([](DefineType::ResponseCode, const std::string&) {}, PostType::InsertList);
}

void DeveloperOptions::SendProtocol_ServerTime() {
    Protocol_ServerTime::Request([](DefineType::ResponseCode, const std::string&) {});
}

// Logs the stored client and server times, the difference between them, the present UTC time and
// the computed server time, so the clock correction can be checked by hand.
void DeveloperOptions::TestTimeSync() {
    MainCore* core = MainCore::Instance();
    if (!core || !core->staticSet) return;
    const StaticSet& set = *core->staticSet;
    // Whole-number division: a fraction of a millisecond is dropped.
    auto ms = [](int64_t ticks) { return std::to_string(ticks / engine::DateTime::TicksPerMillisecond); };
    GameUtils::Log("clientTIme ms: " + ms(set.ClientDateTime.Ticks()));
    GameUtils::Log("serverTime ms: " + ms(set.ServerDateTime.Ticks()));
    GameUtils::Log("deltaTime ms: " + ms(set.ClientDateTime.TicksSince(set.ServerDateTime)));
    GameUtils::Log("UtcNow ms: " + ms(engine::Clock::UtcNow().Ticks()));
    GameUtils::Log("Result ms: " + std::to_string(GameUtils::GetServerTimeMs()));
}

void DeveloperOptions::OpenWebBrowser() {
    // The setting wins when present; the address here is only the fallback.
    engine::Links::Open(
        engine::Settings::Get(kCommunityLinkSetting, "https://community.example.invalid/kestrane"));
}
void DeveloperOptions::OpenFacebook() {
    engine::Links::Open("fb://page/" + engine::Settings::Get(kSocialPageIdSetting, "100000000000000"));
}

const std::vector<DeveloperOptions::Action>& DeveloperOptions::Actions() {
    using D = DeveloperOptions;
    // Maps each name to its method. A new action can be run by name only once it is entered here,
    // and the order is the one ListDeveloperOptions reports. The list is built once, so the
    // returned reference stays valid.
    static const std::vector<Action> actions = {
        {"ShowTutorial_UI_PopUp_Tutorial_CompletedMission10_Guide",
         &D::ShowTutorial_UI_PopUp_Tutorial_CompletedMission10_Guide},
        {"ShowTutorial_UI_PopUp_Tutorial_PrisonBreaker_Guide",
         &D::ShowTutorial_UI_PopUp_Tutorial_PrisonBreaker_Guide},
        {"ShowTutorial_UI_PopUp_Tutorial_SpecialOperations_Guide",
         &D::ShowTutorial_UI_PopUp_Tutorial_SpecialOperations_Guide},
        {"ShowTutorial_UI_PopUp_Tutorial_StartPack_Guide",
         &D::ShowTutorial_UI_PopUp_Tutorial_StartPack_Guide},
        {"ShowTutorial_UI_PopUp_Tutorial_Wanted_Guide", &D::ShowTutorial_UI_PopUp_Tutorial_Wanted_Guide},
        {"SendJandiAppEvent_ON", &D::SendJandiAppEvent_ON},
        {"SendJandiAppEvent_OFF", &D::SendJandiAppEvent_OFF},
        {"Test_UI_PopUp_ArmoryMenu_BuyComplete", &D::Test_UI_PopUp_ArmoryMenu_BuyComplete},
        {"RequestRewardBasedVideo", &D::RequestRewardBasedVideo},
        {"ShowVideo", &D::ShowVideo},
        {"UnlockAchievement", &D::UnlockAchievement},
        {"AddScoreToLeaderboard", &D::AddScoreToLeaderboard},
        {"ShowAchievementsUI", &D::ShowAchievementsUI},
        {"SetStageAllOpen", &D::SetStageAllOpen},
        {"ShowLeaderboardUI", &D::ShowLeaderboardUI},
        {"Play_PrisonEscapeMode", &D::Play_PrisonEscapeMode},
        {"SkipTutorial", &D::SkipTutorial},
        {"SkipTutorial_ToChapter1", &D::SkipTutorial_ToChapter1},
        {"ShowMeTheMoney", &D::ShowMeTheMoney},
        {"ResetMoney", &D::ResetMoney},
        {"RecoveryBattleEnergy", &D::RecoveryBattleEnergy},
        {"GetSpecialGuns", &D::GetSpecialGuns},
        {"RankingUp", &D::RankingUp},
        {"GetPost", &D::GetPost},
        {"TestTimeSync", &D::TestTimeSync},
        {"SendProtocol_ServerTime", &D::SendProtocol_ServerTime},
        {"OpenWebBrowser", &D::OpenWebBrowser},
        {"OpenFacebook", &D::OpenFacebook},
    };
    return actions;
}

const std::vector<std::string>& DeveloperOptions::PropertyNames() {
    // The same names are spelled out in ListDeveloperOptions and SetDeveloperProperty, so a new or
    // renamed property must be changed in all three places.
    static const std::vector<std::string> names = {"PrisonEscapeMode_TickDelayTime",
                                                   "PrisonEscapeMode_TickTargetCount"};
    return names;
}

void ListDeveloperOptions() {
    const DeveloperOptions& options = DeveloperOptions::Current();
    nlohmann::json actions = nlohmann::json::array();
    for (const DeveloperOptions::Action& a : DeveloperOptions::Actions()) actions.push_back(a.name);
    const nlohmann::json properties = {
        {{"name", "PrisonEscapeMode_TickDelayTime"}, {"value", options.PrisonEscapeMode_TickDelayTime}},
        {{"name", "PrisonEscapeMode_TickTargetCount"}, {"value", options.PrisonEscapeMode_TickTargetCount}}};
    // Sends the lists as data along with a readable summary, which for the present tables reads
    // "debug options: 28 actions, 2 properties".
    engine::EventLog::Emit("dev_panel", {{"actions", actions}, {"properties", properties}},
                           "debug options: " + std::to_string(actions.size()) + " actions, " +
                               std::to_string(properties.size()) + " properties");
}

bool RunDeveloperAction(const std::string& name, std::string& error) {
    for (const DeveloperOptions::Action& a : DeveloperOptions::Actions()) {
        // Names must match exactly, including upper and lower case.
        if (name != a.name) continue;
        // Tested after the name is found, so a misspelled name is reported as unknown even before
        // the game is up.
        if (!Progress()) {
            error = "developer action " + name + ": the game is not up yet";
            return false;
        }
        (DeveloperOptions::Current().*a.run)();
        // Logged once the action has returned. True means that it was called; an action whose
        // manager is missing returns quietly and still counts as run.
        engine::EventLog::Emit("dev_action", {{"name", name}}, "developer option " + name);
        return true;
    }
    error = "no developer action '" + name + "'";
    return false;
}

bool SetDeveloperProperty(const std::string& name, double value, std::string& error) {
    DeveloperOptions& options = DeveloperOptions::Current();
    // Takes the value as stored after conversion, so the event reports what is in effect rather
    // than what was typed.
    nlohmann::json stored;
    if (name == "PrisonEscapeMode_TickDelayTime") {
        // The range test comes before the cast, because converting a double beyond the float range
        // is undefined; 1e39 is refused here, as are NaN and infinity.
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
            error = name + " needs a finite number";
            return false;
        }
        options.PrisonEscapeMode_TickDelayTime = static_cast<float>(value);
        stored = options.PrisonEscapeMode_TickDelayTime;
    } else if (name == "PrisonEscapeMode_TickTargetCount") {
        // NaN differs from itself and so fails the first test; infinity passes that one but fails
        // a range test. 2.5 is refused as a fraction and 2147483648 as one above the largest
        // 32-bit value.
        if (value != std::trunc(value) || value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max()) {
            error = name + " needs a whole number in the 32-bit range";
            return false;
        }
        options.PrisonEscapeMode_TickTargetCount = static_cast<int32_t>(value);
        stored = options.PrisonEscapeMode_TickTargetCount;
    } else {
        error = "no developer property '" + name + "'";
        return false;
    }
    // Reached only with an accepted value; the failing branches return earlier, leaving the
    // property unchanged and the reason in `error`.
    engine::EventLog::Emit("dev_property", {{"name", name}, {"value", stored}},
                           "developer option " + name + " = " + stored.dump());
    return true;
}
