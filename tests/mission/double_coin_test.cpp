// The double-coin offer after a mission clear: its pacing by the mission's chapter, and its video's coins
// and success screens.
#include "core/data/UserSecureDataManager.h"
#include "devtools/RunnerMission.h"
#include "engine/platform/Ads.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "mission/AdsMediation.h"
#include "mission/CurrencyUtils.h"
#include "mission/Mission_X.h"
#include "screens/MissionScreens.h"
#include "tests/core/BootFixture.h"

namespace {

// Loads the first mission, waits until it has started and a rewarded video is ready, then checks
// when the double-coin offer comes due and what its video pays. The tests overwrite the pacing
// table and the shown total, so the expected numbers stand in the tests themselves. Reward and
// screen changes arrive while frames are stepped, hence Frames().
class DoubleCoin : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        ASSERT_TRUE(LoadMissionForChecks("Mission_00_Normal_000"));
        ASSERT_TRUE(StepUntil([] { return Mission_X::Instance() && !Mission_X::Instance()->startSteps.empty(); }));
        m = Mission_X::Instance();
        ads = MainCore::Instance()->adsMediation;
        progress = MainCore::Instance()->userSecureDataManager;
        ASSERT_TRUE(StepUntil([] { return engine::Ads::IsRewardedLoaded(); }, 20));
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(1.0f / 30);
    }
    // The amount goes through its text form; stoll throws on text that does not start with a
    // number, which fails the test.
    int64_t Coins() const { return std::stoll(CurrencyUtils::GetCountToString(progress->GetCoin())); }
    Mission_X* m = nullptr;
    AdsMediation* ads = nullptr;
    UserSecureDataManager* progress = nullptr;
};

TEST_F(DoubleCoin, TheOfferFollowsTheMissionsChapterRow) {
    // A single row, for chapter 0, the loaded mission's. The first check is not due, the second
    // is, and that one sets the counter back to 0.
    ads->goldDoubleData = {{"2", "2"}};
    EXPECT_FALSE(ads->DoubleGoldCheck());
    EXPECT_TRUE(ads->DoubleGoldCheck());
    EXPECT_EQ(ads->showDoubleGoldCount, 0);
    // Chapter 1 has no row: never due.
    m->chapter = 1;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ads->DoubleGoldCheck());
}

TEST_F(DoubleCoin, TheVideoAddsTheShownTotalAndSwapsTheSuccessScreens) {
    UI_MissionResultSuccessMenu_2* offer = m->ui_MissionResultSuccessMenu_2.Get();
    UI_MissionResultSuccessMenu_1* plain = m->ui_MissionResultSuccessMenu_1.Get();
    ASSERT_TRUE(offer && plain && offer->Button_AdGold && offer->HeadShotReward_Total);
    offer->GetGameObject()->SetActive(true);
    offer->HeadShotReward_Total->SetText("460");
    const int64_t coins = Coins();
    ASSERT_TRUE(offer->Button_AdGold->Click());
    EXPECT_EQ(ads->bonusADsType, GameDefine::BonusADsType::DoubleCoin);
    // The click itself pays nothing: after 3 frames the coins still stand, and by the 8th the 460
    // from the label has been added.
    Frames(3);
    EXPECT_EQ(Coins(), coins);
    Frames(5);
    EXPECT_EQ(Coins(), coins + 460);
    EXPECT_FALSE(offer->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(plain->GetGameObject()->ActiveSelf());
}

}  // namespace
