// A signed length of time in 100-nanosecond ticks, the unit DateTime counts in.
#pragma once

#include <compare>
#include <cstdint>

namespace Json {

class TimeSpan {
  public:
    // One millisecond is 10,000 ticks of 100 ns; the larger units are multiplied up in 64 bits,
    // and a day comes to 864,000,000,000 ticks.
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    // Explicit, so a plain integer does not turn into a span silently.
    constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}

    // Rounded to the nearest tick; std::out_of_range when it does not fit 64 bits.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    constexpr int64_t Ticks() const { return _ticks; }
    // The tick count becomes a double before the division, so the fraction is kept: 36 hours gives
    // 1.5.
    constexpr double TotalDays() const { return double(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return double(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return double(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return double(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return double(_ticks) / TicksPerMillisecond; }

    // Components, truncated toward zero and carrying the sign of the span.
    constexpr int64_t Days() const { return _ticks / TicksPerDay; }
    // The remainder drops the whole days. A span of -90 minutes gives Hours() -1 and Minutes()
    // -30.
    constexpr int Hours() const { return int(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return int(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return int(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return int(_ticks / TicksPerMillisecond % 1000); }

    // Negation, sums and differences are plain 64-bit tick arithmetic with no range check, so the
    // result must fit.
    constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(_ticks + other._ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(_ticks - other._ticks); }
    // Compares the tick counts, so 60 seconds equals one minute and a negative span sorts before
    // zero.
    constexpr auto operator<=>(const TimeSpan&) const = default;

  private:
    int64_t _ticks = 0;
};

}  // namespace Json
