// The advertisement rules and service on the booted core, with the ad facility's stand-in: offers, the
// daily limit, each reward kind, interstitial pacing and the unit ids of the application id.
#include "core/GameUtils.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lobby/UI_Diamond_Button.h"
#include "mission/AdmobManager.h"
#include "mission/AdsMediation.h"
#include "mission/CurrencyUtils.h"
#include "mission/EnergyManager.h"
#include "net/AppSwitch.h"
#include "screens/UI_PopUp_GetGift.h"
#include "screens/UI_PopUp_Gift.h"
#include "tests/core/BootFixture.h"

namespace {
using Kind = GameDefine::BonusADsType;

// Runs the real ad managers against a scripted ad facility. Tests set the public counters, tables
// and pending kind directly, then step frames, because the facility's answers arrive only while
// the engine runs.
class Ads : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        ASSERT_TRUE(BootToDataLoader());
        core = MainCore::Instance();
        ads = core->adsMediation;
        admob = core->admobManager;
        progress = core->userSecureDataManager;
        ui = core->uiPopUpManager;
        ASSERT_TRUE(ads && admob && progress && ui);
        // The boot is over for these tests once the energy maximum is known and no overlay covers
        // the screens. The tables and the limit are set after that.
        ASSERT_TRUE(StepUntil([this] { return core->energyManager->maxEnerge > 0 && !ui->IsBusyOverlayVisible(); }));
        // One table row per chapter: [min, max, amount]; chapter 1 has none.
        ads->bonusGoldData = {{"1", "1", "300"}};
        // With min equal to max the drawn threshold is certain: 1 for coins, 3 for diamonds. The
        // counter tests below depend on these exact numbers.
        ads->bonusDiamondData = {{"3", "3", "5"}};
        // The reward test plays five videos and each adds one to the day's count, so it ends
        // exactly at this limit. A sixth row there would start with the limit already reached.
        ads->AD_DailyLimit = 5;
    }
    // Asks for nothing itself: stepping gives the game's own request check the time to load a
    // video. A shown video is used up, so call this again before each further one.
    bool VideoLoaded() {
        return StepUntil([] { return engine::Ads::IsRewardedLoaded(); }, 20);
    }
    // A fixed step of a thirtieth of a second keeps the frame counts in the tests repeatable.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(1.0f / 30);
    }
    // Uses the same game clock as the PlusDailyAds calls below, so both refer to the same day.
    int Today() { return progress->GetDailyAds(GameUtils::GetGameTime()); }
    std::string Amount(const CurrencyAmount& a) { return CurrencyUtils::GetCountToFullString(a); }
    // Counts every call recorded so far, so a test that plays several videos compares with a count
    // taken beforehand.
    size_t Sent(const std::string& name) {
        size_t n = 0;
        for (auto& c : engine::Analytics::Calls()) n += c.event == name;
        return n;
    }

    MainCore* core = nullptr;
    AdsMediation* ads = nullptr;
    AdmobManager* admob = nullptr;
    UserSecureDataManager* progress = nullptr;
    UIPopUpManager* ui = nullptr;
};

