/*
 * Converts between a tick count, Unix time, calendar fields and formatted text. The tick count is
 * the whole state: fields are worked out from it on each call by splitting off the days and
 * running them through the civil date helpers, and a date goes back through the inverse helper.
 * Each way of building a value keeps the ticks between 0 and MaxTicks, by clamping or by checking
 * the fields first, so divisions and remainders of ticks_ never meet a negative count.
 */
#include "engine/time/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/log/Log.h"

namespace engine {
namespace {
constexpr int64_t kDaysTo1970 = 719'162;  // 0001-01-01 .. 1970-01-01

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil algorithms).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the end of the year and shifts no later
    // month. For 1970-01-01 y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
    // 135080 - 719468 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil. Day 59 becomes 719527, which is era 4, doe 135139, yoe 370 and doy 0,
// so mp is 0 and dd 1: 1970-03-01.
void CivilFromDays(int64_t z, int* y, int* m, int* d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives the year within the
    // era, 0 to 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned dd = doy - (153 * mp + 2) / 5 + 1;
    const unsigned mm = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<int>(yy + (mm <= 2));
    *m = static_cast<int>(mm);
    *d = static_cast<int>(dd);
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Rounds to the nearest tick, halves away from zero, so a product that floating point leaves just
// under a whole tick does not lose one.
int64_t ToTicks(double amount, int64_t unit) { return static_cast<int64_t>(std::llround(amount * static_cast<double>(unit))); }
}  // namespace

DateTime DateTime::FromTicks(int64_t ticks) {
    if (ticks < 0) ticks = 0;
    if (ticks > MaxTicks) ticks = MaxTicks;
    return DateTime(ticks);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    // Beyond the calendar's range either way: clamp rather than overflow.
    if (seconds > (MaxTicks - UnixEpochTicks) / TicksPerSecond) return MaxValue();
    // The limit is -62135596800 seconds, which is exactly 0001-01-01 00:00:00.
    if (seconds < -UnixEpochTicks / TicksPerSecond) return MinValue();
    return FromTicks(UnixEpochTicks + seconds * TicksPerSecond);
}

DateTime DateTime::FromUnixMilliseconds(int64_t ms) {
    if (ms > (MaxTicks - UnixEpochTicks) / TicksPerMillisecond) return MaxValue();
    if (ms < -UnixEpochTicks / TicksPerMillisecond) return MinValue();
    return FromTicks(UnixEpochTicks + ms * TicksPerMillisecond);
}

int DateTime::DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

bool DateTime::IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

DateTime DateTime::FromYMDHMS(int year, int month, int day, int hour, int minute, int second, int ms) {
    // Second 60 is refused too, so a leap second gives MinValue.
    if (!IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59 || ms < 0 || ms > 999) {
        Log::Warn("DateTime: invalid date/time " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                  std::to_string(day) + " " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                  std::to_string(second));
        return MinValue();
    }
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
    // Needs no clamp: the checked fields reach at most 9999-12-31 23:59:59.999, which is below
    // MaxTicks.
    return DateTime(days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond +
                    ms * TicksPerMillisecond);
}

int64_t DateTime::ToUnixSeconds() const {
    const int64_t t = ticks_ - UnixEpochTicks;
    // Floor, so times before 1970 round down like the whole seconds they fall in.
    return t >= 0 ? t / TicksPerSecond : -((-t + TicksPerSecond - 1) / TicksPerSecond);
}

int64_t DateTime::ToUnixMilliseconds() const {
    const int64_t t = ticks_ - UnixEpochTicks;
    // Floors as ToUnixSeconds does: one tick before 1970 gives -((1 + 9999) / 10000) = -1, where
    // plain division would give 0.
    return t >= 0 ? t / TicksPerMillisecond : -((-t + TicksPerMillisecond - 1) / TicksPerMillisecond);
}

void DateTime::Civil(int* y, int* m, int* d) const { CivilFromDays(ticks_ / TicksPerDay - kDaysTo1970, y, m, d); }

int DateTime::Year() const {
    int y, m, d;
    Civil(&y, &m, &d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    Civil(&y, &m, &d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    Civil(&y, &m, &d);
    return d;
}
int DateTime::Hour() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }
// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const { return static_cast<int>((ticks_ / TicksPerDay + 1) % 7); }
int DateTime::DayOfYear() const {
    int y, m, d;
    Civil(&y, &m, &d);
    int n = d;
    // For 1 March of a leap year this adds 31 and 29 to 1, giving 61.
    for (int i = 1; i < m; ++i) n += DaysInMonth(y, i);
    return n;
}
DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TicksPerDay); }

