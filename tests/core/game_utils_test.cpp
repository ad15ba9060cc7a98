/*
 * Checks the shared helper functions: game time and its conversions, screen size, angles and
 * random points. The clock tests need a core, because the game time is the device time plus the
 * difference between two times kept on StaticSet; the others call the helpers directly. Those that
 * change the engine's global state reset it at the end, so later tests start from the defaults.
 */
#include <gtest/gtest.h>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/time/Clock.h"
#include "tests/core/BootFixture.h"

namespace {

using engine::DateTime;

class GameClockTest : public BootFixture {
protected:
    GameClockTest() { withServer = false; }
    StaticSet* MakeCore() {
        engine::GameObject* go = engine::GameObject::Create("MainCore");
        StaticSet* set = go->AddComponent<StaticSet>();
        go->AddComponent<MainCore>();
        engine::Engine::Step(1.0f / 30);
        return set;
    }
};

TEST_F(GameClockTest, FollowsTheDeviceUntilAServerReplyMovesIt) {
    StaticSet* set = MakeCore();
    const DateTime device = engine::Clock::UtcNow();
    EXPECT_EQ(GameUtils::GetGameTime(), device);

    // A reply that put the server 90 s ahead stays 90 s ahead however long ago it came.
    set->ClientDateTime = device;
    // Only the difference between the two times counts. After the clock moves on by an hour, the
    // game time is still the device time plus 90 s.
    set->ServerDateTime = device.AddSeconds(90);
    engine::Clock::Advance(3600);
    EXPECT_EQ(GameUtils::GetGameTime().TicksSince(engine::Clock::UtcNow()), 90 * DateTime::TicksPerSecond);
    EXPECT_EQ(GameUtils::GetServerTimeMs(), GameUtils::GetGameTime().Ticks() / 10'000);
    EXPECT_EQ(GameUtils::GetServerTimeMin(), GameUtils::GetGameTime().Ticks() / 600'000'000);
}

TEST_F(GameClockTest, CompareTimeGivesDaysAndRemainingHours) {
    MakeCore();
    const DateTime now = GameUtils::GetGameTime();
    // The 30 minutes show that a part hour is dropped: the hours read 5.
    const auto parts = GameUtils::GetCompareTime(now.AddDays(1).AddHours(5).AddMinutes(30));
    EXPECT_EQ(parts[0], 1);
    EXPECT_EQ(parts[1], 5);
}

TEST(GameUtilsTest, SecToMinTruncatesTowardZero) {
    EXPECT_EQ(GameUtils::SecToMin(119), 1);
    EXPECT_EQ(GameUtils::SecToMin(-59), 0);
    EXPECT_EQ(GameUtils::SecToMin(-61), -1);
}

TEST(GameUtilsTest, LowResolutionOnlyBelowFullHdBothWays) {
    struct Case { int w, h; bool low; };
    // 1280x1080 is not low, since one side reaches full HD; both must fall short.
    for (const Case c : {Case{1920, 1080, false}, Case{1280, 1080, false}, Case{1280, 720, true}}) {
        engine::Application::SetScreenSize(c.w, c.h);
        EXPECT_EQ(GameUtils::IsLowResolution(), c.low) << c.w << "x" << c.h;
    }
    engine::Application::Reset();
}

TEST(GameUtilsTest, AngleToATargetIsSignedAndWrapped) {
    engine::Engine::Reset();
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->GetTransform().SetPosition({10, 0, 10});  // 45 degrees to the right of +z
    // The two helpers have opposite signs: a target to the right is +45 here and -45 in the next
    // call.
    EXPECT_NEAR(GameUtils::GetAngleByTransformBy360({0, 0, 0}, {0, 0, 0}, &target->GetTransform()), 45.0f, 0.01f);
    EXPECT_NEAR(GameUtils::GetAngleByTransform({0, 0, 0}, {0, 0, 0}, &target->GetTransform()), -45.0f, 0.01f);
    // Facing 350 degrees, a target at 45 lies 55 degrees to the right: the difference wraps.
    EXPECT_NEAR(GameUtils::GetAngleByTransform({0, 0, 0}, {0, 350, 0}, &target->GetTransform()), -55.0f, 0.01f);
    engine::Engine::Reset();
}

TEST(GameUtilsTest, RandomCirclePointsLieOnTheCircleInTheXYPlane) {
    engine::Random random(7);
    // The fixed seed gives the same 20 points in each run.
    for (int i = 0; i < 20; ++i) {
        const glm::vec3 p = GameUtils::RandomCircle({1, 2, 3}, 5.0f, random);
        EXPECT_NEAR(std::hypot(p.x - 1, p.y - 2), 5.0f, 1e-4f);
        EXPECT_FLOAT_EQ(p.z, 3.0f);
    }
}

}  // namespace
