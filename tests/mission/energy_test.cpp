// The energy pools on the game clock: catch-up at Init, the 0.5 s poll with the time scale, spending,
// refills and the two maxima.
#include "engine/core/Application.h"
#include "engine/log/EventLog.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "mission/EnergyManager.h"
#include "net/PlatformServices.h"
#include "tests/core/data/StoresFixture.h"

namespace {
constexpr int64_t kInterval = 60;  // seconds per unit in these tests
constexpr int64_t kTicks = kInterval * engine::DateTime::TicksPerSecond;
}  // namespace

class Energy : public StoresFixture {
  protected:
    void SetUp() override {
        StoresFixture::SetUp();
        MakeCore(1, "English", [](engine::GameObject* go) {
            go->AddComponent<EnergyManager>();
            go->AddComponent<ApplicationLifecycletManager>();
        });
        energy = core->energyManager;
        ASSERT_NE(energy, nullptr);
        balance->SetData("Energy_PremiumMax", "12");
        balance->SetData("Energy_ChargingTime", std::to_string(kInterval));
        balance->SetData("BattleEnergy_NormalMax", "5");
        balance->SetData("BattleEnergy_ChargingTime", std::to_string(2 * kInterval));
    }
    static int64_t Now() { return engine::Clock::UtcNow().Ticks(); }
    // Frames are stepped; the fixed wall clock follows them.
    static void Pass(double seconds) {
        const int frames = static_cast<int>(seconds * 30);
        for (int i = 0; i < frames; ++i) engine::Engine::Step(1.0f / 30.0f);
    }
    void Store(int units, int64_t chargeTime) {
        progress->SetUserEnergy(units);
        progress->SetUserEnergyChageTimeTicks(chargeTime);
    }
    EnergyManager* energy = nullptr;
};

TEST_F(Energy, InitGrantsWhatCameDueWhileAway) {
    struct Case {
        int units;
        double intervalsAgo;
        int expectUnits;
        bool pollRuns;
    } cases[] = {
        {10, 3.5, 12, false},  // 2 missing: both granted, the pool is full again
        {12, 9, 12, false},    // full
        {15, 9, 15, false},    // above the maximum: not low, nothing happens
        {7, 3.5, 10, true},    // 5 missing: 3 granted, the rest comes by the poll
        {7, 0.5, 7, true},     // nothing due yet
        {7, -2, 7, true},      // the device clock went back: nothing is granted
    };
    for (const Case& c : cases) {
        const int64_t saved = Now() - static_cast<int64_t>(c.intervalsAgo * kTicks);
        Store(c.units, saved);
        energy->Init();
        SCOPED_TRACE(c.intervalsAgo);
        EXPECT_EQ(progress->GetUserEnergy(), c.expectUnits);
        EXPECT_EQ(energy->openTimer.IsLive(), c.pollRuns);
        if (!c.pollRuns) {
            EXPECT_EQ(progress->GetUserEnergyChageTimeTicks(), 0);
        }
    }
    // After 3 grants the poll aims one interval past the last whole interval: half an interval from now.
    Store(7, Now() - static_cast<int64_t>(3.5 * kTicks));
    energy->Init();
    EXPECT_EQ(energy->chargeTicks, Now() + kTicks / 2);
    EXPECT_EQ(progress->GetUserEnergyChageTimeTicks(), Now());  // each grant saves its own time
    // A charge time far in the past is reached by the poll's next target.
    Store(9, Now() + 2 * kTicks);
    energy->Init();
    EXPECT_EQ(energy->chargeTicks, Now() + 3 * kTicks);
}

TEST_F(Energy, AFreshInstallBelowTheMaximumFillsUpInOneCatchUpOfAtMost101Units) {
    progress->SetUserEnergyChageTimeTicks(0);
    energy->Init();
    EXPECT_EQ(progress->GetUserEnergy(), 12);
    balance->SetData("Energy_PremiumMax", "500");
    progress->SetUserEnergy(10);
    progress->SetUserEnergyChageTimeTicks(0);
    energy->Init();
    EXPECT_EQ(progress->GetUserEnergy(), 111);
}

TEST_F(Energy, ThePollGrantsOneUnitPerDueMomentOnTheScaledClock) {
    energy->Init();  // full, no poll
    ASSERT_FALSE(energy->openTimer.IsLive());
    energy->minusEnergy(3);
    EXPECT_EQ(progress->GetUserEnergy(), 9);
    EXPECT_EQ(energy->chargeTicks, Now() + kTicks);
    EXPECT_EQ(progress->GetUserEnergyChageTimeTicks(), Now());

    Pass(kInterval - 1);
    EXPECT_EQ(progress->GetUserEnergy(), 9);
    engine::EventLog::Clear();
    Pass(2);  // due, and found within one poll period
    EXPECT_EQ(progress->GetUserEnergy(), 10);
    const auto shown = engine::EventLog::Find("energy");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].fields, (nlohmann::json{{"pool", "Energy"}, {"value", 10}}));

    // Paused game (time scale 0): the game clock runs on, but the poll waits for the game to resume.
    engine::Time::SetTimeScale(0);
    Pass(kInterval + 5);
    EXPECT_EQ(progress->GetUserEnergy(), 10);
    engine::Time::SetTimeScale(1);
    Pass(1);
    EXPECT_EQ(progress->GetUserEnergy(), 11);
    // A late poll grants one unit only and re-arms for a whole interval from the grant.
    EXPECT_GT(energy->chargeTicks, Now() + kTicks - engine::DateTime::TicksPerSecond);
    EXPECT_LE(energy->chargeTicks, Now() + kTicks);

    engine::Time::SetTimeScale(0);
    engine::Clock::Advance(10.0 * kInterval);
    engine::Time::SetTimeScale(1);
    Pass(1);
    EXPECT_EQ(progress->GetUserEnergy(), 12);
    EXPECT_FALSE(energy->openTimer.IsLive());  // full: the poll has ended
    EXPECT_EQ(progress->GetUserEnergyChageTimeTicks(), 0);
}

