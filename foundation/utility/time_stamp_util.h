// Unix time stamps (seconds or milliseconds since 1970-01-01 00:00 UTC) and
// calendar date-times: conversions, the current time, local midnight, the
// start and end of a day and the time left until a stamp. Differences are
// taken in 100-ns ticks and truncated toward zero. Device-local time follows
// TZ. Stateless apart from the clock seam for tests; any thread.
#pragma once

#include <cstdint>

#include "platform/json/date_time.h"

namespace Mirelo::Utility {

class TimeStampUtil {
  public:
    // 1970-01-01 00:00:00, kind UTC.
    static const Json::DateTime UNIXTIME_ZERO_POINT;

    static int64_t NowInSeconds();
    static int64_t NowInMilliseconds();

    // The epoch plus `value` (kind UTC); converted to device-local time (kind
    // local) when `localize`. std::out_of_range outside the calendar's range.
    static Json::DateTime FromUnixtime(int64_t value, bool localize = false,
                                       bool isInMilliseconds = false);
    // A local or unspecified value is read as device-local time.
    static int64_t ToUnixtime(Json::DateTime value, bool isInMilliseconds = false);
    // The stamp, in the same unit, of the device-local midnight that starts
    // the day holding `time`.
    static int64_t GetDateTimeStamp(int64_t time, bool isInMilliseconds = false);
    // Whole seconds from now to `timeStamp` (seconds); negative once it has passed.
    static int64_t GetTimeLeftFromNowInSeconds(int64_t timeStamp);
    // 00:00:00 of the same date, same kind.
    static Json::DateTime StartOfDay(Json::DateTime dateTime);
    // 23:59:59.9999999 of the same date, same kind.
    static Json::DateTime EndOfDay(Json::DateTime dateTime);

    // Where "now" comes from: Json::DateTime::UtcNow unless a test sets its
    // own source (a UTC instant); nullptr restores the system clock.
    using NowSource = Json::DateTime (*)();
    static void SetNowSourceForTesting(NowSource source);
    static Json::DateTime UtcNow();
};

}  // namespace Mirelo::Utility
