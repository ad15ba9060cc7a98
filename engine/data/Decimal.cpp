/*
 * Decimal arithmetic on a sign, a magnitude below 2^96 and a scale of at most 28 places, so 1.50
 * is magnitude 150 at scale 2. Operations that can outgrow that range work on exact 256-bit
 * integers, and Reduce then rounds once, half to even, or reports that the value does not fit.
 * Division produces its digits itself and rounds by the same rule. FromParts builds the results
 * and keeps the invariants the other methods rely on. The Try functions return nothing on failure,
 * while the operators log an error and give zero.
 */
#include "engine/data/Decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/log/Log.h"

namespace engine {
namespace {

using u128 = unsigned __int128;
const u128 kLimit = static_cast<u128>(1) << 96;  // magnitudes stay below this

// Unsigned 256-bit integer: wide enough for a 96-bit magnitude times 10^56 or two magnitudes multiplied.
struct Wide {
    std::array<uint64_t, 4> w{};  // little-endian limbs

    static Wide From(u128 v) {
        Wide r;
        r.w[0] = static_cast<uint64_t>(v);
        r.w[1] = static_cast<uint64_t>(v >> 64);
        return r;
    }
    bool IsZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    bool Fits96() const { return w[3] == 0 && w[2] == 0 && (w[1] >> 32) == 0; }
    bool FitsU128() const { return w[3] == 0 && w[2] == 0; }
    u128 Low() const { return (static_cast<u128>(w[1]) << 64) | w[0]; }
    // False on overflow past 256 bits.
    bool MulSmall(uint64_t m) {
        // Limb times m plus carry is at most (2^64 - 1) * 2^64, so a step cannot overflow 128
        // bits. On false the limbs hold only the low 256 bits of the product.
        u128 carry = 0;
        for (auto& limb : w) {
            u128 p = static_cast<u128>(limb) * m + carry;
            limb = static_cast<uint64_t>(p);
            carry = p >> 64;
        }
        return carry == 0;
    }
    // A carry out of the top limb is lost, so both operands must leave headroom; the scaled
    // magnitudes and partial products added here stay below 2^192.
    void Add(const Wide& o) {
        u128 carry = 0;
        for (size_t i = 0; i < 4; ++i) {
            u128 s = static_cast<u128>(w[i]) + o.w[i] + carry;
            w[i] = static_cast<uint64_t>(s);
            carry = s >> 64;
        }
    }
    void Sub(const Wide& o) {  // requires *this >= o
        uint64_t borrow = 0;
        for (size_t i = 0; i < 4; ++i) {
            uint64_t a = w[i];
            uint64_t d = a - o.w[i] - borrow;
            // With equal limbs a borrow from below still has to pass on, hence the second case.
            borrow = (a < o.w[i] || (a == o.w[i] && borrow)) ? 1 : 0;
            w[i] = d;
        }
    }
    // Works from the top limb down. The remainder is below d at each step, so each partial
    // quotient fits in 64 bits; d must not be zero.
    uint64_t DivSmall(uint64_t d) {  // returns the remainder
        u128 rem = 0;
        for (int i = 3; i >= 0; --i) {
            u128 cur = (rem << 64) | w[i];
            w[i] = static_cast<uint64_t>(cur / d);
            rem = cur % d;
        }
        return static_cast<uint64_t>(rem);
    }
    static int Cmp(const Wide& a, const Wide& b) {
        for (int i = 3; i >= 0; --i) {
            if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
        }
        return 0;
    }
    bool Bit(int i) const { return (w[i / 64] >> (i % 64)) & 1; }
    // Quotient of *this by a divisor below 2^127 (binary long division); the remainder in `rem`.
    Wide DivMod(u128 d, u128& rem) const {
        Wide q;
        u128 r = 0;
        for (int i = 255; i >= 0; --i) {
            // r is below d before the shift, so with d under 2^127 the doubled value still fits in
            // 128 bits.
            r = (r << 1) | (Bit(i) ? 1 : 0);
            if (r >= d) {
                r -= d;
                q.w[i / 64] |= static_cast<uint64_t>(1) << (i % 64);
            }
        }
        rem = r;
        return q;
    }
};

// 10^19 is the largest power of ten a 64-bit factor can hold, so n = 47 goes as 19, 19 and then
// 10^9. False on overflow past 256 bits.
bool MulPow10(Wide& v, int n) {
    for (; n >= 19; n -= 19)
        if (!v.MulSmall(10000000000000000000ull)) return false;
    uint64_t m = 1;
    for (int i = 0; i < n; ++i) m *= 10;
    return v.MulSmall(m);
}

// Brings an exact value m * 10^-scale into range (below 2^96, at most 28 places), dropping places with
// rounding half to even. Nullopt when it does not fit even with no places.
std::optional<Decimal> Reduce(Wide m, int scale, bool negative, bool sticky = false) {
    // A negative scale stands for trailing zeros: 5 at scale -2 becomes 500 at scale 0.
    if (scale < 0) {
        if (!MulPow10(m, -scale)) return std::nullopt;
        scale = 0;
    }
    uint64_t lastDigit = 0;
    bool dropped = false;
    while (!m.Fits96() || scale > Decimal::kMaxScale) {
        // No places are left to drop, so the whole part itself is too large.
        if (scale == 0) return std::nullopt;
        // Only the last dropped digit decides the rounding; earlier ones are folded into sticky
        // before being overwritten, so a half is told from slightly more than a half.
        if (dropped) sticky = sticky || lastDigit != 0;
        lastDigit = m.DivSmall(10);
        dropped = true;
        --scale;
    }
    if (dropped) {
        u128 q = m.Low();
        // With q ending in 2, dropped digits 50 leave it at 2 and 51 raise it to 3; with q ending
        // in 3, dropped digits 50 raise it to 4.
        const bool up = lastDigit > 5 || (lastDigit == 5 && (sticky || (q & 1)));
        if (up) {
            ++q;
            if (q == kLimit) {
                if (scale == 0) return std::nullopt;
                // 2^96 is even and ends in 6, so the re-rounded value is exact enough: round half up.
                u128 r = q % 10;
                q /= 10;
                if (r >= 5) ++q;
                --scale;
            }
        }
        return Decimal::FromParts(q, scale, negative);
    }
    return Decimal::FromParts(m.Low(), scale, negative);
}

// The scale must not be below d's own, as places are only added here; callers pass the larger of
// two scales.
Wide Scaled(const Decimal& d, int scale) {
    Wide w = Wide::From(d.Magnitude());
    MulPow10(w, scale - d.Scale());  // at most 2^96 * 10^28: fits
    return w;
}

u128 Pow10(int n) {
    u128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// Covers scale differences 0 to 9, which is why the short path in AddSigned tests for at most 9;
// widening that test needs a longer table.
constexpr std::array<uint64_t, 10> kSmallPow10 = {1,         10,         100,         1000,       10000,
                                                  100000,    1000000,    10000000,    100000000,  1000000000};

// Brings both operands to the larger scale, then adds magnitudes when the signs agree or takes the
// smaller from the larger when they differ. 1.5 - 0.25 becomes 150 - 25 at scale 2, giving 1.25.
std::optional<Decimal> AddSigned(const Decimal& a, const Decimal& b, bool negateB) {
    const bool bNeg = negateB ? !b.IsNegative() : b.IsNegative();
    const int scale = std::max(a.Scale(), b.Scale());
    const u128 small = static_cast<u128>(1) << 64;
    if (a.Magnitude() < small && b.Magnitude() < small && std::abs(a.Scale() - b.Scale()) <= 9) {
        // The usual case (table stats, prices): below 2^64 * 10^9 < 2^94 each, so the sum stays below 2^96
        // and nothing rounds; the same result as the wide path, without it.
        const u128 x = a.Magnitude() * kSmallPow10[static_cast<size_t>(scale - a.Scale())];
        const u128 y = b.Magnitude() * kSmallPow10[static_cast<size_t>(scale - b.Scale())];
        if (a.IsNegative() == bNeg) return Decimal::FromParts(x + y, scale, a.IsNegative());
        if (x >= y) return Decimal::FromParts(x - y, scale, a.IsNegative() && x != y);
        return Decimal::FromParts(y - x, scale, bNeg);
    }
    Wide x = Scaled(a, scale);
    Wide y = Scaled(b, scale);
    if (a.IsNegative() == bNeg) {
        x.Add(y);
        return Reduce(x, scale, a.IsNegative());
    }
    // Sub needs the larger value on the left, so the order picks both the operand and the sign of
    // the result.
    int c = Wide::Cmp(x, y);
    if (c >= 0) {
        x.Sub(y);
        return Reduce(x, scale, a.IsNegative() && c != 0);
    }
    y.Sub(x);
    return Reduce(y, scale, bNeg);
}

}  // namespace

Decimal Decimal::FromInt64(int64_t v) {
    const bool negative = v < 0;
    // Negated in 128 bits because -INT64_MIN does not exist in 64.
    return FromParts(negative ? static_cast<u128>(-(static_cast<__int128>(v))) : static_cast<u128>(v), 0,
                     negative);
}

// Parts out of range are clamped without any report, so callers must check the range first, as
// Reduce does.
Decimal Decimal::FromParts(unsigned __int128 magnitude, int scale, bool negative) {
    Decimal d;
    if (scale < 0) scale = 0;
    if (scale > kMaxScale) scale = kMaxScale;
    if (magnitude >= kLimit) magnitude = kLimit - 1;
    d.magnitude_ = magnitude;
    d.scale_ = static_cast<uint8_t>(scale);
    // Zero never carries a sign, so there is no "-0" to print or compare.
    d.negative_ = negative && magnitude != 0;
    return d;
}

// Takes spaces or tabs around the number, one sign and one point; exponents and group separators
// are refused. "5." and ".5" pass, and trailing zeros are kept, so "1.50" has scale 2.
std::optional<Decimal> Decimal::Parse(std::string_view text) {
    size_t i = 0, n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    while (n > i && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    Wide m;
    int scale = 0, significant = 0;
    bool seenPoint = false, anyDigit = false, sticky = false;
    for (; i < n; ++i) {
        char c = text[i];
        if (c == '.') {
            if (seenPoint) return std::nullopt;
            seenPoint = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        anyDigit = true;
        // 60 significant digits are far more than fit; later ones only matter for rounding.
        if (significant < 60) {
            m.MulSmall(10);
            m.Add(Wide::From(static_cast<u128>(c - '0')));
            // Counts just the places taken into m, so later digits that are skipped leave the
            // value correctly scaled.
            if (seenPoint) ++scale;
            // Leading zeros do not use up the 60: "0.001" ends with scale 3 and one significant
            // digit.
            if (significant > 0 || c != '0') ++significant;
        } else if (seenPoint) {
            sticky = sticky || c != '0';
        } else {
            return std::nullopt;  // far out of range
        }
    }
    // Catches empty text, a lone sign and a lone point.
    if (!anyDigit) return std::nullopt;
    return Reduce(m, scale, negative, sticky);
}

Decimal Decimal::ParseOr(std::string_view text) { return ParseOr(text, Decimal()); }
Decimal Decimal::ParseOr(std::string_view text, const Decimal& fallback) {
    auto d = Parse(text);
    return d ? *d : fallback;
}

namespace {
// Prints v with the given count of significant digits, rewrites that as plain decimal text and
// lets Parse do the range check and rounding.
std::optional<Decimal> FromBinary(double v, int digits) {
    if (!std::isfinite(v)) return std::nullopt;
    if (v == 0) return Decimal();
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    size_t e = s.find('e');
    std::string_view mant = s.substr(0, e);
    int exp = 0;
    // from_chars does not accept a leading plus, so it is stepped over.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
    bool negative = mant[0] == '-';
    std::string ds;
    for (char c : mant)
        if (c >= '0' && c <= '9') ds += c;
    while (ds.size() > 1 && ds.back() == '0') ds.pop_back();
    // value = 0.ds * 10^(exp+1)
    int pointPos = exp + 1;
    // Here the value is at least 10^29, beyond 2^96 (about 7.9 * 10^28). Exactly 29 whole digits
    // may still fit, which Parse decides.
    if (pointPos > 29) return std::nullopt;
    std::string text = negative ? "-" : "";
    // 0.05 prints with exponent -2, so pointPos is -1 and one zero goes between the point and the
    // 5.
    if (pointPos <= 0) {
        text += "0.";
        text.append(static_cast<size_t>(-pointPos), '0');
        text += ds;
    } else if (static_cast<size_t>(pointPos) >= ds.size()) {
        text += ds;
        text.append(static_cast<size_t>(pointPos) - ds.size(), '0');
    } else {
        // 1234.5 has digits 12345 and pointPos 4, so the point follows the fourth digit.
        text += ds.substr(0, static_cast<size_t>(pointPos));
        text += '.';
        text += ds.substr(static_cast<size_t>(pointPos));
    }
    return Decimal::Parse(text);
}
}  // namespace

// Fifteen digits turn the double nearest 0.1 into exactly 0.1, but longer integers lose their
// tail: 9007199254740992 becomes 9007199254740990.
std::optional<Decimal> Decimal::FromDouble(double v) { return FromBinary(v, 15); }
// Widening is exact, and seven digits then hide the float's binary tail: 0.1f gives 0.1, not
// 0.10000000149.
std::optional<Decimal> Decimal::FromFloat(float v) { return FromBinary(static_cast<double>(v), 7); }

// Collects digits lowest first and pads with zeros until one stands before the point: magnitude 5
// at scale 2 gives "0.05". Trailing zeros are printed.
std::string Decimal::ToString() const {
    char digits[40];
    int len = 0;
    u128 m = magnitude_;
    do {
        digits[len++] = static_cast<char>('0' + static_cast<int>(m % 10));
        m /= 10;
    } while (m != 0);
    while (len <= scale_) digits[len++] = '0';
    std::string out;
    out.reserve(static_cast<size_t>(len) + 2);
    if (IsNegative()) out += '-';
    for (int i = len - 1; i >= 0; --i) {
        out += digits[i];
        if (i == scale_ && scale_ > 0) out += '.';
    }
    return out;
}

// Going through text leaves the rounding to from_chars, which picks the nearest double in one
// step.
double Decimal::ToDouble() const {
    std::string s = ToString();
    double d = 0;
    std::from_chars(s.data(), s.data() + s.size(), d);
    return d;
}

// Parsed straight to float, as going through double would round twice.
float Decimal::ToFloat() const {
    std::string s = ToString();
    float f = 0;
    std::from_chars(s.data(), s.data() + s.size(), f);
    return f;
}

// Drops the fraction, so 2.9 gives 2 and -2.9 gives -2.
std::optional<int64_t> Decimal::ToInt64() const {
    u128 whole = magnitude_ / Pow10(scale_);
    if (IsNegative()) {
        // The negative side reaches one further than the positive, so INT64_MIN converts.
        if (whole > static_cast<u128>(INT64_MAX) + 1) return std::nullopt;
        return static_cast<int64_t>(-static_cast<__int128>(whole));
    }
    if (whole > static_cast<u128>(INT64_MAX)) return std::nullopt;
    return static_cast<int64_t>(whole);
}

std::optional<int32_t> Decimal::ToInt32() const {
    auto v = ToInt64();
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*v);
}

std::optional<Decimal> Decimal::TryAdd(const Decimal& a, const Decimal& b) { return AddSigned(a, b, false); }
std::optional<Decimal> Decimal::TrySubtract(const Decimal& a, const Decimal& b) {
    return AddSigned(a, b, true);
}

std::optional<Decimal> Decimal::TryMultiply(const Decimal& a, const Decimal& b) {
    Wide p = Wide::From(a.magnitude_);
    // b < 2^96: multiply by its two 48-bit halves to stay within 64-bit steps.
    Wide hi = p;
    const uint64_t lo48 = static_cast<uint64_t>(b.magnitude_ & ((static_cast<u128>(1) << 48) - 1));
    const uint64_t hi48 = static_cast<uint64_t>(b.magnitude_ >> 48);
    p.MulSmall(lo48);
    hi.MulSmall(hi48);
    hi.MulSmall(static_cast<uint64_t>(1) << 48);
    p.Add(hi);
    // Scales add up, to 56 at most: 1.50 * 2.0 is 3000 at scale 3. The product is exact until this
    // single rounding.
    return Reduce(p, a.scale_ + b.scale_, a.IsNegative() != b.IsNegative());
}

// Long division: a whole quotient first, then one decimal place per round until the remainder is
// zero or there is no room. 1 / 8 goes through 0, 1, 12 and 125, ending as 0.125 at scale 3.
std::optional<Decimal> Decimal::TryDivide(const Decimal& a, const Decimal& b) {
    if (b.IsZero()) return std::nullopt;
    const bool negative = a.IsNegative() != b.IsNegative();
    int scale = std::max(0, a.scale_ - b.scale_);
    Wide n = Wide::From(a.magnitude_);
    MulPow10(n, scale - a.scale_ + b.scale_);  // exponent 0..28: fits
    u128 r = 0;
    Wide qw = n.DivMod(b.magnitude_, r);
    // Too large a quotient occurs only at scale 0, since otherwise it cannot exceed a's magnitude;
    // so there are no places to give up.
    if (!qw.Fits96()) return std::nullopt;
    u128 q = qw.Low();
    const u128 d = b.magnitude_;
    while (r != 0 && scale < kMaxScale) {
        u128 r10 = r * 10;
        u128 q10 = q * 10 + r10 / d;
        // Stops before q outgrows 96 bits; q and r still belong together, so the rounding below
        // stays exact.
        if (q10 >= kLimit) break;
        q = q10;
        r = r10 % d;
        ++scale;
    }
    if (r != 0) {
        // Compares the remainder with half the divisor, a tie going to the even q.
        u128 twice = r * 2;
        if (twice > d || (twice == d && (q & 1))) {
            ++q;
            if (q == kLimit) {
                if (scale == 0) return std::nullopt;
                u128 rr = q % 10;
                q /= 10;
                if (rr >= 5) ++q;
                --scale;
            }
        }
    }
    return FromParts(q, scale, negative);
}

Decimal Decimal::operator-() const {
    Decimal d = *this;
    d.negative_ = !negative_ && magnitude_ != 0;
    return d;
}

namespace {
// Callers that must tell a failure from a real zero need the Try functions.
Decimal OrZero(std::optional<Decimal> r, const char* what) {
    if (r) return *r;
    Log::Error(std::string("Decimal: ") + what);
    return Decimal();
}
}  // namespace

Decimal operator+(const Decimal& a, const Decimal& b) {
    return OrZero(Decimal::TryAdd(a, b), "sum out of range");
}
Decimal operator-(const Decimal& a, const Decimal& b) {
    return OrZero(Decimal::TrySubtract(a, b), "difference out of range");
}
Decimal operator*(const Decimal& a, const Decimal& b) {
    return OrZero(Decimal::TryMultiply(a, b), "product out of range");
}
Decimal operator/(const Decimal& a, const Decimal& b) {
    return OrZero(Decimal::TryDivide(a, b), b.IsZero() ? "division by zero" : "quotient out of range");
}

// Compares values, not representations: 1.5 and 1.50 are equal, as both become 150 at scale 2.
int Decimal::Compare(const Decimal& a, const Decimal& b) {
    const bool an = a.IsNegative(), bn = b.IsNegative();
    if (a.IsZero() && b.IsZero()) return 0;
    if (an != bn) return an ? -1 : 1;
    const int scale = std::max(a.scale_, b.scale_);
    int c = Wide::Cmp(Scaled(a, scale), Scaled(b, scale));
    // Of two negatives, the one with the larger magnitude is the smaller.
    return an ? -c : c;
}

Decimal Decimal::RoundAwayFromZero(int places) const {
    if (places < 0) places = 0;
    // Never adds places, so 1.5 asked for 3 places stays at scale 1.
    if (places >= scale_) return *this;
    const u128 div = Pow10(scale_ - places);
    u128 q = magnitude_ / div;
    const u128 r = magnitude_ % div;
    if (r * 2 >= div) ++q;
    return FromParts(q, places, negative_);
}

}  // namespace engine