TEST_F(Ads, TheRequestCheckLoadsAVideoAndEveryRewardKindGrantsItsReward) {
    // A null screen means that no notice is expected. The None row still plays a whole video: it
    // counts towards the day and sends the completion event, but grants nothing.
    struct Row { const char* name; Kind kind; const char* screen; };
    const Row rows[] = {
        {"coin", Kind::Coin, "UI_PopUp_GetGiftCoin"},
        {"diamond", Kind::Diamond, "UI_PopUp_GetGiftDiamond"},
        {"energy", Kind::Energy, "UI_PopUp_GetGiftEnergy"},
        {"battle energy", Kind::BattleEnergy, "UI_PopUp_GetGiftBattleEnergy"},
        {"none", Kind::None, nullptr},
    };
    // Both energies start at 1; the row of the matching kind must raise its own to 2 and leave the
    // other alone.
    progress->SetUserEnergy(1);
    progress->SetUserBattleEnergy(1);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(VideoLoaded());
        // std::stoi below stops at the first comma, so both starting balances must be under 1,000:
        // "1,200" would be read as 1. The diamond sum must stay under 1,000 too, as std::to_string
        // writes no commas.
        const std::string coins = Amount(progress->GetCoin()), diamonds = Amount(progress->GetDiamond());
        const int energy = progress->GetUserEnergy(), battle = progress->GetUserBattleEnergy();
        const int today = Today();
        const size_t completed = Sent("REWARD_AD_WATCHING_COMPLETED");
        // Raised by hand so that the check after the reward can see it being lowered.
        ads->Ads_Interstitial = true;
        // The pending kind decides what the reward grants, so it must be set before the video is
        // shown. Granting puts it back to None.
        ads->bonusADsType = r.kind;
        admob->ShowRewardBasedVideo();
        // The facility answers on a later frame.
        EXPECT_EQ(Today(), today);
        Frames(7);
        EXPECT_EQ(Today(), today + 1);
        EXPECT_EQ(Sent("REWARD_AD_WATCHING_COMPLETED"), completed + 1);
        EXPECT_EQ(ads->bonusADsType, Kind::None);
        EXPECT_FALSE(ads->Ads_Interstitial);
        EXPECT_EQ(Amount(progress->GetCoin()), r.kind == Kind::Coin ? CurrencyUtils::GetCountToFullString(
                                                                          CurrencyUtils::GetNumberStringToCurrency(
                                                                              std::to_string(std::stoi(coins) + 300)))
                                                                    : coins);
        EXPECT_EQ(Amount(progress->GetDiamond()),
                  r.kind == Kind::Diamond ? std::to_string(std::stoi(diamonds) + 5) : diamonds);
        // The comparison adds 1 for the matching kind and 0 for the others, so each row also
        // proves that no other kind touches this balance.
        EXPECT_EQ(progress->GetUserEnergy(), energy + (r.kind == Kind::Energy));
        EXPECT_EQ(progress->GetUserBattleEnergy(), battle + (r.kind == Kind::BattleEnergy));
        if (r.screen) {
            EXPECT_TRUE(ui->CheckIsView(r.screen));
            ui->Hide(r.screen);
        }
    }
}

TEST_F(Ads, TheRewardNoticeAndTheGiftOfferShowTheChaptersAmount) {
    ASSERT_TRUE(VideoLoaded());
    ads->bonusADsType = Kind::Coin;
    admob->ShowRewardBasedVideo();
    Frames(3);
    auto* notice = ui->Get<UI_PopUp_GetGift>("UI_PopUp_GetGiftCoin");
    ASSERT_TRUE(notice && notice->text1);
    EXPECT_EQ(notice->text1->GetText(), "You received 300 coins!");
    ui->Show("UI_PopUp_GiftBonusDiamond_Video");
    auto* offer = ui->Get<UI_PopUp_Gift>("UI_PopUp_GiftBonusDiamond_Video");
    ASSERT_TRUE(offer && offer->text);
    EXPECT_EQ(offer->text->GetText(), "5");
    // Its video button asks for the diamond video and closes the offer.
    ASSERT_TRUE(VideoLoaded());
    // The first video was spent on the coin notice, hence the second wait just above.
    ASSERT_TRUE(ui->FindButton("UI_PopUp_GiftBonusDiamond_Video", "Panel/Button_Video")->Click());
    EXPECT_FALSE(ui->CheckIsView("UI_PopUp_GiftBonusDiamond_Video"));
    // Read without stepping a frame: the request is still pending here, and its reward would reset
    // the kind to None.
    EXPECT_EQ(ads->bonusADsType, Kind::Diamond);
}

TEST_F(Ads, AVideoClosedBeforeItsRewardGrantsNothingAndTheNextCheckLoadsAnother) {
    // Scripted before the load, so that the video closes without giving its reward.
    engine::Ads::Script({.rewards = false});
    ASSERT_TRUE(VideoLoaded());
    progress->SetUserEnergy(1);
    ads->FreeEnergyButton();
    Frames(7);
    EXPECT_EQ(progress->GetUserEnergy(), 1);
    EXPECT_EQ(Today(), 0);
    // The request flag has to drop when the video closes, or the next check would take a video as
    // still requested.
    EXPECT_FALSE(admob->IsRequestRewardBasedVideo);
    // The kind stays pending until another offer replaces it.
    EXPECT_EQ(ads->bonusADsType, Kind::Energy);
    EXPECT_TRUE(VideoLoaded());
}

