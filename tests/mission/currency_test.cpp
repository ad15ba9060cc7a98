/*
 * Checks the currency arithmetic, which keeps an amount as seven groups of three decimal digits,
 * lowest first, with the last group free to grow past 999. Fixed examples cover parsing, both text
 * forms, carries and the floor at zero, and further tests cover refused texts and very large
 * amounts. The last test then draws random pairs of decimal texts, runs them through CurrencyUtils
 * and through plain 128-bit integers, and compares the two. The reference helpers share no code
 * with CurrencyUtils, so an error in one shows up as a difference.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/random/Random.h"
#include "mission/CurrencyUtils.h"

namespace {

using A = CurrencyAmount;

// Uses EXPECT because a function that returns a value cannot use ASSERT; a refused text is
// reported and the test goes on.
A P(const char* text) {
    A a{};
    EXPECT_TRUE(CurrencyUtils::TryParse(text, a)) << text;
    return a;
}

TEST(CurrencyUtils, PartExamples) {
    // 1,234,567 is 567 + 234 * 1,000 + 1 * 1,000,000, so the groups read 567, 234, 1. Seven groups
    // take 21 digits at most.
    EXPECT_EQ(P("1234567"), (A{567, 234, 1, 0, 0, 0, 0}));
    EXPECT_EQ(P("1000"), (A{0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(P("0050"), (A{50, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(P("007"), (A{7, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(P(""), CurrencyUtils::GetDefaultCurrency());
    EXPECT_EQ(P("999999999999999999999"), (A{999, 999, 999, 999, 999, 999, 999}));

    // The full form pads every group below the top one to three digits: 5, 34, 1 gives
    // "1,034,005". The short form cuts instead of rounding, so 1,999,999 is "1M", and it has no
    // suffix below a million.
    struct Text {
        A amount;
        const char* full;
        const char* shortText;
    };
    const Text texts[] = {
        {{5, 34, 1, 0, 0, 0, 0}, "1,034,005", "1M"},
        {{7, 0, 2, 0, 0, 0, 0}, "2,000,007", "2M"},
        {{999, 0, 0, 0, 0, 0, 0}, "999", "999"},
        {{0, 0, 999, 0, 0, 0, 0}, "999,000,000", "999M"},
        {{0, 0, 0, 1, 0, 0, 0}, "1,000,000,000", "1B"},
        {{5, 34, 0, 0, 0, 0, 0}, "34,005", "34005"},
        {{0, 1, 0, 0, 0, 0, 0}, "1,000", "1000"},
        {{999, 999, 1, 0, 0, 0, 0}, "1,999,999", "1M"},
        {{999, 999, 0, 0, 0, 0, 0}, "999,999", "999999"},
        {{0, 0, 0, 0, 7, 0, 0}, "7,000,000,000,000", "7T"},
        {{0, 0, 0, 0, 0, 12, 0}, "12,000,000,000,000,000", "12Qa"},
        {{0, 0, 0, 0, 0, 0, 1000}, "1000,000,000,000,000,000,000", "1000Qi"},
        {{0, 0, 0, 0, 0, 0, 0}, "0", "0"},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(CurrencyUtils::GetCountToFullString(t.amount), t.full);
        EXPECT_EQ(CurrencyUtils::GetCountToString(t.amount), t.shortText);
    }

    // equal balance and price: enough, and paying leaves zero
    A balance = P("2500");
    EXPECT_TRUE(CurrencyUtils::IsMore(balance, "2500"));
    EXPECT_TRUE(CurrencyUtils::Subtract(balance, "2500"));
    EXPECT_EQ(balance, A{});
    // one unit short: not enough, unchanged
    A shortOne{499, 2, 0, 0, 0, 0, 0};
    EXPECT_FALSE(CurrencyUtils::IsMore(shortOne, "2500"));
    EXPECT_EQ(shortOne, (A{499, 2, 0, 0, 0, 0, 0}));
    // carries
    A carry{999, 999, 0, 0, 0, 0, 0};
    CurrencyUtils::Plus(carry, "1");
    EXPECT_EQ(carry, (A{0, 0, 1, 0, 0, 0, 0}));
    A top{999, 999, 999, 999, 999, 999, 999};
    CurrencyUtils::Plus(top, "1");
    EXPECT_EQ(top, (A{0, 0, 0, 0, 0, 0, 1000}));
    // never below zero
    A little = P("15");
    CurrencyUtils::Subtract(little, P("1000000"));
    EXPECT_EQ(little, A{});
    // the amount forms
    A base = P("500");
    CurrencyUtils::Merge(base, P("700"));
    // 500 + 700 is 1,200: group 0 keeps 200 and 1 is carried into group 1.
    EXPECT_EQ(base, (A{200, 1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(CurrencyUtils::IsMore(base, P("1200")));
    EXPECT_FALSE(CurrencyUtils::IsMore(base, P("1201")));
}

TEST(CurrencyUtils, RefusedTextsChangeNothing) {
    // The last text has 22 digits, one more than the groups can take.
    for (const char* bad : {"12a", "-5", " 5", "1,000", "1.5", "+3", "1000000000000000000000"}) {
        std::string error;
        A a = P("777");
        EXPECT_FALSE(CurrencyUtils::Plus(a, bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        // False means that the text was refused, not that the balance was too small: a price above
        // the balance returns true and leaves zero.
        EXPECT_FALSE(CurrencyUtils::Subtract(a, bad)) << bad;
        EXPECT_FALSE(CurrencyUtils::IsMore(a, bad)) << bad;
        EXPECT_EQ(a, P("777")) << bad;
        EXPECT_EQ(CurrencyUtils::GetNumberStringToCurrency(bad), A{}) << bad;
        // Starts from 5 so that a write to the output on refusal would be seen.
        A out = P("5");
        EXPECT_FALSE(CurrencyUtils::TryParse(bad, out)) << bad;
        EXPECT_EQ(out, P("5")) << bad;
    }
}

TEST(CurrencyUtils, GroupSixGrowsWithoutWrapping) {
    // Far past the 32-bit range of one group: still exact.
    A a{0, 0, 0, 0, 0, 0, 3'000'000'000LL};
    // Target and source are the same object here, so a group must not be read again after it has
    // been changed.
    CurrencyUtils::Merge(a, a);
    EXPECT_EQ(a[6], 6'000'000'000LL);
    EXPECT_EQ(CurrencyUtils::GetCountToString(a), "6000000000Qi");
    EXPECT_TRUE(CurrencyUtils::IsMore(a, "999999999999999999999"));
    // At the very top additions pin instead of turning negative.
    A huge{999, 999, 999, 999, 999, 999, INT64_MAX};
    // The 1 carries through six groups of 999 and meets a last group already at its maximum.
    CurrencyUtils::Plus(huge, "1");
    EXPECT_EQ(huge[6], INT64_MAX);
    EXPECT_GE(huge[0], 0);
    EXPECT_TRUE(CurrencyUtils::IsMore(huge, "999999999999999999999"));
}

// Reference arithmetic on a native 128-bit integer, far wider than any amount used here.
using Big = __int128;
// The value of one unit in group 6. Ten to the 21st does not fit in 64 bits, so the products with
// 1000 below rely on this being a Big.
const Big kE18 = static_cast<Big>(1'000'000'000'000'000'000LL);

// Amounts are compared as decimal text because a 128-bit integer has no standard stream output.
// Expects v >= 0; a negative value would give no digits.
std::string Dec(Big v) {
    if (v == 0) return "0";
    std::string s;
    for (; v > 0; v /= 10) s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    return s;
}
// Works down from the top group: 5, 34, 1 gives 1, then 1,034, then 1,034,005.
Big ValueOf(const A& a) {
    Big v = 0;
    for (int i = 6; i >= 0; --i) v = v * 1000 + a[i];
    return v;
}
bool Normalised(const A& a) {
    for (int i = 0; i < 6; ++i)
        if (a[i] < 0 || a[i] > 999) return false;
    return a[6] >= 0;
}
// From 10^21 on, the digits above the last 18 form one group without commas, so 10^21 begins with
// "1000,". Below that, ordinary grouping gives the same text.
std::string RefFull(Big v) {
    std::string s = Dec(v);
    std::string head, tail;
    if (v >= kE18 * 1000) {  // what lies above 10^18 stays one group
        head = s.substr(0, s.size() - 18);
        tail = s.substr(s.size() - 18);
    } else {
        tail = s;
    }
    std::string grouped;
    for (size_t i = 0; i < tail.size(); ++i) {
        if (i > 0 && (tail.size() - i) % 3 == 0) grouped += ',';
        grouped += tail[i];
    }
    return head.empty() ? grouped : head + "," + grouped;
}
std::string RefShort(Big v) {
    const char* suffix[] = {"M", "B", "T", "Qa", "Qi"};
    // Starts at 10^18 for "Qi" and falls by a factor of 1000 per suffix, down to 10^6 for "M". The
    // first unit that fits wins and the division drops the rest.
    Big unit = kE18;
    for (int k = 4; k >= 0; --k, unit /= 1000)
        if (v >= unit) return Dec(v / unit) + suffix[k];
    return Dec(v);
}

// Values near every group boundary, and plain random ones, as decimal texts of 0 to 21 digits.
std::string Sample(engine::Random& r) {
    Big v;
    // The upper bound of Range is excluded, so this branch is taken one time in four. No digits at
    // all is a valid text for zero.
    if (r.Range(0, 3) == 0) {
        std::string digits;
        const int n = r.Range(0, 22);
        for (int i = 0; i < n; ++i) digits += static_cast<char>('0' + r.Range(0, 10));
        return digits;
    }
    Big unit = 1;
    const int k = r.Range(0, 7);
    for (int i = 0; i < k; ++i) unit *= 1000;
    // One to three units, moved by at most 2: with k = 2 this can give 999,998 or 1,000,001, on
    // either side of a carry.
    v = unit * r.Range(1, 4) + r.Range(-2, 3);
    // With k = 0 the value can be 1 - 2 = -1, and a minus sign would be refused by the parser.
    if (v < 0) v = 0;
    if (v >= kE18 * 1000) v = kE18 * 1000 - 1 - r.Range(0, 3);
    if (r.Range(0, 4) == 0) return "00" + Dec(v).substr(0, 19);  // leading zeros
    return Dec(v);
}

TEST(CurrencyUtils, AgreesWithBigIntegerArithmeticAroundGroupBoundaries) {
    // A fixed seed makes a failing pair come up again on the next run.
    engine::Random r(20261226);
    for (int n = 0; n < 20000; ++n) {
        const std::string ta = Sample(r), tb = Sample(r);
        A a = P(ta.c_str()), b = P(tb.c_str());
        const Big va = ValueOf(a), vb = ValueOf(b);
        ASSERT_TRUE(Normalised(a)) << ta;
        // parse gives the text's value
        Big parsed = 0;
        for (char c : ta) parsed = parsed * 10 + (c - '0');
        ASSERT_EQ(Dec(va), Dec(parsed)) << ta;
        ASSERT_EQ(CurrencyUtils::GetCountToFullString(a), RefFull(va)) << ta;
        ASSERT_EQ(CurrencyUtils::GetCountToString(a), RefShort(va)) << ta;
        // Equal amounts count as enough, hence >=; the text and the amount overloads must agree.
        ASSERT_EQ(CurrencyUtils::IsMore(a, tb), va >= vb) << ta << " vs " << tb;
        ASSERT_EQ(CurrencyUtils::IsMore(a, b), va >= vb) << ta << " vs " << tb;

        A sum = a;
        ASSERT_TRUE(CurrencyUtils::Plus(sum, tb));
        ASSERT_TRUE(Normalised(sum));
        ASSERT_EQ(Dec(ValueOf(sum)), Dec(va + vb)) << ta << " + " << tb;
        ASSERT_EQ(CurrencyUtils::GetCountToFullString(sum), RefFull(va + vb));
        ASSERT_EQ(CurrencyUtils::GetCountToString(sum), RefShort(va + vb));
        // Adds the other way round and through the amount form, so order and form must not matter.
        A merged = b;
        CurrencyUtils::Merge(merged, a);
        ASSERT_EQ(merged, sum);

        A diff = a;
        ASSERT_TRUE(CurrencyUtils::Subtract(diff, tb));
        ASSERT_TRUE(Normalised(diff));
        ASSERT_EQ(Dec(ValueOf(diff)), Dec(va >= vb ? va - vb : 0)) << ta << " - " << tb;
        // sums keep growing in group 6 and stay comparable
        ASSERT_TRUE(CurrencyUtils::IsMore(sum, a));
        // For a = 5 and b = 2 this compares 3 with 7. The difference reaches the sum only when b
        // is zero and both equal a.
        ASSERT_EQ(CurrencyUtils::IsMore(diff, sum), vb == 0);
    }
}

}  // namespace
