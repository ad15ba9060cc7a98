/*
 * Turns digit text into seven base-1000 groups, calculates on them group by group and prints them
 * again. Addition and subtraction let groups leave 0..999 for a moment and then call Sort, which
 * carries and borrows until they fit; comparison subtracts on a copy and reads the sign that is
 * left. The text forms parse first and then hand over to the amount forms. No state is kept
 * between calls.
 */
#include "mission/CurrencyUtils.h"

#include <charconv>
#include <limits>

#include "core/GameUtils.h"
#include "engine/data/Format.h"
#include "engine/log/Log.h"

namespace {

constexpr int kLastGroup = 6;
// Normalised operands settle in one pass and a second finds nothing to do: 999 + 999 plus a carry
// is 1999, so one step of 1000 is enough. The limit matters for larger groups, which lose 1000 a
// pass.
constexpr int kMaxPasses = 21;

// Group arithmetic never wraps: a damaged stored amount or an absurd total pins at the integer's ends.
int64_t SatAdd(int64_t a, int64_t b) {
    int64_t r;
    // An addition overflows only when both operands have the same sign, so the sign of b tells
    // which end was passed.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}
int64_t SatSub(int64_t a, int64_t b) {
    int64_t r;
    // A subtraction overflows only when the signs differ, so a negative b means the top was
    // passed.
    if (__builtin_sub_overflow(a, b, &r))
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

// One pass of both sweeps; true when it changed something.
bool Pass(CurrencyAmount& g) {
    bool changed = false;
    // Going upwards lets one carry run through the whole amount in a single pass: {1000,999,0}
    // becomes {0,0,1}.
    for (int i = 0; i < kLastGroup; ++i) {
        if (g[i] >= 1000) {
            g[i] -= 1000;
            g[i + 1] = SatAdd(g[i + 1], 1);
            changed = true;
        }
    }
    // Borrows run upwards too: {-1,0,1} becomes {999,999,0}. A negative total pushes its minus
    // sign up into group 6, where Sort and IsMore look for it.
    for (int i = 0; i < kLastGroup; ++i) {
        if (g[i] < 0) {
            g[i] += 1000;
            g[i + 1] = SatSub(g[i + 1], 1);
            changed = true;
        }
    }
    return changed;
}

void AppendInt(std::string& out, int64_t v) {
    // The longest value, the minimum with its sign, takes 20 characters. to_chars writes no
    // terminator, hence the append up to r.ptr.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// "{0:000}" of a group: three digits with leading zeros.
void AppendThree(std::string& out, int64_t v) {
    if (v >= 0 && v <= 999) {
        out += static_cast<char>('0' + v / 100);
        out += static_cast<char>('0' + v / 10 % 10);
        out += static_cast<char>('0' + v % 10);
    } else {
        out += engine::Format("{0:000}", v);  // only for amounts that are not normalised
    }
}

}  // namespace

bool CurrencyUtils::TryParse(std::string_view numberString, CurrencyAmount& out, std::string* error) {
    // The length limit also keeps the group index in the loop below at 6 or less.
    if (numberString.size() > kMaxDigits) {
        if (error) *error = "currency text \"" + std::string(numberString) + "\" has more than 21 digits";
        return false;
    }
    for (char c : numberString) {
        if (c < '0' || c > '9') {
            if (error) *error = "currency text \"" + std::string(numberString) + "\" is not a decimal number";
            return false;
        }
    }
    CurrencyAmount r{};
    size_t end = numberString.size();
    // Cuts three digits at a time from the right: "1034005" gives 5, 34 and 1. An empty text skips
    // the loop and stays zero.
    for (size_t group = 0; end > 0; ++group) {
        const size_t start = end >= 3 ? end - 3 : 0;
        int64_t v = 0;
        for (size_t i = start; i < end; ++i) v = v * 10 + (numberString[i] - '0');
        r[group] = v;
        end = start;
    }
    out = r;
    return true;
}

namespace {
// Parses an amount text; a refused text is logged and its reason handed to the caller.
bool ParseOrReport(std::string_view text, CurrencyAmount& out, std::string* error) {
    std::string why;
    if (CurrencyUtils::TryParse(text, out, &why)) return true;
    engine::Log::Error("CurrencyUtils: " + why);
    if (error) *error = why;
    return false;
}
}  // namespace

CurrencyAmount CurrencyUtils::GetNumberStringToCurrency(std::string_view numberString, std::string* error) {
    CurrencyAmount r{};
    if (!ParseOrReport(numberString, r, error)) r = CurrencyAmount{};
    return r;
}

std::string CurrencyUtils::GetCountToFullString(const CurrencyAmount& currency) {
    std::string out;
    int i = kLastGroup;
    while (i >= 0 && currency[i] <= 0) --i;
    if (i < 0) return "0";
    // Seven groups reserve 44: the longest text is 19 digits plus six times a comma and three
    // digits, 43 in all.
    out.reserve(static_cast<size_t>(4 * (i + 1) + 16));
    AppendInt(out, currency[i]);
    for (--i; i >= 0; --i) {
        out += ',';
        AppendThree(out, currency[i]);
    }
    return out;
}

std::string CurrencyUtils::GetCountToString(const CurrencyAmount& currency) {
    static constexpr const char* kSuffix[] = {"", "", "M", "B", "T", "Qa", "Qi"};
    std::string out;
    // Lower groups are cut off, not rounded: 1,999,999 shows as "1M".
    for (int g = kLastGroup; g >= 2; --g) {
        if (currency[g] > 0) {
            AppendInt(out, currency[g]);
            out += kSuffix[g];
            return out;
        }
    }
    if (currency[1] > 0) {
        AppendInt(out, currency[1]);
        AppendThree(out, currency[0]);
        return out;
    }
    if (currency[0] > 0) {
        AppendInt(out, currency[0]);
        return out;
    }
    return "0";
}

bool CurrencyUtils::IsMore(const CurrencyAmount& src, std::string_view numString, std::string* error) {
    CurrencyAmount dst{};
    if (!ParseOrReport(numString, dst, error)) return false;
    return IsMore(src, dst);
}

bool CurrencyUtils::IsMore(const CurrencyAmount& src, const CurrencyAmount& dst) {
    // 1000 against 1 gives {-1,1}, which settles as {999,0} with group 6 at 0, so true; 1 against
    // 1000 ends with -1 in group 6.
    CurrencyAmount copy = src;
    for (size_t i = 0; i < kGroups; ++i) copy[i] = SatSub(copy[i], dst[i]);
    IsMore_Sort(copy);
    return copy[kLastGroup] >= 0;
}

bool CurrencyUtils::Plus(CurrencyAmount& aCurrency, std::string_view numString, std::string* error) {
    CurrencyAmount b{};
    if (!ParseOrReport(numString, b, error)) return false;
    Plus(aCurrency, b);
    return true;
}

void CurrencyUtils::Plus(CurrencyAmount& aCurrency, const CurrencyAmount& bCurrency) {
    for (size_t i = 0; i < kGroups; ++i) aCurrency[i] = SatAdd(aCurrency[i], bCurrency[i]);
    Sort(aCurrency);
}

void CurrencyUtils::Merge(CurrencyAmount& baseCurrency, const CurrencyAmount& addCurrency) {
    Plus(baseCurrency, addCurrency);
}

bool CurrencyUtils::Subtract(CurrencyAmount& aCurrency, std::string_view numString, std::string* error) {
    CurrencyAmount b{};
    if (!ParseOrReport(numString, b, error)) return false;
    Subtract(aCurrency, b);
    return true;
}

void CurrencyUtils::Subtract(CurrencyAmount& aCurrency, const CurrencyAmount& bCurrency) {
    GameUtils::Log("Subtract()");
    for (size_t i = 0; i < kGroups; ++i) aCurrency[i] = SatSub(aCurrency[i], bCurrency[i]);
    Sort(aCurrency);
}

void CurrencyUtils::Sort(CurrencyAmount& currency) {
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const bool changed = Pass(currency);
        if (currency[kLastGroup] < 0) {
            currency.fill(0);
            return;
        }
        if (!changed) return;
    }
}

// Clamping a negative total to zero, as Sort does, would make IsMore true for every pair.
void CurrencyUtils::IsMore_Sort(CurrencyAmount& currency) {
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const bool changed = Pass(currency);
        if (currency[kLastGroup] < 0 || !changed) return;
    }
}
