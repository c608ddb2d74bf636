/*
 * Implements a date-time kept as a count of 100-nanosecond ticks since 0001-01-01 plus a kind:
 * UTC, local or unspecified. Calendar parts are computed from the ticks through a pair of
 * day-number conversions, and the checked constructors go the other way. Local conversions ask the
 * C library for the device zone at the time of the call, so their results depend on its current
 * setting. Text goes out through one formatter and comes in through a small scanner; parsed text
 * with a numeric offset ends up as local time.
 */
#include "platform/json/date_time.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Json {
namespace {

constexpr int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
constexpr int64_t kTicksPerDay = TimeSpan::TicksPerDay;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kEpochDays = 719'162;

// C++ division truncates toward zero, which would round negative values up. FloorDiv(-1, 10)
// starts with q = 0 and steps down to -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table directly, so callers must have checked that it is 1 to 12.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 0001-01-01 of a valid proleptic Gregorian date.
int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day last, and grouped in 400-year eras of
    // 146,097 days. For 2000-03-01, era is 5 and doe is 0, giving 730,485 - 719,468 + 719,162 =
    // 730,179.
    int64_t y = year - (month <= 2 ? 1 : 0);
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // The expression (153 * m + 2) / 5 yields the days before month m counted from March: 0 for
    // March, 31 for April, 61 for May.
    int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468 + kEpochDays;
}

struct Civil {
    int year;
    int month;
    int day;
};

// Inverse of DaysFromCivil, using the same March-based years. Day 0 gives z = 306, yoe = 0, doy =
// 306 and mp = 10, which is January; the year is then raised by one to give 0001-01-01.
Civil CivilFromDays(int64_t days) {
    int64_t z = days - kEpochDays + 719'468;
    int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    int64_t doe = z - era * 146'097;
    // Removes the leap days before dividing by 365. On the last day of an era, 146,096 - 100 + 4 -
    // 1 = 145,999, which gives year 399 rather than 400.
    int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int day = int(doy - (153 * mp + 2) / 5 + 1);
    int month = int(mp < 10 ? mp + 3 : mp - 9);
    int year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int64_t DateTicks(int year, int month, int day) {
    // The month is tested before DaysInMonth uses it as an index, so the order of these conditions
    // matters. 2023-02-29 is refused here.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        throw std::out_of_range("DateTime: the date " + std::to_string(year) + "-" +
                                std::to_string(month) + "-" + std::to_string(day) +
                                " does not exist");
    return DaysFromCivil(year, month, day) * kTicksPerDay;
}

