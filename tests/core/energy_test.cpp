/*
 * Runs the energy pool on a small core without a server and checks how units come back with time.
 * The tests write the unit count and the charge time straight into the progress store, or spend
 * through the manager, and then compare the stored count with the manager's timer and target time.
 * Amounts are relative to the loaded maximum and interval, so the balance tables may change within
 * the limits SetUp asserts.
 */
#include <gtest/gtest.h>

#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/GameDataManager.h"
#include "core/data/UserSecureDataManager.h"
#include "core/GameUtils.h"
#include "engine/object/GameObject.h"
#include "mission/EnergyManager.h"
#include "tests/core/BootFixture.h"

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;

class EnergyTest : public BootFixture {
protected:
    // Set in the constructor so that it is in place before the base SetUp runs.
    EnergyTest() { withServer = false; }
    void SetUp() override {
        BootFixture::SetUp();
        engine::GameObject* go = engine::GameObject::Create("MainCore");
        go->AddComponent<StaticSet>();
        go->AddComponent<GameDataManager>();
        progress = go->AddComponent<UserSecureDataManager>();
        go->AddComponent<BalanceDataManager_v2>();
        energy = go->AddComponent<EnergyManager>();
        go->AddComponent<MainCore>();
        engine::Engine::Step(1.0f / 30);  // the core starts and loads the tables
        energy->Init();                   // as the data loader does
        // The cases below take up to 5 units from the maximum and must stay above zero, and they
        // need an interval that is not empty.
        ASSERT_GT(energy->maxEnerge, 5);
        ASSERT_GT(energy->chargeSec, 0);
    }
    // The default of -999 makes a missing key stand out from any count expected here.
    int64_t Units() { return progress->GetData("UserEnergy", int64_t{-999}); }
    int64_t Now() { return GameUtils::GetGameTime().Ticks(); }

    UserSecureDataManager* progress = nullptr;
    EnergyManager* energy = nullptr;
};

TEST_F(EnergyTest, InitGrantsWhatCameDueWhileAway) {
    struct Case { int missing; int granted; bool pollRuns; };
    // Three and a half intervals have passed, so three units are due. With 2 missing only 2 fit
    // and the pool is full; with 5 missing all 3 are granted, and half an interval is left until
    // the next.
    for (const Case c : {Case{2, 2, false}, Case{5, 3, true}}) {
        const int64_t interval = energy->chargeSec * kTicksPerSecond;
        progress->SetData("UserEnergy", int64_t{energy->maxEnerge - c.missing});
        progress->SetData("UserEnergyChageTimeTicks", Now() - interval * 7 / 2);
        energy->Init();
        EXPECT_EQ(Units(), energy->maxEnerge - c.missing + c.granted) << c.missing;
        EXPECT_EQ(energy->openTimer.IsLive(), c.pollRuns) << c.missing;
        // The tolerance of 1e6 ticks is a tenth of a second.
        if (c.pollRuns) EXPECT_NEAR(static_cast<double>(energy->chargeTicks - Now()), interval / 2.0, 1e6);
        else EXPECT_EQ(progress->GetData("UserEnergyChageTimeTicks", int64_t{-1}), 0);
    }
}

TEST_F(EnergyTest, SpendingFromAFullPoolStartsOneIntervalOfRegeneration) {
    energy->refillEnergy();
    energy->minusEnergy(3);
    EXPECT_EQ(Units(), energy->maxEnerge - 3);
    const int64_t target = energy->chargeTicks;
    EXPECT_EQ(target - Now(), energy->chargeSec * kTicksPerSecond);
    // One second past the interval brings back one unit, from 3 missing to 2.
    engine::Engine::RunFor(static_cast<double>(energy->chargeSec) + 1.0);
    EXPECT_EQ(Units(), energy->maxEnerge - 2);
    EXPECT_GT(energy->chargeTicks, target);  // re-armed for the next unit
}

TEST_F(EnergyTest, EnergyDialogOnlyForALowPool) {
    energy->refillEnergy();
    EXPECT_FALSE(energy->lowEnergy());
    EXPECT_EQ(energy->getBlankEnergyCount(), 0);
    progress->SetData("UserEnergy", int64_t{energy->maxEnerge + 2});
    // The blank count is the maximum minus the units, so it goes negative for an overfull pool.
    EXPECT_EQ(energy->getBlankEnergyCount(), -2);
    EXPECT_FALSE(energy->lowEnergy());
}

}  // namespace
