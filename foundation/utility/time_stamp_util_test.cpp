/*
 * Checks the conversions against fixed instants, with the two inputs from the environment pinned:
 * PinnedNow replaces the clock and PinnedZone the device time zone. Both restore the normal state
 * when they go out of scope, so a test cannot leak its settings into the next. The cases sit at
 * the edges where rounding, the UTC offset or a change of offset would show.
 */
#include "foundation/utility/time_stamp_util.h"

#include <gtest/gtest.h>

#include <atomic>

#include "foundation/utility/pinned_zone.h"

namespace Mirelo::Utility {
namespace {

using Json::DateTime;
using Json::DateTimeKind;
using Json::TimeSpan;
using Testing::PinnedZone;

// Global because the clock source is a plain function pointer: the lambda that reads it cannot
// capture anything.
std::atomic<int64_t> nowTicks{0};

// Pins "now" to a UTC instant while it lives.
class PinnedNow {
  public:
    // The ticks are stored before the source is installed, so a reader of the source never sees
    // the previous test's instant.
    explicit PinnedNow(DateTime utc) {
        nowTicks = utc.Ticks();
        TimeStampUtil::SetNowSourceForTesting([] { return DateTime(nowTicks.load()); });
    }
    ~PinnedNow() { TimeStampUtil::SetNowSourceForTesting(nullptr); }
};

const DateTime kEpoch = DateTime::UnixEpoch();

TEST(TimeStampUtil, TheEpochIsUtc) {
    EXPECT_EQ(TimeStampUtil::UNIXTIME_ZERO_POINT.Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(TimeStampUtil::UNIXTIME_ZERO_POINT.Kind(), DateTimeKind::Utc);
}

TEST(TimeStampUtil, NowIsTruncatedToWholeUnits) {
    PinnedNow now(kEpoch.AddMilliseconds(1500));
    EXPECT_EQ(TimeStampUtil::NowInSeconds(), 1);
    EXPECT_EQ(TimeStampUtil::NowInMilliseconds(), 1500);
}

TEST(TimeStampUtil, TheSystemClockIsUsedWithoutAPin) {
    int64_t before = DateTime::UtcNow().ToUnixTimeSeconds();
    int64_t now = TimeStampUtil::NowInSeconds();
    EXPECT_GE(now, before);
    // Allows five seconds between the two readings for a slow machine.
    EXPECT_LE(now, before + 5);
}

TEST(TimeStampUtil, ConversionsTruncateTowardZero) {
    struct Case {
        DateTime value;
        bool ms;
        int64_t expected;
    };
    // A second has 10,000,000 ticks. -25,000,000 / 10,000,000 gives -2, where rounding down would
    // give -3; for the same reason both 0.9 s and -0.9 s give 0.
    const Case cases[] = {
        {kEpoch.AddTicks(9'000'000), false, 0},     // 0.9 s
        {kEpoch.AddTicks(-9'000'000), false, 0},    // -0.9 s
        {kEpoch.AddTicks(-25'000'000), false, -2},  // -2.5 s
        {kEpoch.AddTicks(15'999), true, 1},         // 1.5999 ms
        {DateTime(2024, 5, 1, 0, 0, 0, DateTimeKind::Utc), false, 1714521600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeStampUtil::ToUnixtime(c.value, c.ms), c.expected) << c.value.ToIsoString();
}

TEST(TimeStampUtil, FromUnixtimeGivesUtcOrLocal) {
    PinnedZone zone("XST-8");
    DateTime utc = TimeStampUtil::FromUnixtime(1500, false, true);
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc, kEpoch.AddMilliseconds(1500));

    // 43200 s is 12:00 UTC, hence 20:00 at UTC+8. Converting back gives the same stamp because the
    // local kind makes ToUnixtime undo the offset.
    DateTime local = TimeStampUtil::FromUnixtime(43200, true);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.Hour(), 20);
    EXPECT_EQ(TimeStampUtil::ToUnixtime(local), 43200);

    // The two values fail at different places. INT64_MAX overflows when multiplied into ticks;
    // 300'000'000'000 s is 3 * 10^18 ticks, which fits int64, so it is refused when added to the
    // epoch.
    EXPECT_THROW(TimeStampUtil::FromUnixtime(INT64_MAX), std::out_of_range);
    EXPECT_THROW(TimeStampUtil::FromUnixtime(300'000'000'000), std::out_of_range);
}

TEST(TimeStampUtil, UnspecifiedTimesReadAsLocal) {
    PinnedZone zone("XST-8");
    DateTime unspecified(2024, 3, 5, 10, 0, 0, DateTimeKind::Unspecified);
    DateTime local(2024, 3, 5, 10, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(TimeStampUtil::ToUnixtime(unspecified), TimeStampUtil::ToUnixtime(local));
    // 10:00 at UTC+8 is 02:00 UTC.
    EXPECT_EQ(TimeStampUtil::ToUnixtime(unspecified),
              TimeStampUtil::ToUnixtime(DateTime(2024, 3, 5, 2, 0, 0, DateTimeKind::Utc)));
}

TEST(TimeStampUtil, DateStampIsTheLocalMidnightOfTheDay) {
    PinnedZone zone("XST-8");
    // 43200 is 20:00 local on 1970-01-01. That day began at 16:00 UTC the day before, eight hours
    // ahead of the epoch: -28800.
    EXPECT_EQ(TimeStampUtil::GetDateTimeStamp(43200), -28800);
    // Every instant of one local day gives the same midnight.
    const int64_t midnight = 1714492800;  // 2024-05-01 00:00 at UTC+8
    // The first two seconds, noon and the last second of the day; one second later the next day's
    // midnight applies.
    for (int64_t t : {midnight, midnight + 1, midnight + 43200, midnight + 86399})
        EXPECT_EQ(TimeStampUtil::GetDateTimeStamp(t), midnight) << t;
    EXPECT_EQ(TimeStampUtil::GetDateTimeStamp(midnight + 86400), midnight + 86400);
    // The same day in milliseconds, at 01:00:00.007 local. The result must also be in
    // milliseconds.
    EXPECT_EQ(TimeStampUtil::GetDateTimeStamp((midnight + 3600) * 1000 + 7, true), midnight * 1000);
}

TEST(TimeStampUtil, DateStampFollowsSummerTime) {
    PinnedZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // 2024-03-31 is 23 hours long in Berlin: midnight is +01:00, the evening +02:00.
    const int64_t midnight = 1711839600;  // 2024-03-31 00:00 +01:00
    // 22 hours after midnight the clock shows 23:00 at +02:00. Midnight has to be converted with
    // its own offset, +01:00; using the evening's would give a stamp one hour too early. After 23
    // hours the next day has begun.
    EXPECT_EQ(TimeStampUtil::GetDateTimeStamp(midnight + 22 * 3600), midnight);
    EXPECT_EQ(TimeStampUtil::GetDateTimeStamp(midnight + 23 * 3600), midnight + 23 * 3600);
}

TEST(TimeStampUtil, TimeLeftIsTruncatedTowardZero) {
    PinnedNow now(DateTime(2024, 5, 1, 0, 0, 0, DateTimeKind::Utc));
    const int64_t t = 1714521600;
    // Writing the ticks moves the clock that is already pinned. With 30.7 s left the result is 30,
    // and 2.5 s past the stamp it is -2.
    nowTicks = DateTime::FromUnixTimeSeconds(t).AddMilliseconds(-30700).Ticks();
    EXPECT_EQ(TimeStampUtil::GetTimeLeftFromNowInSeconds(t), 30);
    nowTicks = DateTime::FromUnixTimeSeconds(t).AddMilliseconds(2500).Ticks();
    EXPECT_EQ(TimeStampUtil::GetTimeLeftFromNowInSeconds(t), -2);
    // 0.9 s past still gives 0, so zero covers just under a second on either side of the stamp.
    nowTicks = DateTime::FromUnixTimeSeconds(t).AddMilliseconds(900).Ticks();
    EXPECT_EQ(TimeStampUtil::GetTimeLeftFromNowInSeconds(t), 0);
}

TEST(TimeStampUtil, StartAndEndOfDayKeepTheKind) {
    for (DateTimeKind kind : {DateTimeKind::Utc, DateTimeKind::Local, DateTimeKind::Unspecified}) {
        DateTime d(2024, 3, 5, 10, 0, 0, kind);
        DateTime start = TimeStampUtil::StartOfDay(d);
        DateTime end = TimeStampUtil::EndOfDay(d);
        EXPECT_EQ(start, DateTime(2024, 3, 5, 0, 0, 0, kind));
        EXPECT_EQ(end, DateTime(2024, 3, 6, 0, 0, 0, kind).AddTicks(-1));
        EXPECT_EQ(end.Hour(), 23);
        // The last tick of a second: 10,000,000 ticks less one.
        EXPECT_EQ(end.Ticks() % TimeSpan::TicksPerSecond, 9'999'999);
        EXPECT_EQ(start.Kind(), kind);
        EXPECT_EQ(end.Kind(), kind);
    }
}

}  // namespace
}  // namespace Mirelo::Utility