TEST_F(Ads, TheDailyLimitStopsEveryOffer) {
    ASSERT_TRUE(VideoLoaded());
    for (int i = 0; i < ads->AD_DailyLimit; ++i) progress->PlusDailyAds(GameUtils::GetGameTime());
    // The video is loaded, so the day's count alone makes this false.
    EXPECT_FALSE(ads->IsAvailable_Video());
    EXPECT_EQ(ads->BonusADVideo(), Kind::None);
    // A refused offer does not advance its counter either, so blocked returns do not add up
    // towards a later gift.
    EXPECT_EQ(ads->showBonusGoldCount, 0);
    EXPECT_FALSE(ads->DoubleGoldCheck());
    EXPECT_EQ(ads->showDoubleGoldCount, 0);
    progress->SetUserEnergy(1);
    ads->FreeEnergyButton();
    Frames(7);
    EXPECT_EQ(progress->GetUserEnergy(), 1);
}

TEST_F(Ads, GiftOffersFollowTheirCountersAndAChapterWithoutARowIsNeverDue) {
    ASSERT_TRUE(VideoLoaded());
    // Coin due at every return (threshold 1), diamond at the third.
    EXPECT_EQ(ads->BonusADVideo(), Kind::Coin);
    // Each return adds one to both counters. The coin counter reaches 1 and restarts every time,
    // while the diamond one goes 1, 2, 3 and comes due together with the coin on the third return.
    EXPECT_EQ(ads->BonusADVideo(), Kind::Coin);
    EXPECT_EQ(ads->showBonusDiamondCount, 2);
    // Both due: the coin counter restarts either way, the diamond one keeps its count.
    const Kind both = ads->BonusADVideo();
    EXPECT_TRUE(both == Kind::Coin || both == Kind::Diamond);
    EXPECT_EQ(ads->showBonusGoldCount, 0);
    // Zero stands for a threshold not drawn yet; the next return draws one from the chapter's row.
    EXPECT_EQ(ads->showBonusGoldSelectCount, 0);
    EXPECT_EQ(ads->showBonusDiamondCount, 3);
    EXPECT_EQ(ads->showBonusDiamondSelectCount, 3);

    // The chapter (0 here) has no row, or a malformed one: no threshold, nothing due, nothing read past.
    ads->bonusGoldData = {};
    // The minimum is unreadable, so no threshold comes out of this row, yet its amount can still
    // be read: GiftAmount gives 9 below.
    ads->bonusDiamondData = {{"x", "2", "9"}};
    ads->goldDoubleData = {};
    ads->showBonusGoldCount = ads->showBonusGoldSelectCount = 0;
    ads->showBonusDiamondCount = ads->showBonusDiamondSelectCount = 0;
    // Four returns go past the diamond threshold of 3 that the set-up row would have given.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ads->BonusADVideo(), Kind::None);
        EXPECT_FALSE(ads->DoubleGoldCheck());
    }
    EXPECT_EQ(ads->GiftAmount(Kind::Coin), 0);
    EXPECT_EQ(ads->GiftAmount(Kind::Diamond), 9);
}

// Coin and diamond both due: one draw decides, a half or more giving the diamond. The rows here draw no
// thresholds, so the decision is the generator's next number.
TEST_F(Ads, BothDueADrawOfAHalfOrMoreOffersTheDiamond) {
    ASSERT_TRUE(VideoLoaded());
    bool sawCoin = false, sawDiamond = false;
    for (uint64_t seed = 1; seed <= 64 && !(sawCoin && sawDiamond); ++seed) {
        SCOPED_TRACE(seed);
        ads->random = engine::Random(seed);
        // A copy of the generator yields the same next number without advancing the service's own.
        engine::Random next = ads->random;
        const Kind expected = next.NextDouble() >= 0.5 ? Kind::Diamond : Kind::Coin;
        ads->showBonusGoldCount = 0;
        // Thresholds other than zero are kept as they are. This return takes the counters from 0
        // to 1 and from 2 to 3, so both gifts are due and the only draw is the choice between
        // them.
        ads->showBonusGoldSelectCount = 1;
        ads->showBonusDiamondCount = 2;
        ads->showBonusDiamondSelectCount = 3;
        EXPECT_EQ(ads->BonusADVideo(), expected);
        EXPECT_EQ(ads->bonusADsType, expected);
        // Either way the coin counter restarts and the diamond one keeps its count.
        EXPECT_EQ(ads->showBonusGoldCount, 0);
        EXPECT_EQ(ads->showBonusDiamondCount, 3);
        (expected == Kind::Diamond ? sawDiamond : sawCoin) = true;
    }
    // Makes sure that the seeds covered both sides of the half; otherwise one outcome could go
    // untested.
    EXPECT_TRUE(sawCoin && sawDiamond);
}

