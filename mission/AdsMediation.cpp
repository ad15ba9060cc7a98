/*
 * Decides when an ad offer is due, remembers which reward a video is for, and pays it when the
 * video completes. Init loads the limits and tables, and the check functions count opportunities
 * against drawn thresholds. A show function starts the video through AdmobManager, which calls
 * OnCompleteRewardedVideo back. That call counts the daily ad, grants by bonusADsType and clears
 * it, so the kind must be set before the video ends. Apart from this, a timer that runs while the
 * component is enabled keeps ads requested through flags shared with AdmobManager.
 */
#include "mission/AdsMediation.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/MainMenu.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/core/Application.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Timers.h"
#include "lobby/UI_Diamond_Button.h"
#include "lobby/UI_TopMenu.h"
#include "mission/AdmobManager.h"
#include "mission/CurrencyUtils.h"
#include "mission/EnergyManager.h"
#include "mission/MissionLoadManager.h"
#include "mission/Mission_X.h"
#include "net/AppEventManager.h"
#include "screens/MissionScreens.h"

ENGINE_REGISTER_COMPONENT(AdsMediation)

namespace {
// Frames between a completed video and the screen updates that follow it.
constexpr int kRewardDelayFrames = 5;
constexpr double kRequestCheckSeconds = 10;

BalanceDataManager_v2* Balance() {
    MainCore* core = MainCore::Instance();
    return core ? core->balanceDataManager_v2 : nullptr;
}

// A JSON array of rows, each an array of texts (numbers are kept as their JSON text).
std::vector<std::vector<std::string>> Rows(const std::string& key) {
    BalanceDataManager_v2* balance = Balance();
    auto text = balance ? balance->GetData(key) : std::nullopt;
    std::vector<std::vector<std::string>> rows;
    if (!text) return rows;
    // Parsing runs with exceptions off. Malformed text gives a discarded value, which is not an
    // array, so it ends as an empty table just like a missing key.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_array()) return rows;
    for (const auto& row : doc) {
        std::vector<std::string> r;
        if (row.is_array())
            for (const auto& v : row) r.push_back(v.is_string() ? v.get<std::string>() : v.dump());
        // An element that is not an array still adds an empty row, because the row position is the
        // chapter number. [[1,"3"],5,[2,4]] keeps [2,4] at chapter 2, and chapter 1 has no
        // entries.
        rows.push_back(std::move(r));
    }
    return rows;
}

// Reads one cell as a whole number, or gives none for a chapter or index outside the table. A
// negative chapter is rejected before the cast to size_t would turn it into a huge index.
std::optional<int> Entry(const std::vector<std::vector<std::string>>& table, int chapter, size_t index) {
    if (chapter < 0 || static_cast<size_t>(chapter) >= table.size()) return std::nullopt;
    const auto& row = table[static_cast<size_t>(chapter)];
    if (index >= row.size()) return std::nullopt;
    int v = 0;
    const std::string& t = row[index];
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be an int. "12" passes, while "12.5", "12 " and an empty text give none,
    // as does a number too large for int.
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<int> DrawFrom(engine::Random& random, const std::vector<std::vector<std::string>>& table, int chapter) {
    const auto lo = Entry(table, chapter, 0), hi = Entry(table, chapter, 1);
    if (!lo || !hi) return std::nullopt;
    // Range runs only when max lies above min. [2, 5] gives 2, 3 or 4; [3, 3] and [5, 2] give
    // their first entry without using the generator.
    return *hi <= *lo ? *lo : random.Range(*lo, *hi);
}

UserSecureDataManager* Progress() {
    MainCore* core = MainCore::Instance();
    return core ? core->userSecureDataManager : nullptr;
}

// Does nothing when the core or its popup manager is absent, so the reward functions go on to
// grant even if no screen can appear.
void ShowScreen(const std::string& name) {
    MainCore* core = MainCore::Instance();
    if (core && core->uiPopUpManager) core->uiPopUpManager->Show(name);
}

// Takes the amount as text, which CurrencyUtils converts before merging. The merged sum is local
// until SetCoin hands it back, so that last call must stay. Without progress data nothing is
// added.
void AddCoins(const std::string& amount) {
    UserSecureDataManager* progress = Progress();
    if (!progress) return;
    CurrencyAmount coins = progress->GetCoin();
    CurrencyUtils::Merge(coins, CurrencyUtils::GetNumberStringToCurrency(amount));
    progress->SetCoin(coins);
}
}  // namespace

void AdsMediation::Init() {
    GameUtils::Log("AdsMediation / Init ()");
    if (BalanceDataManager_v2* balance = Balance()) {
        AD_DailyLimit = balance->GetData("Daily_AD_Video_CountLimit", 5);
        // The current value is passed as the default, so a missing key leaves the button's
        // threshold unchanged. The daily limit instead falls back to a fixed 5.
        AD_DiamondButton = balance->GetData("AD_Video_UI_DiamondButton", AD_DiamondButton);
    }
    // These tables are read once and kept, so changed balance data needs another Init.
    // DrawThreshold differs in that it reads its table on each call.
    bonusGoldData = Rows("AD_Video_BonusGold");
    bonusDiamondData = Rows("AD_Video_BonusDiamond");
    goldDoubleData = Rows("AD_Video_Mode0_1_GoldDouble");
    bonusADsType = GameDefine::BonusADsType::None;
}

int AdsMediation::LobbyChapter() {
    MainMenu* lobby = MainMenu::Instance();
    MissionLoadManager* selection = lobby ? lobby->missionLoadManager.Get() : nullptr;
    return selection ? selection->currentChapter : 0;
}

std::optional<int> AdsMediation::Draw(const std::vector<std::vector<std::string>>& table, int chapter) {
    return DrawFrom(random, table, chapter);
}

// Static, so AdmobManager can call it without holding this component. It borrows the generator of
// the core's adsMediation and gives none when that is absent.
std::optional<int> AdsMediation::DrawThreshold(const std::string& key, int chapter) {
    MainCore* core = MainCore::Instance();
    if (!core || !core->adsMediation) return std::nullopt;
    return DrawFrom(core->adsMediation->random, Rows(key), chapter);
}

// Any kind other than Diamond reads the coin table. The row is that of the lobby chapter at the
// time of the call, not of the chapter for which the threshold was drawn.
int AdsMediation::GiftAmount(GameDefine::BonusADsType kind) const {
    const auto& table = kind == GameDefine::BonusADsType::Diamond ? bonusDiamondData : bonusGoldData;
    return Entry(table, LobbyChapter(), 2).value_or(0);
}

// Needs a loaded video and a daily count below the limit. With a limit of 5, a count of 4 still
// allows one more and a count of 5 refuses. Missing progress data counts as unavailable.
bool AdsMediation::IsAvailable_Video() {
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = Progress();
    return core && core->admobManager && core->admobManager->IsAvailable_Video() && progress &&
           progress->GetDailyAds(GameUtils::GetGameTime()) < AD_DailyLimit;
}

// Run on the way back from a game. The free-diamond counter advances only while its button is not
// already on, since the flag is tested before FreeDiamondButton is called. The gift offer is
// decided separately, so both can come up on the same return.
void AdsMediation::CallBack_GamePlayToMainMenu() {
    GameUtils::Log("AdsMediation CallBack");
    if (!bool_DiamondButton) bool_DiamondButton = FreeDiamondButton();
    bonusADsType = BonusADVideo();
    if (bonusADsType == GameDefine::BonusADsType::Diamond)
        ShowScreen("UI_PopUp_GiftBonusDiamond_Video");
    else if (bonusADsType == GameDefine::BonusADsType::Coin)
        ShowScreen("UI_PopUp_GiftBonusCoin_Video");
}

// Opportunities count only while a video is available. With AD_DiamondButton at 10, the tenth such
// call returns true and the count starts again.
bool AdsMediation::FreeDiamondButton() {
    if (!IsAvailable_Video()) return false;
    ++showFreeDiamondCount;
    GameUtils::Log("showFreeDiamondCount = " + std::to_string(showFreeDiamondCount));
    if (showFreeDiamondCount < AD_DiamondButton) return false;
    showFreeDiamondCount = 0;
    GameUtils::Log("Show_FreeDiamond");
    return true;
}

GameDefine::BonusADsType AdsMediation::BonusADVideo() {
    using Kind = GameDefine::BonusADsType;
    // Without a video the counters stand still and the pending kind is cleared, so no gift screen
    // is opened.
    if (!IsAvailable_Video()) {
        bonusADsType = Kind::None;
        return Kind::None;
    }
    ++showBonusGoldCount;
    ++showBonusDiamondCount;
    const int chapter = LobbyChapter();
    // A chapter without a row has no threshold, so its offer is never due.
    const auto goldDraw = Draw(bonusGoldData, chapter), diamondDraw = Draw(bonusDiamondData, chapter);
    // A threshold is taken only when none is pending and then holds over later calls, also when
    // the lobby chapter changes. The 0 that marks "not drawn" means that a drawn 0 is simply drawn
    // again next time.
    if (showBonusGoldSelectCount == 0 && goldDraw) showBonusGoldSelectCount = *goldDraw;
    if (showBonusDiamondSelectCount == 0 && diamondDraw) showBonusDiamondSelectCount = *diamondDraw;
    GameUtils::Log("showBonusGoldCount = " + std::to_string(showBonusGoldCount));
    GameUtils::Log("showBonusGoldSelectCount = " + std::to_string(showBonusGoldSelectCount));
    GameUtils::Log("showBonusDiamondCount = " + std::to_string(showBonusDiamondCount));
    GameUtils::Log("showBonusDiamondSelectCount = " + std::to_string(showBonusDiamondSelectCount));
    // The draw is tested as well as the count, so an offer waits while the player is in a chapter
    // without a row, even with an older threshold already reached.
    const bool coinDue = goldDraw && showBonusGoldCount >= showBonusGoldSelectCount;
    const bool diamondDue = diamondDraw && showBonusDiamondCount >= showBonusDiamondSelectCount;
    Kind decision = Kind::None;
    if (coinDue) {
        // When both offers are due, one random number picks between them at even odds. The short
        // circuit means the number is used up only in that case.
        decision = diamondDue && random.NextDouble() >= 0.5 ? Kind::Diamond : Kind::Coin;
        showBonusGoldCount = 0;
        showBonusGoldSelectCount = 0;
    } else if (diamondDue) {
        decision = Kind::Diamond;
        showBonusDiamondCount = 0;
        showBonusDiamondSelectCount = 0;
    }
    bonusADsType = decision;
    return decision;
}

// Same counting as the gift offers, but the row comes from the running mission's chapter, not the
// lobby's, and chapter 0 stands in when there is no mission. A true result resets the count, so
// call it once per opportunity.
bool AdsMediation::DoubleGoldCheck() {
    if (!IsAvailable_Video()) return false;
    ++showDoubleGoldCount;
    const Mission_X* mission = Mission_X::Instance();
    const auto drawn = Draw(goldDoubleData, mission ? mission->chapter : 0);
    if (showDoubleGoldSelectCount == 0 && drawn) showDoubleGoldSelectCount = *drawn;
    GameUtils::Log("showDoubleGoldCount = " + std::to_string(showDoubleGoldCount));
    GameUtils::Log("showDoubleGoldSelectCount = " + std::to_string(showDoubleGoldSelectCount));
    if (!drawn || showDoubleGoldCount < showDoubleGoldSelectCount) return false;
    showDoubleGoldCount = 0;
    showDoubleGoldSelectCount = 0;
    GameUtils::Log("showDoubleGold");
    return true;
}

void AdsMediation::ShowVideo() {
    MainCore* core = MainCore::Instance();
    if (core && core->admobManager) core->admobManager->ShowRewardBasedVideo();
}

// The amount and the kind are stored before the video starts, because the completion event carries
// neither. The coins are read from doubleGold later, in DoubleGoldRewardShown.
void AdsMediation::DoubleGoldADs(const std::string& gold) {
    doubleGold = gold;
    bonusADsType = GameDefine::BonusADsType::DoubleCoin;
    ShowVideo();
    GameUtils::Log("Show_BonusGold");
}

// Leaves bonusADsType as BonusADVideo set it. Coin must therefore still be pending when the video
// completes for coins to be paid.
void AdsMediation::BonusGiftGold() {
    ShowVideo();
    GameUtils::Log("Show_BonusGold");
}

void AdsMediation::BonusGiftDiamond() {
    bonusADsType = GameDefine::BonusADsType::Diamond;
    ShowVideo();
    GameUtils::Log("Show_BonusDiamond");
}

void AdsMediation::FreeEnergyButton() {
    // Availability is tested before the kind is set, so a refused press does not disturb a reward
    // kind that is already pending.
    if (!IsAvailable_Video()) return;
    bonusADsType = GameDefine::BonusADsType::Energy;
    ShowVideo();
}

void AdsMediation::FreeBattleEnergyButton() {
    if (!IsAvailable_Video()) return;
    bonusADsType = GameDefine::BonusADsType::BattleEnergy;
    ShowVideo();
}

// Runs a member function after the reward delay. The Ref is tested at that time, so a component
// destroyed in between drops the step instead of being called through a dangling pointer.
void AdsMediation::AfterFrames(void (AdsMediation::*step)()) {
    engine::Timers::AfterFrames(kRewardDelayFrames, [self = engine::Ref<AdsMediation>(this), step] {
        if (self) (self.Get()->*step)();
    });
}

void AdsMediation::RefreshTopBars() { UI_TopMenu::RefreshAll(); }

// The diamonds are already stored by GetDiamond when this runs. Only the display follows here: the
// top bars are refreshed and each free-diamond button found is switched off.
void AdsMediation::DiamondRewardShown() {
    bool_DiamondButton = false;
    RefreshTopBars();
    for (UI_Diamond_Button* button : engine::GameObject::FindObjectsOfType<UI_Diamond_Button>())
        button->GetGameObject()->SetActive(false);
}

void AdsMediation::DoubleGoldRewardShown() {
    // The coins are added in this delayed step, not at completion, so doubleGold must keep its
    // value until then. They are paid before the mission is looked up and so do not depend on its
    // result menus.
    GetDoubleGold();
    Mission_X* mission = Mission_X::Instance();
    if (!mission) return;
    if (UI_MissionResultSuccessMenu_2* offer = mission->ui_MissionResultSuccessMenu_2.Get()) offer->Hide();
    if (UI_MissionResultSuccessMenu_1* plain = mission->ui_MissionResultSuccessMenu_1.Get()) plain->ShowAfterAds();
}

// Called by AdmobManager when the facility reports a reward. Logging and the daily count come
// first and apply to every completed video, even when no kind is pending and nothing is granted.
void AdsMediation::OnCompleteRewardedVideo() {
    using Kind = GameDefine::BonusADsType;
    GameUtils::Log("OnCompleteRewardedVideo : " + GameDefine::ToString(bonusADsType));
    MainCore* core = MainCore::Instance();
    if (core && core->appEventManager) core->appEventManager->LogEvent_REWARD_AD_WATCHING_COMPLETED();
    if (UserSecureDataManager* progress = Progress()) progress->PlusDailyAds(GameUtils::GetGameTime());
    switch (bonusADsType) {
        case Kind::Coin:
            GetGold();
            AfterFrames(&AdsMediation::RefreshTopBars);
            break;
        // The one kind whose grant is delayed together with its screens; the others pay at once
        // and delay only the refresh.
        case Kind::DoubleCoin: AfterFrames(&AdsMediation::DoubleGoldRewardShown); break;
        case Kind::Diamond:
            GetDiamond();
            AfterFrames(&AdsMediation::DiamondRewardShown);
            break;
        case Kind::Energy:
            GetEnergy();
            AfterFrames(&AdsMediation::RefreshTopBars);
            break;
        case Kind::BattleEnergy:
            GetBattleEnergy();
            AfterFrames(&AdsMediation::RefreshTopBars);
            break;
        case Kind::None: break;
    }
    // A completed video drops the wanted interstitial.
    bool_DiamondButton = false;
    // Clearing the kind keeps a later completion from paying the same reward again. The delayed
    // steps already scheduled do not read it.
    bonusADsType = Kind::None;
    Ads_Interstitial = false;
}

void AdsMediation::GetGold() {
    ShowScreen("UI_PopUp_GetGiftCoin");
    // Without a usable row the amount is 0, so the screen still appears but the balance stays the
    // same.
    AddCoins(std::to_string(GiftAmount(GameDefine::BonusADsType::Coin)));
}

void AdsMediation::GetDiamond() {
    ShowScreen("UI_PopUp_GetGiftDiamond");
    UserSecureDataManager* progress = Progress();
    if (!progress) return;
    CurrencyAmount diamonds = progress->GetDiamond();
    CurrencyUtils::Merge(diamonds,
                         CurrencyUtils::GetNumberStringToCurrency(std::to_string(GiftAmount(GameDefine::BonusADsType::Diamond))));
    progress->SetDiamond(diamonds);
}

void AdsMediation::GetEnergy() {
    ShowScreen("UI_PopUp_GetGiftEnergy");
    MainCore* core = MainCore::Instance();
    if (core && core->energyManager) core->energyManager->plusEnergy();
}

void AdsMediation::GetBattleEnergy() {
    ShowScreen("UI_PopUp_GetGiftBattleEnergy");
    MainCore* core = MainCore::Instance();
    if (core && core->energyManager) core->energyManager->PlusBattleEnergy();
}

void AdsMediation::GetDoubleGold() {
    GameUtils::Log("GetDoubleGold()");
    AddCoins(doubleGold);
}

void AdsMediation::TextGetGift() { ShowScreen("UI_PopUp_GetGiftDiamond"); }

void AdsMediation::OnEnable() { AdsCheckTimer(); }

// Dropping the request flag lets the first check after enabling ask for an interstitial again,
// even if an earlier request never reported back.
void AdsMediation::OnDisable() {
    rxIntervalDisposable.Dispose();
    IsRequestInterstitial_Admob = false;
}

void AdsMediation::AdsCheckTimer() {
    // The old timer is stopped first, so enabling again cannot leave two checks running side by
    // side.
    rxIntervalDisposable.Dispose();
    rxIntervalDisposable = engine::Timers::Interval(
        kRequestCheckSeconds, [self = engine::Ref<AdsMediation>(this)] { if (self) self->AdsCheckerTimer_Run(); },
        true);
}

void AdsMediation::AdsCheckerTimer_Run() {
    const std::string platform = engine::Application::Platform();
    if (platform != "Android" && platform != "IPhonePlayer" && platform != "OSXEditor" && platform != "WindowsEditor")
        return;
    GameUtils::Log("AdsCheckerTimer_Run ()");
    MainCore* core = MainCore::Instance();
    AdmobManager* admob = core ? core->admobManager : nullptr;
    if (!admob) return;
    // A new interstitial needs three things: no request outstanding, one wanted, and none already
    // loaded. The last test keeps RequestInterstitial from replacing a loaded ad that has not been
    // shown.
    if (!IsRequestInterstitial_Admob && Ads_Interstitial && !(admob->interstitial && admob->interstitial->IsLoaded())) {
        // The flag goes up before the request. If the failure came back during the call, setting
        // it afterwards would overwrite the handler's reset and block later tries.
        IsRequestInterstitial_Admob = true;
        admob->RequestInterstitial();
    }
    // Rewarded videos are fetched whether or not an offer is due, as soon as AdmobManager is
    // initialised. Its failed and closed events lower the flag, so a failed load is tried again at
    // the next check.
    if (admob->rewardBasedVideo && !admob->IsRequestRewardBasedVideo) {
        admob->IsRequestRewardBasedVideo = true;
        admob->RequestRewardBasedVideo();
    }
}
