// A calendar date and time of day in 100-ns ticks since 0001-01-01 00:00,
// carrying its kind (UTC, device-local or unspecified), with the ISO 8601
// texts the save files and the server use. Device-local time comes from the C
// library and follows TZ (tzset is called before every conversion).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/time_span.h"

namespace Json {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
  public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // 0001-01-01 00:00:00, unspecified.
    constexpr DateTime() = default;
    // std::out_of_range outside 0..MaxTicks.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // std::out_of_range for a date or time that does not exist.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks, DateTimeKind::Unspecified); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }

    // From the system clock.
    static DateTime UtcNow();
    static DateTime Now();

    // The epoch plus the stamp, kind UTC.
    static DateTime FromUnixTimeSeconds(int64_t seconds);
    static DateTime FromUnixTimeMilliseconds(int64_t milliseconds);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) {
        value._kind = kind;
        return value;
    }

    int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return int(_ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return int(_ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return int(_ticks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return int(_ticks / TimeSpan::TicksPerMillisecond % 1000); }
    Json::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    // Midnight of the same date, same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

    // Arithmetic keeps the kind; a result outside MinValue..MaxValue throws std::out_of_range.
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(int64_t ticks) const { return Add(TimeSpan(ticks)); }
    DateTime AddMilliseconds(double value) const { return Add(TimeSpan::FromMilliseconds(value)); }
    DateTime AddSeconds(double value) const { return Add(TimeSpan::FromSeconds(value)); }
    DateTime AddMinutes(double value) const { return Add(TimeSpan::FromMinutes(value)); }
    DateTime AddHours(double value) const { return Add(TimeSpan::FromHours(value)); }
    DateTime AddDays(double value) const { return Add(TimeSpan::FromDays(value)); }
    // Clamps the day to the target month's length (Jan 31 + 1 month = Feb 28/29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    // The difference of the tick counts; kinds are not converted.
    TimeSpan operator-(DateTime other) const { return TimeSpan(_ticks - other._ticks); }

    // Comparisons look at the ticks only, whatever the kinds.
    bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
    auto operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }

    // UTC stays; local and unspecified are read as device-local time.
    DateTime ToUniversalTime() const;
    // Local stays; UTC and unspecified are read as UTC.
    DateTime ToLocalTime() const;
    // The device's offset from UTC at this time (read as ToUniversalTime does); zero for UTC.
    TimeSpan UtcOffset() const;

    // Whole units from the epoch to ToUniversalTime(), truncated toward zero.
    int64_t ToUnixTimeSeconds() const;
    int64_t ToUnixTimeMilliseconds() const;

    // "2024-05-01T08:30:00.1234567+08:00": seven fractional digits, then Z,
    // the offset or nothing, by kind (the round-trip "O" form).
    std::string ToRoundTripString() const;
    // The save-file form: as above with the fraction cut after its last
    // nonzero digit and dropped when zero, e.g. "2024-05-01T08:30:00Z".
    std::string ToIsoString() const;
    std::string ToString() const { return ToIsoString(); }

    // ISO 8601: "yyyy-MM-dd", optionally "T" (or a space) and "HH:mm",
    // ":ss", a fraction (digits past the seventh are dropped) and a zone:
    // "Z" gives UTC; an offset (+hh:mm, +hhmm, +hh) gives the same instant in
    // device-local time, kind local; none gives unspecified. nullopt when the
    // text is not such a date-time or falls outside the range.
    static std::optional<DateTime> TryParse(std::string_view text);
    // As TryParse; std::invalid_argument naming the text otherwise.
    static DateTime Parse(std::string_view text);

  private:
    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace Json
