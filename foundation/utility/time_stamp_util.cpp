/*
 * Converts through ticks: a stamp is multiplied into ticks and added to the epoch, while a
 * date-time is brought to UTC, reduced by the epoch's ticks and divided back. The methods that
 * need the current time read it through UtcNow, so a replaced source affects them alike. That
 * source is an atomic pointer, so it may be swapped while other threads read it.
 */
#include "foundation/utility/time_stamp_util.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace Mirelo::Utility {

using Json::DateTime;
using Json::TimeSpan;

namespace {

std::atomic<TimeStampUtil::NowSource> nowSource{nullptr};

int64_t TicksPerUnit(bool isInMilliseconds) {
    return isInMilliseconds ? TimeSpan::TicksPerMillisecond : TimeSpan::TicksPerSecond;
}

}  // namespace

const DateTime TimeStampUtil::UNIXTIME_ZERO_POINT =
    DateTime(DateTime::UnixEpochTicks, Json::DateTimeKind::Utc);

DateTime TimeStampUtil::UtcNow() {
    NowSource source = nowSource.load(std::memory_order_acquire);
    // Marks the source's value as UTC; ToUnixtime would read an unspecified one as local time.
    return source ? DateTime::SpecifyKind(source(), Json::DateTimeKind::Utc) : DateTime::UtcNow();
}

void TimeStampUtil::SetNowSourceForTesting(NowSource source) {
    nowSource.store(source, std::memory_order_release);
}

int64_t TimeStampUtil::NowInSeconds() {
    return ToUnixtime(UtcNow(), false);
}

int64_t TimeStampUtil::NowInMilliseconds() {
    return ToUnixtime(UtcNow(), true);
}

DateTime TimeStampUtil::FromUnixtime(int64_t value, bool localize, bool isInMilliseconds) {
    int64_t ticks = 0;
    // Catches overflow of the multiplication itself, before AddTicks sees a wrapped value.
    if (__builtin_mul_overflow(value, TicksPerUnit(isInMilliseconds), &ticks))
        throw std::out_of_range("TimeStampUtil.FromUnixtime: " + std::to_string(value) +
                                " is outside the calendar");
    // The epoch's ticks, not UNIXTIME_ZERO_POINT: safe during static initialisation.
    DateTime result = DateTime(DateTime::UnixEpochTicks, Json::DateTimeKind::Utc).AddTicks(ticks);
    return localize ? result.ToLocalTime() : result;
}

int64_t TimeStampUtil::ToUnixtime(DateTime value, bool isInMilliseconds) {
    int64_t ticks = value.ToUniversalTime().Ticks() - DateTime::UnixEpochTicks;
    return ticks / TicksPerUnit(isInMilliseconds);
}

int64_t TimeStampUtil::GetDateTimeStamp(int64_t time, bool isInMilliseconds) {
    // Localized first, so Date() cuts at local midnight. At UTC+8, 43200 is 20:00 and gives
    // -28800.
    return ToUnixtime(FromUnixtime(time, true, isInMilliseconds).Date(), isInMilliseconds);
}

int64_t TimeStampUtil::GetTimeLeftFromNowInSeconds(int64_t timeStamp) {
    TimeSpan left = FromUnixtime(timeStamp) - UtcNow();
    return left.Ticks() / TimeSpan::TicksPerSecond;
}

DateTime TimeStampUtil::StartOfDay(DateTime dateTime) {
    return dateTime.Date();
}

DateTime TimeStampUtil::EndOfDay(DateTime dateTime) {
    // One tick before the next midnight.
    return dateTime.Date().AddDays(1).AddTicks(-1);
}

}  // namespace Mirelo::Utility
