#pragma once
// An exact decimal number that keeps its scale: a 96-bit magnitude, a sign and 0..28 decimal places,
// 28-29 significant digits. "1.5" + "1.5" prints "3.0"; "2.50" stays "2.50".
//
// Scale rules: + and - give the larger scale of the two; * gives the sum of the scales; / gives the exact
// quotient at the dividend's scale minus the divisor's (at least 0), extended only as far as needed to be
// exact, up to 28 places. When a result does not fit 96 bits it loses decimal places, rounded half to even.
// A result too large even with no decimal places, or a division by zero, is an error: the Try forms return
// nullopt, the operators log it and give 0. Text is always read and written with '.', whatever the locale.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Decimal {
  public:
    static constexpr int kMaxScale = 28;

    constexpr Decimal() = default;
    // Any whole number, implicitly, like a number literal.
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Decimal(T v) {  // NOLINT
        if constexpr (std::is_signed_v<T>)
            *this = FromInt64(static_cast<int64_t>(v));
        else
            *this = FromParts(static_cast<unsigned __int128>(v), 0, false);
    }
    static Decimal FromInt64(int64_t v);
    // magnitude * 10^-scale (scale clamped to 0..28), negative when `negative`.
    static Decimal FromParts(unsigned __int128 magnitude, int scale, bool negative);

    // Decimal text: optional surrounding spaces, optional '+'/'-', digits with at most one '.'; no group
    // separators or exponent. More than 28 places (or more digits than fit) round half to even.
    static std::optional<Decimal> Parse(std::string_view text);
    // Parse, or `fallback` (0) when the text is not a number.
    static Decimal ParseOr(std::string_view text);
    static Decimal ParseOr(std::string_view text, const Decimal& fallback);
    // The nearest decimal of 15 significant digits (7 for float), trailing zeros dropped; nullopt for
    // NaN, infinities and values out of range.
    static std::optional<Decimal> FromDouble(double v);
    static std::optional<Decimal> FromFloat(float v);

    std::string ToString() const;
    double ToDouble() const;
    float ToFloat() const;
    // Truncated toward zero; nullopt when out of range.
    std::optional<int64_t> ToInt64() const;
    std::optional<int32_t> ToInt32() const;

    int Scale() const { return scale_; }
    bool IsNegative() const { return negative_ && magnitude_ != 0; }
    bool IsZero() const { return magnitude_ == 0; }
    unsigned __int128 Magnitude() const { return magnitude_; }

    static std::optional<Decimal> TryAdd(const Decimal& a, const Decimal& b);
    static std::optional<Decimal> TrySubtract(const Decimal& a, const Decimal& b);
    static std::optional<Decimal> TryMultiply(const Decimal& a, const Decimal& b);
    static std::optional<Decimal> TryDivide(const Decimal& a, const Decimal& b);

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
    Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
    Decimal& operator*=(const Decimal& b) { return *this = *this * b; }
    Decimal& operator/=(const Decimal& b) { return *this = *this / b; }

    // Numeric comparison: 2.50 == 2.5.
    friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
        return Compare(a, b) <=> 0;
    }
    static int Compare(const Decimal& a, const Decimal& b);

    // This value rounded to `places` decimal places, half away from zero (for display).
    Decimal RoundAwayFromZero(int places) const;

  private:
    unsigned __int128 magnitude_ = 0;  // < 2^96
    uint8_t scale_ = 0;
    bool negative_ = false;
};

}  // namespace engine
