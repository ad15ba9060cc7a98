/*
 * Checks the seeded generator and the launch seeds handed to owners. The first two tests build
 * generators from literal seeds, so their outcome repeats from run to run. The last one drives
 * Settings and Clock, which are shared by the whole process, so its order matters: clear the
 * setting, set the time, compare seeds, then release both.
 */
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/config/Settings.h"
#include "engine/time/Clock.h"

namespace {

TEST(Random, SameSeedSameSequenceAndOwnersDoNotShare) {
    engine::Random a(42), b(42), c(43);
    for (int i = 0; i < 100; ++i) {
        // One draw per generator per round keeps a and b in step; state shared between instances
        // would make them disagree.
        const uint64_t x = a.Next();
        EXPECT_EQ(x, b.Next());
        c.Next();
    }
    engine::Random d(42), e(42);
    for (int i = 0; i < 50; ++i) e.Next();  // drawing from e leaves d alone
    EXPECT_EQ(d.Next(), engine::Random(42).Next());
    EXPECT_NE(engine::Random(42).Next(), engine::Random(43).Next());
    a.Seed(7);
    b.Seed(7);
    EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(Random, RangesStayInsideTheirBounds) {
    engine::Random r(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(3, 7);
        ASSERT_GE(v, 3);
        // The integer form excludes its maximum, while the float form below may return it.
        ASSERT_LT(v, 7);
        seen.insert(v);
        const float f = r.Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        const float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        const glm::vec2 c = r.InsideUnitCircle();
        ASSERT_LE(c.x * c.x + c.y * c.y, 1.0f);
        const glm::vec3 s = r.InsideUnitSphere();
        ASSERT_LE(s.x * s.x + s.y * s.y + s.z * s.z, 1.0f);
        const glm::vec3 o = r.OnUnitSphere();
        ASSERT_NEAR(std::sqrt(o.x * o.x + o.y * o.y + o.z * o.z), 1.0f, 1e-5f);
    }
    // Range(3, 7) can give 3, 4, 5 and 6, hence four distinct values.
    EXPECT_EQ(seen.size(), 4u);   // every value of the range comes up
    EXPECT_EQ(r.Range(5, 5), 5);  // an empty range gives its minimum
    EXPECT_EQ(r.Range(5, 2), 5);
    // A range one wide at the lowest int leaves a single possible result, right at the edge where
    // offset arithmetic could overflow.
    EXPECT_EQ(r.Range(INT32_MIN, INT32_MIN + 1), INT32_MIN);
    EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

}  // namespace

// An owner's seed follows the clock of the moment it is made, unless the setting random.seed fixes it.
TEST(Random, LaunchSeedsFollowTheClockUnlessTheSettingFixesThem) {
    engine::Settings::Erase("random.seed");
    // Time is set by hand so that two calls with the same argument see the same moment.
    engine::Clock::SetUtcNow(engine::DateTime::FromYMDHMS(2026, 12, 26, 10, 0, 0), false);
    const uint64_t early = engine::LaunchSeed(7);
    EXPECT_EQ(engine::LaunchSeed(7), early);
    EXPECT_NE(engine::LaunchSeed(8), early);  // owners made in the same moment still draw apart
    engine::Clock::Advance(0.001);
    EXPECT_NE(engine::LaunchSeed(7), early);

    struct Row {
        const char* setting;
        bool fixed;
    };
    // The whole text must parse as a number: "42x" starts with digits but still leaves the seed to
    // the clock.
    const Row rows[] = {{"42", true}, {"0x2a", true}, {"forty-two", false}, {"42x", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.setting);
        engine::Settings::Set("random.seed", r.setting);
        engine::Clock::SetUtcNow(engine::DateTime::FromYMDHMS(2026, 12, 26, 10, 0, 0), false);
        const uint64_t first = engine::LaunchSeed(7);
        engine::Clock::SetUtcNow(engine::DateTime::FromYMDHMS(2027, 3, 1, 8, 30, 0), false);
        // A fixed row must give equal seeds on both dates, the others different ones.
        EXPECT_EQ(engine::LaunchSeed(7) == first, r.fixed);
        EXPECT_NE(engine::LaunchSeed(8), engine::LaunchSeed(7));
    }
    engine::Settings::Set("random.seed", "0x2a");
    // 0x2a is 2 * 16 + 10 = 42, so both spellings must lead to the same seed.
    const uint64_t hex = engine::LaunchSeed(7);
    engine::Settings::Set("random.seed", "42");
    EXPECT_EQ(engine::LaunchSeed(7), hex);
    engine::Settings::Erase("random.seed");
    engine::Clock::UseSystem();
}
