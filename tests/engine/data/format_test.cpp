/*
 * Compares finished strings from number formats and date patterns with literal expected text. A
 * placeholder holds an argument index, then optionally a width after a comma and a pattern after a
 * colon. The table calls Format while it is being built, so the loop below it only compares and
 * the rows do not depend on each other. Dates go through a separate function that takes the parts
 * of the date and time as plain integers.
 */
#include "engine/data/Format.h"

#include <gtest/gtest.h>

namespace {

using engine::Decimal;
using engine::Format;

struct Case {
    std::string got;
    const char* want;
};

// Zeros in a pattern set a minimum number of digits, with the sign not counted: -5 under 00 gives
// -05, and 1234 under 000 keeps all four.
TEST(Format, PatternsTheGamePrints) {
    // The double 2.675 lies slightly below that value, so rounding it directly to two places would
    // give 2.67. Taken at fifteen digits it is 2.675 again, a tie that goes up to 2.68. A negative
    // that rounds to zero loses its sign, as -0.04 does.
    const Case cases[] = {
        {Format("{0:00}", 7), "07"},
        {Format("{0:000}", 7), "007"},
        {Format("{0:000}", 123), "123"},
        {Format("{0:000}", 1234), "1234"},
        {Format("{0:00}", -5), "-05"},
        {Format("{0:00}:{1:00}", 90 / 60, 90 % 60), "01:30"},
        {Format("{0:00}:{1:00}:{2:00}", int64_t{123}, int64_t{4}, int64_t{5}), "123:04:05"},
        {Format("{0:n0}", 1234567), "1,234,567"},
        {Format("{0:n0}", 999), "999"},
        {Format("{0:n0}", -1234), "-1,234"},
        {Format("{0:n0}", 1234.5), "1,235"},
        {Format("{0:n0}", 0), "0"},
        {Format("{0:F1}", 3.5f), "3.5"},
        {Format("{0:F1}", -12.0f), "-12.0"},
        {Format("{0:F1}", 0.25), "0.3"},  // half away from zero
        {Format("{0:F1}", -0.04), "0.0"},
        {Format("{0:F2}", 2.675), "2.68"},  // 15 significant digits first, as the game's runtime does
        {Format("{0:0.00}", 1.5f), "1.50"},
        {Format("{0:0.00}", 37.5), "37.50"},
        {Format("{0:0.00} %", 0.375 * 100), "37.50 %"},
        {Format("{0}/{1} ({2:0.00}%)", 2, 4, 37.5f), "2/4 (37.50%)"},
        {Format("{0:P2}.", 0.125), "12.50 %."},
        {Format("{0:P2}", 0.5f), "50.00 %"},
        {Format("{0:#,##0}", 1234567), "1,234,567"},
        {Format("{0:0.##}", 2.5), "2.5"},
        {Format("{0:D4}", 42), "0042"},
        {Format("{0} of {1}", 3, "ten"), "3 of ten"},
        {Format("{1}{0}", "b", "a"), "ab"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", 1.0 / 3.0), "0.333333333333333"},
        {Format("{0}", 1e20), "1E+20"},
        {Format("{0}", 0.00001), "1E-05"},
        {Format("{0}", true), "True"},
        {Format("{0}{1}", 'x', uint64_t{18446744073709551615u}), "x18446744073709551615"},
        {Format("{0}", Decimal::ParseOr("2.50")), "2.50"},
        {Format("{0:n0}", Decimal::ParseOr("1234.50")), "1,235"},
        {Format("{0,4}|{1,-3}|", 7, 8), "   7|8  |"},
        {Format("{{0}} {0}", 1), "{0} 1"},
        {Format("Scope_{0:000}", 3), "Scope_003"},
        // faults are written as they stand, never a crash
        {Format("{1}", 5), "{1}"},
        {Format("{x}", 5), "{x}"},
        {Format("{0", 5), "{0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Format, DatesUseSlashesAndZeroPadding) {
    EXPECT_EQ(engine::FormatDate("MM/dd/yyyy", 2026, 3, 7), "03/07/2026");
    EXPECT_EQ(engine::FormatDate("MM/dd/yyyy", 987, 12, 31), "12/31/0987");
    EXPECT_EQ(engine::FormatDate("yyyy-MM-dd HH:mm:ss.fff", 2026, 12, 26, 9, 5, 3, 42),
              "2026-12-26 09:05:03.042");
    // Hour 15 becomes 3 on the twelve-hour clock, and a single h adds no leading zero.
    EXPECT_EQ(engine::FormatDate("h:mm tt", 2026, 1, 1, 15, 4), "3:04 PM");
    // Quoted text is copied as it stands, so the y in 'Day' is not read as part of a year.
    EXPECT_EQ(engine::FormatDate("'Day' d", 2026, 1, 9), "Day 9");
}

}  // namespace
