#pragma once
// Text formatting of numbers and dates as the game prints them, the same on every device: '.' for decimals,
// ',' for groups, '/' in dates.
//
//   engine::Format("{0:00}:{1:00}", 1, 30)     -> "01:30"
//   engine::Format("{0} of {1}", 3, "ten")     -> "3 of ten"
//   engine::Format("{0:n0}", 1234567)          -> "1,234,567"
//   engine::Format("{0:F1}", -12.0f)           -> "-12.0"
//   engine::Format("{0:0.00} %", 37.5)         -> "37.50 %"
//   engine::Format("{0:P2}", 0.125)            -> "12.50 %"
//   engine::FormatDate("MM/dd/yyyy", 2026, 3, 7) -> "03/07/2026"
// Specifiers: "" (general), "0", "00", "000" and other custom patterns of 0 # , . (zero padding, groups,
// decimals), "Nk"/"nk" (groups, k decimals), "Fk"/"fk" (k decimals), "Pk"/"pk" (percent, k decimals,
// written "n %"), "Dk"/"dk" (integers, k digits at least). Floating values are first rounded to 15
// significant digits (7 for float), then to the asked places half away from zero. "{{" and "}}" are literal
// braces. A placeholder with no matching argument, or a malformed pattern, is written as it stands and
// logged.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/data/Decimal.h"

namespace engine {

struct FormatArg {
    std::variant<int64_t, uint64_t, double, float, bool, std::string, Decimal> value;

    template <class T>
    requires(std::is_integral_v<T>&& std::is_signed_v<T> && !std::is_same_v<T, bool> &&
             !std::is_same_v<T, char>) FormatArg(T v)
        : value(static_cast<int64_t>(v)) {}          // NOLINT
    FormatArg(char v) : value(std::string(1, v)) {}  // NOLINT: a character prints as itself
    template <class T>
    requires(std::is_integral_v<T>&& std::is_unsigned_v<T> && !std::is_same_v<T, bool> &&
             !std::is_same_v<T, char>) FormatArg(T v)
        : value(static_cast<uint64_t>(v)) {}  // NOLINT
    template <class T>
    requires std::is_enum_v<T> FormatArg(T v)
        : value(static_cast<int64_t>(v)) {}  // NOLINT: enumerations print as their numbers
    FormatArg(bool v) : value(v) {}          // NOLINT
    FormatArg(double v) : value(v) {}        // NOLINT
    FormatArg(float v) : value(v) {}         // NOLINT
    FormatArg(const char* v) : value(std::string(v ? v : "")) {}  // NOLINT
    FormatArg(std::string v) : value(std::move(v)) {}             // NOLINT
    FormatArg(std::string_view v) : value(std::string(v)) {}      // NOLINT
    FormatArg(const Decimal& v) : value(v) {}                     // NOLINT
};

// Fills a composite pattern ("{index[:specifier]}") with the arguments.
std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args);

template <class... Args>
std::string Format(std::string_view pattern, Args&&... args) {
    return FormatArgs(pattern, std::vector<FormatArg>{FormatArg(std::forward<Args>(args))...});
}

// One value with one specifier ("00", "n0", "F1", "0.00", "P2", ...).
std::string FormatValue(const FormatArg& value, std::string_view specifier);

// A date and time by pattern: yyyy, yy, MM, M, dd, d, HH, H, hh, h, mm, m, ss, s, fff, tt; '/' and ':' are
// written as they stand; text in single quotes is literal.
std::string FormatDate(std::string_view pattern, int year, int month, int day, int hour = 0, int minute = 0,
                       int second = 0, int millisecond = 0);

}  // namespace engine
