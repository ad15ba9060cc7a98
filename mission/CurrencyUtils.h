#pragma once
// Coin, diamond and battle-coin amounts: seven base-1000 groups, least significant first, and the
// arithmetic, comparison and display texts every price and reward goes through.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Group i weighs 1000^i. Normalised: groups 0..5 in 0..999, group 6 >= 0 and unbounded above (10^21 and up
// are counts of 10^18 in group 6). Groups are 64-bit so group 6 never wraps; additions saturate at the top.
// Stored as the JSON array of the seven groups, e.g. [567,234,1,0,0,0,0].
using CurrencyAmount = std::array<int64_t, 7>;

class CurrencyUtils {
  public:
    static constexpr size_t kGroups = 7;
    // Longest decimal amount text: 21 digits fill the seven groups.
    static constexpr size_t kMaxDigits = 21;

    static CurrencyAmount GetDefaultCurrency() { return CurrencyAmount{}; }

    // Decimal amount text: 0 to 21 digits '0'..'9', leading zeros allowed, "" is zero. False (and `error`
    // set) for any other text; `out` is then left as it was.
    static bool TryParse(std::string_view numberString, CurrencyAmount& out, std::string* error = nullptr);
    // The text's value; the zero amount (with `error` set and the fault logged) when the text is refused.
    static CurrencyAmount GetNumberStringToCurrency(std::string_view numberString,
                                                    std::string* error = nullptr);

    // "1,034,005"; "0" for zero.
    static std::string GetCountToFullString(const CurrencyAmount& currency);
    // Top-bar text by the highest non-zero group: "1M", "999B", "1000Qi"; below a million the exact digits.
    static std::string GetCountToString(const CurrencyAmount& currency);

    // True when src holds at least the other amount (equal is enough). A refused text gives false.
    static bool IsMore(const CurrencyAmount& src, std::string_view numString, std::string* error = nullptr);
    static bool IsMore(const CurrencyAmount& src, const CurrencyAmount& dst);

    // In place: adds the text's value. A refused text changes nothing and gives false.
    static bool Plus(CurrencyAmount& aCurrency, std::string_view numString, std::string* error = nullptr);
    static void Plus(CurrencyAmount& aCurrency, const CurrencyAmount& bCurrency);
    // In place: the same as the amount form of Plus (the name the reward code uses).
    static void Merge(CurrencyAmount& baseCurrency, const CurrencyAmount& addCurrency);
    // In place: subtracts, never below zero (more than held leaves the zero amount). A refused text changes
    // nothing and gives false.
    static bool Subtract(CurrencyAmount& aCurrency, std::string_view numString, std::string* error = nullptr);
    static void Subtract(CurrencyAmount& aCurrency, const CurrencyAmount& bCurrency);

    // Normalisation after addition and subtraction: carry and borrow sweeps, at most 21 passes; a negative
    // total becomes the zero amount.
    static void Sort(CurrencyAmount& currency);
    // Normalisation for comparison: the same sweeps, but a negative total stays negative in group 6.
    static void IsMore_Sort(CurrencyAmount& currency);
};
