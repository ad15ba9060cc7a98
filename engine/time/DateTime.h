#pragma once
// A UTC point in time as 100 ns ticks since 0001-01-01 00:00:00, the game's stored time format.
#include <cstdint>
#include <string>

namespace engine {

class DateTime {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;
    // Ticks of 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000LL;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999LL;  // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    // Out-of-range ticks are clamped into 0001-01-01 .. 9999-12-31.
    static DateTime FromTicks(int64_t ticks);
    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromUnixMilliseconds(int64_t ms);
    // Fields out of range (month 13, day 32, ...) give MinValue and log; `ms` is optional.
    static DateTime FromYMDHMS(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0);
    static bool IsValidDate(int year, int month, int day);
    static int DaysInMonth(int year, int month);
    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return FromTicks(MaxTicks); }

    int64_t Ticks() const { return ticks_; }
    int64_t ToUnixSeconds() const;
    int64_t ToUnixMilliseconds() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    // 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const;
    int DayOfYear() const;
    // Midnight of the same day.
    DateTime Date() const;

    DateTime AddTicks(int64_t ticks) const { return FromTicks(ticks_ + ticks); }
    DateTime AddMilliseconds(double ms) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    // Calendar months and years; the day is clamped to the target month's length.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    // this - other.
    int64_t TicksSince(const DateTime& other) const { return ticks_ - other.ticks_; }
    double SecondsSince(const DateTime& other) const {
        return static_cast<double>(ticks_ - other.ticks_) / static_cast<double>(TicksPerSecond);
    }

    // Custom format: yyyy yy MM M dd d HH H hh h mm m ss s fff ff f tt, 'quoted' text, \x escapes; other
    // characters are copied. The default is the round-trip "yyyy-MM-ddTHH:mm:ss.fffffffZ" form.
    std::string ToString(const std::string& format = "yyyy-MM-ddTHH:mm:ss.fffffffZ") const;

    friend constexpr bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

private:
    constexpr explicit DateTime(int64_t ticks) : ticks_(ticks) {}
    void Civil(int* y, int* m, int* d) const;
    int64_t ticks_ = 0;
};

}  // namespace engine
