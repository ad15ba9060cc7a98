/*
 * Checks the decimal type mainly through its text: operands are parsed from strings, put through
 * one operation, and the result is printed and compared, so a wrong scale fails just as a wrong
 * value does. Two tables drive parsing and arithmetic, and in both a null expected text means the
 * call must yield no value. The other tests cover comparison, conversion to and from native
 * numbers, and rounding for display. One fixture switches the process locale, the only global
 * state touched here, and puts it back afterwards.
 */
#include "engine/data/Decimal.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using engine::Decimal;

namespace {

// A literal that does not parse is reported with its text, but the test goes on with a default
// Decimal. EXPECT is needed here: the ASSERT macros return without a value, which a function
// returning Decimal cannot do.
Decimal D(const char* s) {
    auto d = Decimal::Parse(s);
    EXPECT_TRUE(d.has_value()) << s;
    return d.value_or(Decimal());
}

struct TextCase {
    const char* in;
    const char* out;  // nullptr: rejected
};

// The scale is the number of digits after the point, and it survives parsing: "2.50" prints both
// places. Outer spaces, a plus sign and surplus leading zeros are dropped, and a zero loses its
// minus but not its places, so "-0.00" gives "0.00".
TEST(Decimal, ParsesAndPrintsKeepingScale) {
    // At most 28 places are kept. The two long rows ending in 15 and 25 have 29, so each is a tie
    // on its last digit: 1.5 units go up to 2 and 2.5 units go down to 2, both the even neighbour.
    const TextCase cases[] = {
        {"0", "0"},
        {"2.50", "2.50"},
        {"-0.75", "-0.75"},
        {"+7", "7"},
        {" 12.5 ", "12.5"},
        {"007.0", "7.0"},
        {".5", "0.5"},
        {"5.", "5"},
        {"-0.00", "0.00"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},  // the largest magnitude
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
        // more places than fit: rounded half to even
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
        {"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
        {"1.23456789012345678901234567891", "1.2345678901234567890123456789"},
        {"79228162514264337593543950336", nullptr},  // one past the largest
        {"", nullptr},
        {"-", nullptr},
        {"1,000", nullptr},
        {"1e3", nullptr},
        {"1.2.3", nullptr},
        {"abc", nullptr},
    };
    for (const auto& c : cases) {
        auto d = Decimal::Parse(c.in);
        // Rejected rows end here, because the lines below dereference d. For the same reason the
        // next check is an ASSERT: it leaves the test before an empty optional is read.
        if (!c.out) {
            EXPECT_FALSE(d.has_value()) << c.in;
            continue;
        }
        ASSERT_TRUE(d.has_value()) << c.in;
        EXPECT_EQ(d->ToString(), c.out) << c.in;
    }
}

struct OpCase {
    const char* a;
    char op;
    const char* b;
    const char* result;  // nullptr: out of range / error
};

// A sum or difference takes the larger scale of its operands (2 + 0.50 = 2.50), and a product adds
// the scales (2.50 * 2.0 = 5.000). In the quotient rows, places are added only until the result is
// exact or the 28 places are used up: 10 / 4 = 2.5, while 1 / 3 fills them all.
TEST(Decimal, ArithmeticFollowsScaleRules) {
    // Example of a lost place: 7922816251426433759354395033.5 + 0.1 ends in 033.6, and its digits
    // without the point are one past the largest magnitude. The single place is dropped and .6
    // rounds up, giving 034 at the end.
    const OpCase cases[] = {
        {"1.5", '+', "1.5", "3.0"},
        {"2", '+', "0.50", "2.50"},
        {"3", '+', "1", "4"},
        {"0.1", '+', "0.2", "0.3"},
        {"100", '+', "3", "103"},
        {"110", '+', "2.5", "112.5"},
        {"1.00", '-', "0.25", "0.75"},
        {"0.5", '-', "0.75", "-0.25"},
        {"-1.5", '+', "1.5", "0.0"},
        // either side of the narrow sum (magnitudes below 2^64, scales at most 9 apart) and the wide one
        {"18446744073709551615", '+', "0.000000001", "18446744073709551615.000000001"},
        {"18446744073709551616", '+', "1", "18446744073709551617"},
        {"1", '+', "0.0000000001", "1.0000000001"},
        {"-0.5", '-', "-0.5", "0.0"},
        {"0.25", '-', "1", "-0.75"},
        {"-2", '+', "0.125", "-1.875"},
        {"1.5", '*', "1.5", "2.25"},
        {"2.50", '*', "2.0", "5.000"},
        {"-3", '*', "0.1", "-0.3"},
        {"10", '/', "4", "2.5"},
        {"1", '/', "3", "0.3333333333333333333333333333"},
        {"2", '/', "3", "0.6666666666666666666666666667"},
        {"10", '/', "3", "3.3333333333333333333333333333"},
        {"1.00", '/', "2", "0.50"},
        {"6", '/', "0.5", "12"},
        {"-1", '/', "8", "-0.125"},
        {"1", '/', "0", nullptr},
        // past 96 bits a sum loses places; with none left it is out of range
        {"79228162514264337593543950335", '+', "0.4", "79228162514264337593543950335"},
        {"79228162514264337593543950335", '+', "1", nullptr},
        {"7922816251426433759354395033.5", '+', "0.1", "7922816251426433759354395034"},
        // a tie keeps the even last digit
        {"5000000000000000000000000.0335", '+', "0.00005", "5000000000000000000000000.0336"},
        {"5000000000000000000000000.0344", '+', "0.00005", "5000000000000000000000000.0344"},
        {"5000000000000000000000000.0344", '+', "0.000051", "5000000000000000000000000.0345"},
        {"79228162514264337593543950335", '*', "2", nullptr},
        {"0.0000000000000001", '*', "0.0000000000000001", "0.0000000000000000000000000000"},
        {"1.0000000000000000000000000001", '*', "1.0000000000000000000000000001",
         "1.0000000000000000000000000002"},
    };
    for (const auto& c : cases) {
        const Decimal a = D(c.a), b = D(c.b);
        std::optional<Decimal> r;
        // A new operator in the table needs a case here; without one r stays empty, which reads
        // the same as an out-of-range result.
        switch (c.op) {
            case '+':
                r = Decimal::TryAdd(a, b);
                break;
            case '-':
                r = Decimal::TrySubtract(a, b);
                break;
            case '*':
                r = Decimal::TryMultiply(a, b);
                break;
            case '/':
                r = Decimal::TryDivide(a, b);
                break;
        }
        const std::string what = std::string(c.a) + " " + c.op + " " + c.b;
        if (!c.result) {
            EXPECT_FALSE(r.has_value()) << what << " gave " << (r ? r->ToString() : "");
            continue;
        }
        ASSERT_TRUE(r.has_value()) << what;
        EXPECT_EQ(r->ToString(), c.result) << what;
    }
}

// The operators return a plain Decimal and so cannot report failure: 1 / 0 gives 0 here, where
// TryDivide gives no value.
TEST(Decimal, OperatorsGiveZeroOnErrorInsteadOfAborting) {
    EXPECT_EQ((Decimal(1) / Decimal(0)).ToString(), "0");
    Decimal sum = D("0.10");
    sum += D("0.05");
    EXPECT_EQ(sum.ToString(), "0.15");
}

TEST(Decimal, ComparesByValueNotScale) {
    EXPECT_EQ(D("2.50"), D("2.5"));
    EXPECT_LT(D("-1"), D("0"));
    // For negatives the larger magnitude is the smaller value.
    EXPECT_LT(D("-2.5"), D("-2.4"));
    EXPECT_GT(D("0.0000000000000000000000000001"), D("0"));
    EXPECT_EQ(D("-0.0"), D("0"));
    EXPECT_LT(D("79228162514264337593543950334"), D("79228162514264337593543950335"));
    // The scales must be brought together before comparing: the bare digits 15 and 149999 would
    // give the opposite order.
    EXPECT_GT(D("1.5"), D("1.49999"));
}

TEST(Decimal, ConvertsToAndFromNumbers) {
    EXPECT_EQ(Decimal(int64_t{-42}).ToString(), "-42");
    // The magnitude of INT64_MIN does not fit in int64_t, so the constructor cannot get it by
    // plain signed negation.
    EXPECT_EQ(Decimal(INT64_MIN).ToString(), "-9223372036854775808");
    EXPECT_EQ(Decimal(UINT64_MAX).ToString(), "18446744073709551615");
    EXPECT_EQ((Decimal(3u) + 1LL).ToString(), "4");
    EXPECT_EQ(Decimal::FromDouble(0.1)->ToString(), "0.1");
    EXPECT_EQ(Decimal::FromDouble(2.5)->ToString(), "2.5");
    // A double is taken at fifteen significant digits, which is also why 0.1 comes out as "0.1"
    // and not as its long binary expansion.
    EXPECT_EQ(Decimal::FromDouble(1.0 / 3.0)->ToString(), "0.333333333333333");
    EXPECT_EQ(Decimal::FromFloat(0.1f)->ToString(), "0.1");
    // A float needs fewer digits than a double: 3.3f widened to double is about 3.29999995231628,
    // and fifteen digits would show that.
    EXPECT_EQ(Decimal::FromFloat(3.3f)->ToString(), "3.3");
    EXPECT_EQ(Decimal::FromDouble(-1e20)->ToString(), "-100000000000000000000");
    EXPECT_FALSE(Decimal::FromDouble(1e30).has_value());
    EXPECT_FALSE(Decimal::FromDouble(std::numeric_limits<double>::quiet_NaN()).has_value());
    EXPECT_DOUBLE_EQ(D("112.5").ToDouble(), 112.5);
    EXPECT_FLOAT_EQ(D("0.75").ToFloat(), 0.75f);
    // Conversion to an integer cuts toward zero for both signs. A value outside the target range
    // gives no value instead of wrapping, as 3000000000 does for 32 bits.
    EXPECT_EQ(D("7.9").ToInt32(), 7);
    EXPECT_EQ(D("-7.9").ToInt32(), -7);
    EXPECT_FALSE(D("3000000000").ToInt32().has_value());
    EXPECT_EQ(D("3000000000").ToInt64(), 3000000000LL);
}

// Restores the process locale however the test ends.
class DecimalInLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        // A null locale name only queries. The text is copied because a later setlocale call may
        // overwrite the buffer behind the returned pointer.
        const char* old = std::setlocale(LC_ALL, nullptr);
        saved = old ? old : "C";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved.c_str()); }
    std::string saved;
};