// Second 60 and hour 24 are refused, so leap seconds and the 24:00 spelling have no
// representation.
int64_t TimeTicks(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        throw std::out_of_range("DateTime: the time of day is out of range");
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
           second * kTicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

// Keeps a zone shift at the edges of the range from leaving it: midnight UTC on 0001-01-01 in a
// zone behind UTC stays at tick 0 instead of making the constructor throw.
int64_t Clamp(int64_t ticks) {
    if (ticks < 0) return 0;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return ticks;
}

struct ZoneInfo {
    int64_t offsetSeconds = 0;
    bool dst = false;
};

// The device zone at a Unix second. TZ is re-read each time so a changed
// environment (tests pin it) takes effect at once.
ZoneInfo ZoneAt(int64_t unixSeconds) {
    tzset();
    time_t t = time_t(unixSeconds);
    tm parts{};
    // If the C library cannot convert the time, the zone counts as UTC without daylight saving. A
    // negative tm_isdst, meaning unknown, also counts as no daylight saving.
    if (localtime_r(&t, &parts) == nullptr) return {};
    return {int64_t(parts.tm_gmtoff), parts.tm_isdst > 0};
}

int64_t UtcTicksToLocal(int64_t utcTicks) {
    // Flooring picks the second that contains the tick for times before 1970 too.
    int64_t seconds = FloorDiv(utcTicks - DateTime::UnixEpochTicks, kTicksPerSecond);
    return Clamp(utcTicks + ZoneAt(seconds).offsetSeconds * kTicksPerSecond);
}

// A wall-clock time can have two readings (the hour repeated when clocks go
// back) or none (the hour skipped when they go forward). Both cases take the
// standard-time offset, as the original platform does.
int64_t LocalTicksToUtc(int64_t localTicks) {
    // Treats the wall-clock time as if it were UTC. It is off by the zone offset, which is close
    // enough to look up the zone a day to either side.
    int64_t wall = FloorDiv(localTicks - DateTime::UnixEpochTicks, kTicksPerSecond);
    ZoneInfo before = ZoneAt(wall - 86'400);
    ZoneInfo after = ZoneAt(wall + 86'400);
    // An offset fits when the UTC time it produces really has that offset. With clocks going from
    // +2 to +1 at 01:00 UTC, 02:30 fits both, as 00:30 and as 01:30 UTC.
    bool beforeFits = ZoneAt(wall - before.offsetSeconds).offsetSeconds == before.offsetSeconds;
    bool afterFits = ZoneAt(wall - after.offsetSeconds).offsetSeconds == after.offsetSeconds;
    int64_t offset = before.offsetSeconds;
    if (beforeFits && afterFits) {
        // Both readings are real, so the later, standard-time one is chosen when daylight saving
        // is ending; in the example above that is 01:30 UTC.
        if (before.offsetSeconds != after.offsetSeconds && before.dst && !after.dst)
            offset = after.offsetSeconds;
    } else if (afterFits) {
        offset = after.offsetSeconds;
    } else if (!beforeFits) {
        // Neither offset fits inside a skipped hour. With clocks going from +1 to +2, 02:30 keeps
        // the earlier standard offset and becomes 01:30 UTC.
        if (before.dst && !after.dst) offset = after.offsetSeconds;
    }
    return Clamp(localTicks - offset * kTicksPerSecond);
}

// Expects a value that is not negative. Digits are produced last first and then copied in reverse;
// the width is a minimum, so 7 with width 2 gives 07 and longer numbers are not cut.
void AppendDigits(std::string& out, int64_t value, int width) {
    char buffer[20];
    int n = 0;
    do {
        buffer[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 || n < width);
    while (n > 0)
        out += buffer[--n];
}

std::string Format(const DateTime& value, bool trimFraction) {
    std::string out;
    // 33 characters is the longest form for a four-digit year: date, time, seven fraction digits
    // and a numeric offset.
    out.reserve(33);
    AppendDigits(out, value.Year(), 4);
    out += '-';
    AppendDigits(out, value.Month(), 2);
    out += '-';
    AppendDigits(out, value.Day(), 2);
    out += 'T';
    AppendDigits(out, value.Hour(), 2);
    out += ':';
    AppendDigits(out, value.Minute(), 2);
    out += ':';
    AppendDigits(out, value.Second(), 2);
    int64_t fraction = value.Ticks() % kTicksPerSecond;
    if (!trimFraction) {
        out += '.';
        AppendDigits(out, fraction, 7);
    } else if (fraction != 0) {
        // Drops trailing zeros but keeps leading ones through the width: 500,000 ticks shrink to 5
        // with width 2, giving .05. The loop ends because the fraction is not zero.
        int width = 7;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --width;
        }
        out += '.';
        AppendDigits(out, fraction, width);
    }
    switch (value.Kind()) {
        case DateTimeKind::Utc:
            out += 'Z';
            break;
        case DateTimeKind::Local: {
            // The sign is written before the value is negated, since dividing a negative number
            // would spoil both parts: -330 minutes becomes -05:30.
            int64_t minutes = value.UtcOffset().Ticks() / TimeSpan::TicksPerMinute;
            out += minutes < 0 ? '-' : '+';
            if (minutes < 0) minutes = -minutes;
            AppendDigits(out, minutes / 60, 2);
            out += ':';
            AppendDigits(out, minutes % 60, 2);
            break;
        }
        // No suffix is written, and TryParse reads text without one as unspecified, so the kind
        // survives a round trip.
        case DateTimeKind::Unspecified:
            break;
    }
    return out;
}

// A cursor over the text that advances on a successful match. Take and Number leave the position
// alone on failure, which lets the parser try alternatives in turn.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : _text(text) {}

    bool AtEnd() const { return _pos == _text.size(); }
    char Peek() const { return AtEnd() ? '\0' : _text[_pos]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++_pos;
        return true;
    }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    // Needs exactly the given number of digits, so 2024-1-5 fails. On failure the value may
    // already hold part of the number and must not be used.
    bool Number(int digits, int& value) {
        if (_pos + digits > _text.size()) return false;
        value = 0;
        for (int i = 0; i < digits; ++i) {
            char c = _text[_pos + i];
            if (!IsDigit(c)) return false;
            value = value * 10 + (c - '0');
        }
        _pos += digits;
        return true;
    }
    // At least one digit; the first seven count, the rest are dropped.
    bool Fraction(int64_t& ticks) {
        if (!IsDigit(Peek())) return false;
        ticks = 0;
        // The first digit is worth a tenth of a second, so .5 adds 5,000,000 ticks. After seven
        // digits the scale reaches 0 and further digits are consumed without effect.
        int64_t scale = kTicksPerSecond / 10;
        while (IsDigit(Peek())) {
            ticks += (_text[_pos] - '0') * scale;
            scale /= 10;
            ++_pos;
        }
        return true;
    }

  private:
    std::string_view _text;
    size_t _pos = 0;
};

TimeSpan FromUnits(double value, int64_t ticksPerUnit) {
    // Rounds to the nearest tick, halves away from zero. Infinity and NaN are caught below, before
    // the cast to int64_t, which would be undefined for them.
    double ticks = std::round(value * double(ticksPerUnit));
    // 2^63 is exactly representable; anything at or past it does not fit.
    if (!std::isfinite(ticks) || ticks >= 9.2233720368547758e18 || ticks < -9.2233720368547758e18)
        throw std::out_of_range("TimeSpan: the value does not fit 64-bit ticks");
    return TimeSpan(int64_t(ticks));
}

}  // namespace

TimeSpan TimeSpan::FromDays(double days) {
    return FromUnits(days, TicksPerDay);
}
TimeSpan TimeSpan::FromHours(double hours) {
    return FromUnits(hours, TicksPerHour);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return FromUnits(minutes, TicksPerMinute);
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return FromUnits(seconds, TicksPerSecond);
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return FromUnits(milliseconds, TicksPerMillisecond);
}

// Both ends are valid: 0 is the first instant and MaxTicks the last. Arithmetic that builds its
// result through this constructor is range-checked here.
DateTime::DateTime(int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
    if (ticks < 0 || ticks > MaxTicks)
        throw std::out_of_range("DateTime: " + std::to_string(ticks) + " ticks is out of range");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : _ticks(DateTicks(year, month, day)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   DateTimeKind kind)
    : _ticks(DateTicks(year, month, day) + TimeTicks(hour, minute, second, 0)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : _ticks(DateTicks(year, month, day) + TimeTicks(hour, minute, second, millisecond)),
      _kind(kind) {}

DateTime DateTime::UtcNow() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // A tick is 100 nanoseconds, hence the division.
    int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    return DateTime(UnixEpochTicks + ticks, DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::FromUnixTimeSeconds(int64_t seconds) {
    // The limits are worked out in seconds and tested before multiplying, so a huge input throws
    // instead of overflowing.
    constexpr int64_t kMin = -UnixEpochTicks / kTicksPerSecond;
    constexpr int64_t kMax = (MaxTicks - UnixEpochTicks) / kTicksPerSecond;
    if (seconds < kMin || seconds > kMax)
        throw std::out_of_range("DateTime: Unix time " + std::to_string(seconds) +
                                " s is out of range");
    return DateTime(UnixEpochTicks + seconds * kTicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixTimeMilliseconds(int64_t milliseconds) {
    constexpr int64_t kMin = -UnixEpochTicks / TimeSpan::TicksPerMillisecond;
    constexpr int64_t kMax = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    if (milliseconds < kMin || milliseconds > kMax)
        throw std::out_of_range("DateTime: Unix time " + std::to_string(milliseconds) +
                                " ms is out of range");
    return DateTime(UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond,
                    DateTimeKind::Utc);
}

int DateTime::Year() const {
    // Ticks are not negative, so plain division already yields the day number.
    return CivilFromDays(_ticks / kTicksPerDay).year;
}
int DateTime::Month() const {
    return CivilFromDays(_ticks / kTicksPerDay).month;
}
int DateTime::Day() const {
    return CivilFromDays(_ticks / kTicksPerDay).day;
}

Json::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return Json::DayOfWeek((_ticks / kTicksPerDay + 1) % 7);
}

// Counts from 1 January of the same year and adds one, so 1 January is day 1 and 2024-03-01 is day
// 61.
int DateTime::DayOfYear() const {
    int64_t days = _ticks / kTicksPerDay;
    return int(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

DateTime DateTime::Date() const {
    return DateTime(_ticks - _ticks % kTicksPerDay, _kind);
}

DateTime DateTime::Add(TimeSpan span) const {
    int64_t delta = span.Ticks();
    // The range is tested before the sum is formed; for a positive span the limit is lowered by
    // the span instead of raising the ticks.
    if ((delta > 0 && _ticks > MaxTicks - delta) || (delta < 0 && _ticks < -delta))
        throw std::out_of_range("DateTime: the result of the addition is out of range");
    return DateTime(_ticks + delta, _kind);
}

DateTime DateTime::AddMonths(int months) const {
    Civil c = CivilFromDays(_ticks / kTicksPerDay);
    // Months are counted from year 0, so floor division handles negative steps: January 2024 minus
    // one gives 24,287, which is year 2023 and month 12.
    int64_t total = int64_t(c.year) * 12 + (c.month - 1) + months;
    int64_t year = FloorDiv(total, 12);
    int month = int(total - year * 12) + 1;
    if (year < 1 || year > 9999)
        throw std::out_of_range("DateTime: the result of AddMonths is out of range");
    // The day is cut to the length of the target month, so 31 January 2024 plus one month is 29
    // February. The time of day is added back unchanged.
    int day = std::min(c.day, DaysInMonth(int(year), month));
    return DateTime(DateTicks(int(year), month, day) + _ticks % kTicksPerDay, _kind);
}

// An unspecified value is taken as local time here, whereas ToLocalTime takes it as UTC.
DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    return DateTime(LocalTicksToUtc(_ticks), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    return DateTime(UtcTicksToLocal(_ticks), DateTimeKind::Local);
}

// The offset is derived by converting to UTC and subtracting, so it follows the same rules for
// repeated and skipped hours. Unspecified values get the local offset.
TimeSpan DateTime::UtcOffset() const {
    if (_kind == DateTimeKind::Utc) return TimeSpan();
    return TimeSpan(_ticks - LocalTicksToUtc(_ticks));
}

int64_t DateTime::ToUnixTimeSeconds() const {
    return (ToUniversalTime()._ticks - UnixEpochTicks) / kTicksPerSecond;
}

int64_t DateTime::ToUnixTimeMilliseconds() const {
    return (ToUniversalTime()._ticks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
}

std::string DateTime::ToRoundTripString() const {
    return Format(*this, false);
}

std::string DateTime::ToIsoString() const {
    return Format(*this, true);
}

// Accepts a date alone or with a time, then an optional fraction and zone. Malformed or impossible
// text gives nullopt instead of an exception, which is why the fields are checked here before the
// throwing constructors see them.
std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    Scanner s(text);
    int year = 0, month = 0, day = 0;
    if (!s.Number(4, year) || !s.Take('-') || !s.Number(2, month) || !s.Take('-') ||
        !s.Number(2, day))
        return std::nullopt;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    int64_t ticks = DaysFromCivil(year, month, day) * kTicksPerDay;
    if (s.AtEnd()) return DateTime(ticks, DateTimeKind::Unspecified);

    if (!s.Take('T') && !s.Take('t') && !s.Take(' ')) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (!s.Number(2, hour) || !s.Take(':') || !s.Number(2, minute)) return std::nullopt;
    // Seconds may be left out, but a second colon must be followed by two digits.
    if (s.Take(':') && !s.Number(2, second)) return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    ticks += hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
             second * kTicksPerSecond;
    if (s.Take('.') || s.Take(',')) {
        int64_t fraction = 0;
        if (!s.Fraction(fraction)) return std::nullopt;
        ticks += fraction;
    }

    if (s.AtEnd()) return DateTime(ticks, DateTimeKind::Unspecified);
    if (s.Take('Z') || s.Take('z')) {
        if (!s.AtEnd()) return std::nullopt;
        return DateTime(ticks, DateTimeKind::Utc);
    }
    // A sign of 0 means the remaining text is neither Z nor an offset, so it is rejected as
    // trailing text.
    int sign = s.Take('+') ? 1 : s.Take('-') ? -1 : 0;
    int offsetHours = 0, offsetMinutes = 0;
    if (sign == 0 || !s.Number(2, offsetHours)) return std::nullopt;
    if (!s.AtEnd()) {
        // The colon is optional, so the result is ignored: +05, +0530 and +05:30 are accepted.
        s.Take(':');
        if (!s.Number(2, offsetMinutes) || !s.AtEnd()) return std::nullopt;
    }
    if (offsetHours > 14 || offsetMinutes > 59) return std::nullopt;
    // The offset is subtracted because the text gives local time: 12:00+02:00 is 10:00 UTC.
    int64_t utc = ticks - sign * (offsetHours * TimeSpan::TicksPerHour +
                                  offsetMinutes * TimeSpan::TicksPerMinute);
    if (utc < 0 || utc > MaxTicks) return std::nullopt;
    // The instant is preserved but the written offset is not; the result is expressed in the
    // device's zone.
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}

// Throwing counterpart of TryParse, for callers that treat bad text as an error.
DateTime DateTime::Parse(std::string_view text) {
    if (auto value = TryParse(text)) return *value;
    throw std::invalid_argument("DateTime: '" + std::string(text) +
                                "' is not an ISO 8601 date-time");
}

}  // namespace Json