TEST_F(Ads, ArrivingFromAMissionOffersTheDueGiftAndCountsTowardsTheDiamondButton) {
    ASSERT_TRUE(VideoLoaded());
    // The flag for the diamond button comes up on the second arrival, not the first.
    ads->AD_DiamondButton = 2;
    // A threshold of 9 keeps the diamond gift out of these two arrivals, so the coin offer is
    // certain.
    ads->bonusDiamondData = {{"9", "9", "5"}};
    ads->CallBack_GamePlayToMainMenu();
    EXPECT_TRUE(ui->CheckIsView("UI_PopUp_GiftBonusCoin_Video"));
    EXPECT_EQ(ads->bonusADsType, Kind::Coin);
    EXPECT_FALSE(ads->bool_DiamondButton);
    ui->Hide("UI_PopUp_GiftBonusCoin_Video");
    ads->CallBack_GamePlayToMainMenu();
    EXPECT_TRUE(ads->bool_DiamondButton);
    // A diamond video's reward hides every diamond button 5 frames later.
    engine::GameObject* go = engine::GameObject::Create("Button_Diamond");
    go->AddComponent<engine::Button>();
    go->AddComponent<UI_Diamond_Button>();
    ads->BonusGiftDiamond();
    // Three frames fall short of the delay of 5 and the five after them pass it, so the checks
    // stand on either side without fixing the exact frame.
    Frames(3);
    EXPECT_TRUE(go->ActiveSelf());
    Frames(5);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_FALSE(ads->bool_DiamondButton);
}

TEST_F(Ads, InterstitialsArePacedAndAnUnreadyOneIsTriedAgain) {
    // A threshold of 1 in every chapter row of the shipped table is not guaranteed: set it.
    admob->showInterstitialSelectCount = 1;
    ads->Ads_Interstitial = true;
    admob->ShowInterstitial();
    // The counter has reached its threshold of 1 but nothing is loaded. It is kept, not restarted,
    // so the next call is due at once.
    EXPECT_EQ(admob->showInterstitialCount, 1);
    EXPECT_EQ(Sent("INTERSTITIAL_AD_WATCHING_STARTED"), 0u);
    ASSERT_TRUE(StepUntil([this] { return admob->interstitial && admob->interstitial->IsLoaded(); }, 20));
    EXPECT_TRUE(ads->IsRequestInterstitial_Admob);
    admob->ShowInterstitial();
    EXPECT_EQ(Sent("INTERSTITIAL_AD_WATCHING_STARTED"), 1u);
    // Only an interstitial that was really shown restarts the counter and clears the threshold,
    // which leaves a new one to be drawn.
    EXPECT_EQ(admob->showInterstitialCount, 0);
    EXPECT_EQ(admob->showInterstitialSelectCount, 0);
    EXPECT_FALSE(ads->IsRequestInterstitial_Admob);
}

TEST_F(Ads, UnitIdsFollowTheApplicationId) {
    // The expected ids are read from the manager's own fields, so changing an id needs no change
    // here.
    struct Row { int appId; std::string rewarded, interstitial, banner; };
    const Row rows[] = {
        {53, admob->RewardVideoID_Android, admob->InterstitialID_Android, admob->BannerID_Android},
        {54, admob->RewardVideoID_iOS, admob->InterstitialID_iOS, admob->BannerID_iOS},
        {7, "", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.appId);
        // The id is looked up on each call, so switching AppID between rows is enough.
        core->appSwitch->AppID = r.appId;
        EXPECT_EQ(admob->RewardVideoUnitId(), r.rewarded);
        EXPECT_EQ(admob->InterstitialUnitId(), r.interstitial);
        EXPECT_EQ(admob->BannerUnitId(), r.banner);
    }
    // The rows would also match if the fields were blank or both platforms shared one id; these
    // two checks rule that out for the rewarded ids.
    EXPECT_FALSE(admob->RewardVideoID_Android.empty());
    EXPECT_NE(admob->RewardVideoID_Android, admob->RewardVideoID_iOS);
}

}  // namespace