TEST_F(DecimalInLocale, TextIgnoresTheProcessLocale) {
    // A locale with ',' as its decimal mark must not change parsing or printing (scripts/setup.sh makes one).
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "no de_DE.UTF-8 locale: run scripts/setup.sh";
    // Without a comma locale really in force, the checks below would pass while proving nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(D("1.25").ToString(), "1.25");
    EXPECT_DOUBLE_EQ(D("1.25").ToDouble(), 1.25);
    EXPECT_EQ(Decimal::FromDouble(1.25)->ToString(), "1.25");
    EXPECT_FALSE(Decimal::Parse("1,25").has_value());
}

// Ties go away from zero here, unlike the half-to-even rule of parsing: 2.25 at one place gives
// 2.3, not 2.2. The argument is an upper limit on places, so 1.5 at three places is not padded,
// and a carry may add a digit, as 9.99 becomes 10.
TEST(Decimal, RoundsAwayFromZeroForDisplay) {
    EXPECT_EQ(D("2.25").RoundAwayFromZero(1).ToString(), "2.3");
    EXPECT_EQ(D("-2.25").RoundAwayFromZero(1).ToString(), "-2.3");
    EXPECT_EQ(D("2.24").RoundAwayFromZero(1).ToString(), "2.2");
    EXPECT_EQ(D("9.99").RoundAwayFromZero(0).ToString(), "10");
    EXPECT_EQ(D("1.5").RoundAwayFromZero(3).ToString(), "1.5");
}

}  // namespace
