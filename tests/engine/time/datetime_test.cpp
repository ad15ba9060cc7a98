// DateTime ticks, calendar fields, arithmetic and formatting; the settable clock.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"

using namespace engine;

namespace {
TEST(DateTime, TicksOfKnownDates) {
    // Each row is checked both ways, from fields to ticks and back. A tick is 100 ns, counted from
    // the start of year 1, so the first row is 0.
    struct Case {
        int y, mo, d, h, mi, s;
        int64_t ticks;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1970, 1, 1, 0, 0, 0, DateTime::UnixEpochTicks},
        {2000, 2, 29, 12, 30, 15, 630'874'242'150'000'000LL},
        {2024, 12, 31, 23, 59, 59, 638'712'863'990'000'000LL},
        {9999, 12, 31, 23, 59, 59, 3'155'378'975'990'000'000LL},
    };
    for (const Case& c : cases) {
        const DateTime t = DateTime::FromYMDHMS(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.Ticks(), c.ticks) << c.y << "-" << c.mo << "-" << c.d;
        const DateTime back = DateTime::FromTicks(c.ticks);
        EXPECT_EQ(back.Year(), c.y);
        EXPECT_EQ(back.Month(), c.mo);
        EXPECT_EQ(back.Day(), c.d);
        EXPECT_EQ(back.Hour(), c.h);
        EXPECT_EQ(back.Minute(), c.mi);
        EXPECT_EQ(back.Second(), c.s);
    }
}

TEST(DateTime, UnixSecondsRoundTripAndFloorBefore1970) {
    const DateTime t = DateTime::FromUnixSeconds(1'700'000'000);
    EXPECT_EQ(t.ToString("yyyy-MM-dd HH:mm:ss"), "2023-11-14 22:13:20");
    EXPECT_EQ(t.ToUnixSeconds(), 1'700'000'000);
    // One tick before 1970 is a tiny negative fraction of a second. Plain integer division would
    // cut it to 0; flooring gives -1.
    EXPECT_EQ(DateTime::FromTicks(DateTime::UnixEpochTicks - 1).ToUnixSeconds(), -1);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1'500).ToUnixMilliseconds(), 1'500);
}

TEST(DateTime, InvalidInputGivesMinValueAndClamps) {
    // Fields out of range do not roll over into the next month or day. The result equals a real
    // 0001-01-01, so a caller cannot tell the two apart.
    EXPECT_EQ(DateTime::FromYMDHMS(2023, 2, 29), DateTime::MinValue());
    EXPECT_EQ(DateTime::FromYMDHMS(2024, 13, 1), DateTime::MinValue());
    EXPECT_EQ(DateTime::FromYMDHMS(2024, 1, 1, 24), DateTime::MinValue());
    EXPECT_EQ(DateTime::FromTicks(-5).Ticks(), 0);
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    // INT64_MAX seconds times ten million ticks does not fit in 64 bits, so the range has to be
    // caught before that product is formed.
    EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MAX), DateTime::MaxValue());
}

TEST(DateTime, ArithmeticAndCalendarFields) {
    const DateTime t = DateTime::FromYMDHMS(2024, 1, 31, 10, 0, 0);
    // February has no 31st, so the day drops to the month's last, 29 in 2024, and the time of day
    // stays.
    EXPECT_EQ(t.AddMonths(1).ToString("yyyy-MM-dd HH:mm"), "2024-02-29 10:00");
    EXPECT_EQ(t.AddYears(1).AddMonths(1).ToString("yyyy-MM-dd"), "2025-02-28");
    EXPECT_EQ(t.AddDays(1).ToString("MM/dd/yyyy"), "02/01/2024");
    // 36000 s is ten hours, which lands exactly on midnight and so still on the 31st.
    EXPECT_EQ(t.AddSeconds(-36000).Date(), DateTime::FromYMDHMS(2024, 1, 31));
    EXPECT_DOUBLE_EQ(t.AddHours(2).SecondsSince(t), 7200.0);
    // Days count from Sunday as 0.
    EXPECT_EQ(t.DayOfWeek(), 3);  // a Wednesday
    EXPECT_EQ(t.DayOfYear(), 31);
    EXPECT_LT(t, t.AddMilliseconds(1));
}

TEST(DateTime, CustomFormats) {
    const DateTime t = DateTime::FromYMDHMS(2024, 3, 5, 14, 7, 9, 45);
    EXPECT_EQ(t.ToString("MM/dd/yyyy"), "03/05/2024");
    // Single letters drop the leading zero, and h with tt turns 14 into 2 PM.
    EXPECT_EQ(t.ToString("M/d/yy h:m:s tt"), "3/5/24 2:7:9 PM");
    EXPECT_EQ(t.ToString("yyyyMMddHHmmss.fff"), "20240305140709.045");
    EXPECT_EQ(t.ToString("'day' d"), "day 5");
    // The default format writes seven fraction digits, one tick being the last, so 45 ms reads
    // .0450000.
    EXPECT_EQ(t.ToString(), "2024-03-05T14:07:09.0450000Z");
}

TEST(Clock, SetClockFollowsSteppedFramesAndAdvance) {
    Engine::Reset();
    const DateTime start = DateTime::FromYMDHMS(2025, 6, 1, 12, 0, 0);
    Clock::SetUtcNow(start);
    EXPECT_TRUE(Clock::IsFixed());
    Engine::RunFor(1.0, 0.1f);
    EXPECT_NEAR(Clock::UtcNow().SecondsSince(start), 1.0, 1e-6);
    Clock::Advance(3600);
    EXPECT_NEAR(Clock::UtcNow().SecondsSince(start), 3601.0, 1e-6);

    // With false the clock stands still while frames pass, hence the exact comparison.
    Clock::SetUtcNow(start, false);
    Engine::RunFor(1.0, 0.1f);
    EXPECT_EQ(Clock::UtcNow(), start);

    Engine::Reset();
    // Reset drops the set time, and UtcNow goes back to the machine's clock.
    EXPECT_FALSE(Clock::IsFixed());
    EXPECT_GT(Clock::UtcNow().Year(), 2020);
}
}  // namespace