DateTime DateTime::AddMilliseconds(double ms) const { return AddTicks(ToTicks(ms, TicksPerMillisecond)); }
DateTime DateTime::AddSeconds(double seconds) const { return AddTicks(ToTicks(seconds, TicksPerSecond)); }
DateTime DateTime::AddMinutes(double minutes) const { return AddTicks(ToTicks(minutes, TicksPerMinute)); }
DateTime DateTime::AddHours(double hours) const { return AddTicks(ToTicks(hours, TicksPerHour)); }
DateTime DateTime::AddDays(double days) const { return AddTicks(ToTicks(days, TicksPerDay)); }

DateTime DateTime::AddMonths(int months) const {
    int y, m, d;
    Civil(&y, &m, &d);
    // Months are counted from zero, so the quotient is the year and the remainder the month.
    // 2024-01-31 plus one month is 24289: year 2024, month 2, and the day is cut to 29.
    int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + months;
    int ny = static_cast<int>(total / 12);
    int nm = static_cast<int>(total % 12) + 1;
    // Checked before the date is built, so a year out of range gives the nearest end of the
    // calendar without a warning in the log. A negative total, whose remainder is no valid month,
    // also ends here.
    if (ny < 1) return MinValue();
    if (ny > 9999) return MaxValue();
    int nd = std::min(d, DaysInMonth(ny, nm));
    // The time of day is carried over as raw ticks, since the fields of FromYMDHMS stop at
    // milliseconds.
    return FromTicks(FromYMDHMS(ny, nm, nd).ticks_ + ticks_ % TicksPerDay);
}
// 29 February plus one year gives 28 February, by the day limit in AddMonths.
DateTime DateTime::AddYears(int years) const { return AddMonths(years * 12); }

std::string DateTime::ToString(const std::string& format) const {
    int y, mo, d;
    Civil(&y, &mo, &d);
    const int h = Hour(), mi = Minute(), s = Second();
    const int64_t frac = ticks_ % TicksPerSecond;  // 7 digits
    std::string out;
    char buf[32];
    auto num = [&](long long v, int width) {
        std::snprintf(buf, sizeof buf, "%0*lld", width, v);
        out += buf;
    };
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        size_t n = 1;
        while (i + n < format.size() && format[i + n] == c) ++n;
        switch (c) {
            case 'y':
                if (n <= 2) num(y % 100, static_cast<int>(n));
                else num(y, static_cast<int>(n));
                break;
            // Runs longer than two still print the number, so MMM gives 03 and not a month name.
            case 'M': num(mo, n >= 2 ? 2 : 1); break;
            case 'd': num(d, n >= 2 ? 2 : 1); break;
            case 'H': num(h, n >= 2 ? 2 : 1); break;
            // Hours 0 and 12 both print as 12.
            case 'h': num(h % 12 == 0 ? 12 : h % 12, n >= 2 ? 2 : 1); break;
            case 'm': num(mi, n >= 2 ? 2 : 1); break;
            case 's': num(s, n >= 2 ? 2 : 1); break;
            case 'f': {
                const int digits = static_cast<int>(std::min<size_t>(n, 7));
                int64_t v = frac;
                // Drops digits without rounding: a fraction of 1299999 ticks prints as 12 for ff.
                for (int k = 7; k > digits; --k) v /= 10;
                num(v, digits);
                break;
            }
            case 't': out += h < 12 ? (n >= 2 ? "AM" : "A") : (n >= 2 ? "PM" : "P"); break;
            case '\'':
            case '"': {
                size_t end = format.find(c, i + 1);
                // Without a closing quote, the rest of the format is taken as text.
                if (end == std::string::npos) end = format.size();
                out += format.substr(i + 1, end - i - 1);
                i = end + 1;
                // i already stands past the closing quote, so the step by n below must not run.
                continue;
            }
            case '\\':
                // A backslash that ends the format prints nothing.
                if (i + 1 < format.size()) out += format[i + 1];
                i += 2;
                continue;
            default: out.append(n, c); break;
        }
        i += n;
    }
    return out;
}

}  // namespace engine
