// The crosshair's spread after a kick and its recovery over game time.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "player/NormalAim.h"

// Builds a NormalAim over two child transforms in a freshly reset engine, then reads its spread,
// shakeScale, after kicks and frames of 1/30 second. The object stays inactive until Init, so the
// spread tests call that first.
class CrosshairTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Reset();
        auto* go = engine::GameObject::Create("NormalAim");
        horizontal = &engine::GameObject::Create("Crosshair_Horizontal", go)->GetTransform();
        vertical = &engine::GameObject::Create("Crosshair_Vertical", go)->GetTransform();
        aim = go->AddComponent<NormalAim>();
        aim->crosshairHorizontal = horizontal;
        aim->crosshairVertical = vertical;
        // Both transforms are assigned before this first frame runs.
        engine::Engine::StepFrames(1);
    }
    void TearDown() override { engine::Engine::Reset(); }
    static void Seconds(double s) { engine::Engine::RunFor(s, 1.0f / 30.0f); }

    NormalAim* aim = nullptr;
    engine::Transform* horizontal = nullptr;
    engine::Transform* vertical = nullptr;
};

TEST_F(CrosshairTest, HiddenUntilTheMissionStarts) {
    EXPECT_FALSE(aim->GetGameObject()->ActiveSelf());
    aim->Init();
    EXPECT_TRUE(aim->GetGameObject()->ActiveSelf());
}

TEST_F(CrosshairTest, AKickSpreadsAndClosesAtTwoPerSecond) {
    aim->Init();
    aim->AddShakeStrength(100);
    EXPECT_FLOAT_EQ(aim->shakeScale, 3);
    Seconds(0.5);
    // Half a second closes the spread from 3 to 2; the tolerance covers one frame's step, 2/30 or
    // about 0.067.
    EXPECT_NEAR(aim->shakeScale, 2, 0.07f);
    EXPECT_NEAR(horizontal->LocalScale().x, aim->shakeScale, 1e-6f);
    EXPECT_FLOAT_EQ(vertical->LocalScale().y, 1);
    // Another 0.6 s would close 1.2 more, to about 0.8, but the spread stops at 1.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(aim->shakeScale, 1);
    EXPECT_FLOAT_EQ(horizontal->LocalScale().x, 1);
}

TEST_F(CrosshairTest, SpreadStaysWithinOneToFour) {
    aim->Init();
    // A kick of 100 adds 2, so twenty of them would reach 41 without the upper limit.
    for (int i = 0; i < 20; ++i) aim->AddShakeStrength(100);
    EXPECT_FLOAT_EQ(aim->shakeScale, 4);
    aim->AddShakeStrength(-1000);
    EXPECT_FLOAT_EQ(aim->shakeScale, 1);
}

TEST_F(CrosshairTest, RecoveryFollowsTheTimeScaleAndRunsWhileHidden) {
    aim->Init();
    aim->AddShakeStrength(100);
    engine::Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_FLOAT_EQ(aim->shakeScale, 3);
    engine::Time::SetTimeScale(0.5f);
    // One second at half scale is 0.5 s of game time, which closes 3 to 2.
    Seconds(1);
    EXPECT_NEAR(aim->shakeScale, 2, 0.07f);
    engine::Time::SetTimeScale(1);
    aim->GetGameObject()->SetActive(false);  // the scope came up
    Seconds(1);
    EXPECT_FLOAT_EQ(aim->shakeScale, 1);
}