TEST_F(Energy, TimeAwayFromTheGameIsGrantedWhenTheFocusComesBack) {
    balance->SetData("Energy_PremiumMax", "20");
    energy->Init();
    Store(5, Now());
    energy->Init();
    ASSERT_TRUE(energy->openTimer.IsLive());

    engine::Application::OnPause(true);
    engine::Clock::Advance(10.0 * kInterval);
    engine::Application::OnPause(false);
    EXPECT_EQ(progress->GetUserEnergy(), 15);
    // The poll does not add one more for the same time, and aims one interval on.
    Pass(1);
    EXPECT_EQ(progress->GetUserEnergy(), 15);
    EXPECT_GT(energy->chargeTicks, Now() + kTicks - 2 * engine::DateTime::TicksPerSecond);
    EXPECT_LE(energy->chargeTicks, Now() + kTicks);
}

TEST_F(Energy, SpendingWhileRegeneratingKeepsThePollTarget) {
    energy->Init();
    energy->minusEnergy(2);
    const int64_t target = energy->chargeTicks;
    Pass(10);
    energy->minusEnergy(1);
    EXPECT_EQ(energy->chargeTicks, target);
    EXPECT_EQ(progress->GetUserEnergyChageTimeTicks(), Now());
    EXPECT_TRUE(energy->canUseEnergy(9));
    EXPECT_FALSE(energy->canUseEnergy(10));
    EXPECT_EQ(energy->getBlankEnergyCount(), 3);
}

TEST_F(Energy, SpendingMoreThanIsStoredLeavesANegativeCount) {
    energy->Init();  // both pools full: 12 and 5
    energy->minusEnergy(14);
    EXPECT_EQ(progress->GetUserEnergy(), -2);
    EXPECT_EQ(energy->getBlankEnergyCount(), 14);
    EXPECT_FALSE(energy->canUseEnergy(1));
    energy->MinusBattleEnergy(8);
    EXPECT_EQ(progress->GetUserBattleEnergy(), -3);
    EXPECT_FALSE(energy->CanUseBattleEnergy());
    // Regeneration climbs back from below zero, one unit per interval.
    Pass(kInterval + 1);
    EXPECT_EQ(progress->GetUserEnergy(), -1);
}

TEST_F(Energy, RefillsSetTheMaximumAndThePoolsKeepTheirOwnRules) {
    energy->Init();
    EXPECT_EQ(energy->maxEnerge, 12);
    EXPECT_EQ(energy->maxBattleEnerge, 5);
    // Battle energy: its own interval and maximum.
    energy->MinusBattleEnergy(1);
    EXPECT_EQ(energy->battleChargeTicks, Now() + 2 * kTicks);
    EXPECT_FALSE(energy->openTimer.IsLive());
    Pass(2 * kInterval + 1);
    EXPECT_EQ(progress->GetUserBattleEnergy(), 5);
    EXPECT_TRUE(energy->CanUseBattleEnergy());

    // Above the maximum (the maximum was lowered): not low, and a refill lowers it.
    progress->SetUserEnergy(20);
    EXPECT_FALSE(energy->lowEnergy());
    EXPECT_EQ(energy->getBlankEnergyCount(), -8);
    energy->refillEnergy();
    EXPECT_EQ(progress->GetUserEnergy(), 12);
    EXPECT_EQ(progress->GetUserEnergyChageTimeTicks(), Now());

    // A refill leaves a running poll alone; when due it finds the pool full and ends.
    energy->minusEnergy(4);
    energy->refillEnergy();
    EXPECT_TRUE(energy->openTimer.IsLive());
    Pass(kInterval + 1);
    EXPECT_EQ(progress->GetUserEnergy(), 12);
    EXPECT_FALSE(energy->openTimer.IsLive());
    EXPECT_EQ(progress->GetUserEnergyChageTimeTicks(), 0);

    energy->plusEnergy();  // full: nothing
    EXPECT_EQ(progress->GetUserEnergy(), 12);
    progress->SetUserBattleEnergy(2);
    energy->RefillBattleEnergy();
    EXPECT_EQ(progress->GetUserBattleEnergy(), 5);
}
