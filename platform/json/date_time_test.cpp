/*
 * Checks the date type against fixed expected values: calendar parts, arithmetic, epoch stamps,
 * zone conversion and text parsing. Equality compares ticks alone, so tests that care about the
 * kind assert it separately. Tests whose results depend on the device zone use a fixture that
 * saves TZ, lets the body switch zones through UseZone and restores the old value afterwards; the
 * others give the same result in whatever zone the machine has.
 */
#include "platform/json/date_time.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace {

using Json::DateTime;
using Json::DateTimeKind;
using Json::TimeSpan;

// POSIX rules, so the tests need no zone database.
constexpr const char* kUtc = "UTC0";
// POSIX counts offsets west of Greenwich, so the sign is the reverse of the ISO texts: CST-8 is
// +08:00.
constexpr const char* kShanghai = "CST-8";
// Summer time runs from the last Sunday in March at 02:00, the default hour, to the last Sunday in
// October at 03:00 summer time; in 2024 those are 31 March and 27 October.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

// Pins TZ for one test and puts the previous value back.
class ZoneTest : public testing::Test {
  protected:
    void SetUp() override {
        const char* previous = getenv("TZ");
        // Copied into a string because a later setenv may invalidate what getenv pointed to.
        if (previous) _previous = previous;
    }
    void TearDown() override {
        // An unset TZ is removed again, since an empty value is a different state from no value.
        if (_previous)
            setenv("TZ", _previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Changes the zone of the whole process. A test may call it several times, because SetUp has
    // saved the value before the body runs.
    static void UseZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

  private:
    std::optional<std::string> _previous;
};

TEST(DateTimeCalendar, PartsAndAccessorsAgree) {
    struct Case {
        int year, month, day;
        Json::DayOfWeek dayOfWeek;
        int dayOfYear;
    };
    // The rows cover both ends of the range, the epoch and leap years: 2000-02-29 is day 31 + 29 =
    // 60, and 2024-03-05 is day 31 + 29 + 5 = 65.
    for (Case c :
         {Case{1, 1, 1, Json::DayOfWeek::Monday, 1}, Case{1970, 1, 1, Json::DayOfWeek::Thursday, 1},
          Case{2000, 2, 29, Json::DayOfWeek::Tuesday, 60},
          Case{2024, 3, 5, Json::DayOfWeek::Tuesday, 65},
          Case{2024, 12, 31, Json::DayOfWeek::Tuesday, 366},
          Case{9999, 12, 31, Json::DayOfWeek::Friday, 365}}) {
        DateTime d(c.year, c.month, c.day, 13, 14, 15, 16, DateTimeKind::Utc);
        EXPECT_EQ(d.Year(), c.year);
        EXPECT_EQ(d.Month(), c.month);
        EXPECT_EQ(d.Day(), c.day);
        EXPECT_EQ(d.Hour(), 13);
        EXPECT_EQ(d.Minute(), 14);
        EXPECT_EQ(d.Second(), 15);
        EXPECT_EQ(d.Millisecond(), 16);
        EXPECT_EQ(d.DayOfWeek(), c.dayOfWeek) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(d.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(d.Date(), DateTime(c.year, c.month, c.day));
        EXPECT_EQ(d.Date().Kind(), DateTimeKind::Utc);
    }
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59).AddTicks(9'999'999).Ticks(), DateTime::MaxTicks);
}

TEST(DateTimeCalendar, InvalidPartsAndOverflowThrow) {
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    // One step past either end throws instead of wrapping.
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
    EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), std::out_of_range);
}

TEST(DateTimeArithmetic, SpansMonthsAndComparisons) {
    DateTime d(2024, 3, 5, 10, 0, 0, DateTimeKind::Local);
    // The end of the day as the time-stamp helpers build it.
    DateTime end = d.Date().AddDays(1).AddTicks(-1);
    // The first 27 characters end with the seventh fractional digit; the offset after them depends
    // on the machine's zone, which this test does not pin.
    EXPECT_EQ(end.ToRoundTripString().substr(0, 27), "2024-03-05T23:59:59.9999999");
    EXPECT_EQ(end.Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
    // The clamp uses the target year's month length: 13 months lead to February 2024, so 31
    // becomes 29, not 28.
    EXPECT_EQ(DateTime(2023, 1, 31).AddMonths(13), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2024, 3, 31).AddMonths(-1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ((DateTime(2024, 3, 6) - DateTime(2024, 3, 5)).TotalHours(), 24.0);
    EXPECT_EQ(DateTime(2024, 3, 5) + TimeSpan::FromMinutes(90), DateTime(2024, 3, 5, 1, 30, 0));
    // Equality and order look at the ticks only.
    EXPECT_EQ(DateTime(2024, 1, 1, DateTimeKind::Utc), DateTime(2024, 1, 1, DateTimeKind::Local));
    EXPECT_LT(DateTime(2024, 1, 1, DateTimeKind::Utc), DateTime(2024, 1, 2, DateTimeKind::Local));

    TimeSpan span = -(TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) +
                      TimeSpan::FromSeconds(4) + TimeSpan::FromMilliseconds(5));
    // Each part of a negative span carries the sign, so the parts add up to the whole; rounding
    // down would give -2 days and positive remainders.
    EXPECT_EQ(span.Days(), -1);
    EXPECT_EQ(span.Hours(), -2);
    EXPECT_EQ(span.Minutes(), -3);
    EXPECT_EQ(span.Seconds(), -4);
    EXPECT_EQ(span.Milliseconds(), -5);
    EXPECT_THROW(TimeSpan::FromDays(1e20), std::out_of_range);
}

TEST(DateTimeUnix, StampsConvertAndTruncateTowardZero) {
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(0), DateTime::UnixEpoch());
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(0).Kind(), DateTimeKind::Utc);
    DateTime later = DateTime::UnixEpoch().AddMilliseconds(1500);
    EXPECT_EQ(later.ToUnixTimeSeconds(), 1);
    EXPECT_EQ(later.ToUnixTimeMilliseconds(), 1500);
    DateTime earlier = DateTime::UnixEpoch().AddMilliseconds(-1500);
    // -1.5 s gives -1, where rounding down would give -2.
    EXPECT_EQ(earlier.ToUnixTimeSeconds(), -1);
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(-1500), earlier);
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(1'714'521'600),
              DateTime(2024, 5, 1, 0, 0, 0, DateTimeKind::Utc));
    // The sum, about 3.6e18 ticks, still fits in 64 bits but exceeds MaxTicks, so this tests the
    // range check, not integer overflow.
    EXPECT_THROW(DateTime::FromUnixTimeSeconds(300'000'000'000), std::out_of_range);
}

class DateTimeZones : public ZoneTest {};

TEST_F(DateTimeZones, TextByKindInTwoZones) {
    struct Case {
        const char* zone;
        DateTimeKind kind;
        int64_t extraTicks;
        const char* roundTrip;
        const char* iso;
    };
    const Case cases[] = {
        {kUtc, DateTimeKind::Utc, 0, "2024-05-01T08:30:00.0000000Z", "2024-05-01T08:30:00Z"},
        {kUtc, DateTimeKind::Local, 0, "2024-05-01T08:30:00.0000000+00:00",
         "2024-05-01T08:30:00+00:00"},
        {kUtc, DateTimeKind::Unspecified, 1'230'000, "2024-05-01T08:30:00.1230000",
         "2024-05-01T08:30:00.123"},
        {kShanghai, DateTimeKind::Utc, 1, "2024-05-01T08:30:00.0000001Z",
         "2024-05-01T08:30:00.0000001Z"},
        {kShanghai, DateTimeKind::Local, 0, "2024-05-01T08:30:00.0000000+08:00",
         "2024-05-01T08:30:00+08:00"},
        {kShanghai, DateTimeKind::Unspecified, 0, "2024-05-01T08:30:00.0000000",
         "2024-05-01T08:30:00"},
        {kNewYork, DateTimeKind::Local, 5'000'000, "2024-05-01T08:30:00.5000000-04:00",
         "2024-05-01T08:30:00.5-04:00"},
    };
    for (const Case& c : cases) {
        UseZone(c.zone);
        // Ticks are added afterwards because the constructors go no finer than milliseconds:
        // 1,230,000 ticks are 0.123 s, and one tick is the seventh digit.
        DateTime d = DateTime(2024, 5, 1, 8, 30, 0, c.kind).AddTicks(c.extraTicks);
        EXPECT_EQ(d.ToRoundTripString(), c.roundTrip) << c.zone;
        EXPECT_EQ(d.ToIsoString(), c.iso) << c.zone;
        // Reading back needs the zone that wrote the text: an offset is converted to device-local
        // time, so in another zone the ticks of the local rows would differ.
        std::optional<DateTime> back = DateTime::TryParse(c.roundTrip);
        ASSERT_TRUE(back) << c.roundTrip;
        EXPECT_EQ(back->Ticks(), d.Ticks()) << c.roundTrip;
        EXPECT_EQ(back->Kind(), c.kind) << c.roundTrip;
    }
}

TEST_F(DateTimeZones, OffsetTextBecomesDeviceLocalTime) {
    UseZone(kShanghai);
    DateTime fromUtcZone = DateTime::Parse("2024-05-01T00:00:00Z");
    EXPECT_EQ(fromUtcZone.Kind(), DateTimeKind::Utc);
    DateTime fromOffset = DateTime::Parse("2024-05-01T03:00:00+03:00");
    EXPECT_EQ(fromOffset.Kind(), DateTimeKind::Local);
    // 03:00 at +03:00 is midnight UTC, hence 08:00 here; the offset in the text is not kept.
    EXPECT_EQ(fromOffset.ToRoundTripString(), "2024-05-01T08:00:00.0000000+08:00");
    EXPECT_EQ(fromOffset.ToUniversalTime(), fromUtcZone);

    UseZone(kNewYork);
    EXPECT_EQ(DateTime::Parse("2024-05-01T03:00:00+03:00").ToIsoString(),
              "2024-04-30T20:00:00-04:00");
}

TEST_F(DateTimeZones, LocalConversionsFollowTheZone) {
    UseZone(kShanghai);
    DateTime noonUtc = DateTime::FromUnixTimeSeconds(43'200);
    // The start of the device-local day that holds 1970-01-01 12:00 UTC.
    EXPECT_EQ(noonUtc.ToLocalTime().Date().ToUnixTimeSeconds(), -28'800);
    // Unspecified reads as local when going to UTC, as UTC when going to local.
    DateTime wall(1970, 1, 1, 8, 0, 0, DateTimeKind::Unspecified);
    EXPECT_EQ(wall.ToUnixTimeSeconds(), 0);
    EXPECT_EQ(wall.ToUnixTimeSeconds(),
              DateTime::SpecifyKind(wall, DateTimeKind::Local).ToUnixTimeSeconds());
    EXPECT_EQ(wall.ToLocalTime(), DateTime(1970, 1, 1, 16, 0, 0));
    EXPECT_EQ(wall.ToUniversalTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime(2024, 1, 1, DateTimeKind::Utc).UtcOffset().Ticks(), 0);

    UseZone(kUtc);
    // The same object gives a new stamp once the zone changes, because it stores no offset: 8 *
    // 3600 = 28,800.
    EXPECT_EQ(wall.ToUnixTimeSeconds(), 28'800);
}

TEST_F(DateTimeZones, SummerTimeEdgesUseTheRightOffset) {
    UseZone(kBerlin);
    struct Case {
        DateTime local;
        const char* utc;
    };
    // Berlin is +01:00 in winter and +02:00 in summer. In March the clock jumps from 01:59:59 to
    // 03:00, one second apart in UTC. The skipped 02:30 is read at +01:00, giving 01:30Z; in
    // October 02:30 occurs twice and the later pass, also at +01:00, is chosen.
    const Case cases[] = {
        {DateTime(2024, 1, 15, 12, 0, 0, DateTimeKind::Local), "2024-01-15T11:00:00Z"},
        {DateTime(2024, 7, 15, 12, 0, 0, DateTimeKind::Local), "2024-07-15T10:00:00Z"},
        {DateTime(2024, 3, 31, 1, 59, 59, DateTimeKind::Local), "2024-03-31T00:59:59Z"},
        {DateTime(2024, 3, 31, 3, 0, 0, DateTimeKind::Local), "2024-03-31T01:00:00Z"},
        // Skipped and repeated wall times take standard time.
        {DateTime(2024, 3, 31, 2, 30, 0, DateTimeKind::Local), "2024-03-31T01:30:00Z"},
        {DateTime(2024, 10, 27, 2, 30, 0, DateTimeKind::Local), "2024-10-27T01:30:00Z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.local.ToUniversalTime().ToIsoString(), c.utc);
    // Both instants show 02:30, first at +02:00 and then at +01:00, so going to local time and
    // back does not recover the first.
    EXPECT_EQ(DateTime::Parse("2024-10-27T00:30:00Z").ToLocalTime(),
              DateTime(2024, 10, 27, 2, 30, 0));
    EXPECT_EQ(DateTime::Parse("2024-10-27T01:30:00Z").ToLocalTime(),
              DateTime(2024, 10, 27, 2, 30, 0));
    EXPECT_EQ(DateTime(2024, 7, 15, 12, 0, 0, DateTimeKind::Local).ToIsoString(),
              "2024-07-15T12:00:00+02:00");
}

TEST(DateTimeParse, AcceptedForms) {
    struct Case {
        const char* text;
        DateTime expected;
        DateTimeKind kind;
    };
    // The expected value counts for its ticks alone and the last column for the kind, so the ",5"
    // row can pass Utc to the millisecond constructor, which has no default kind, and still expect
    // unspecified.
    const Case cases[] = {
        {"2024-05-01", DateTime(2024, 5, 1), DateTimeKind::Unspecified},
        {"2024-05-01T08:30", DateTime(2024, 5, 1, 8, 30, 0), DateTimeKind::Unspecified},
        {"2024-05-01 08:30:15", DateTime(2024, 5, 1, 8, 30, 15), DateTimeKind::Unspecified},
        {"2024-05-01t08:30:15z", DateTime(2024, 5, 1, 8, 30, 15), DateTimeKind::Utc},
        {"2024-05-01T08:30:15.1234567Z", DateTime(2024, 5, 1, 8, 30, 15).AddTicks(1'234'567),
         DateTimeKind::Utc},
        {"2024-05-01T08:30:15.123456789Z", DateTime(2024, 5, 1, 8, 30, 15).AddTicks(1'234'567),
         DateTimeKind::Utc},
        {"2024-05-01T08:30:15,5", DateTime(2024, 5, 1, 8, 30, 15, 500, DateTimeKind::Utc),
         DateTimeKind::Unspecified},
        {"0001-01-01T00:00:00", DateTime(), DateTimeKind::Unspecified},
        {"9999-12-31T23:59:59.9999999Z", DateTime::MaxValue(), DateTimeKind::Utc},
    };
    for (const Case& c : cases) {
        std::optional<DateTime> parsed = DateTime::TryParse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
        EXPECT_EQ(parsed->Kind(), c.kind) << c.text;
    }
}

TEST(DateTimeParse, RejectedForms) {
    // The last two are well formed, but their offsets push the instant out of range: midnight on
    // the first day at +01:00 falls before year 1, and 23:00 on the last day at -02:00 is 01:00 in
    // year 10000. Surrounding spaces are rejected, not trimmed.
    for (const char* text :
         {"", "garbage", "2024-5-01", "2024-02-30", "2023-02-29", "2024-13-01", "2024-05-01T",
          "2024-05-01T24:00", "2024-05-01T08:60", "2024-05-01T08:30:61", "2024-05-01T08:30:00.",
          "2024-05-01T08:30:00Zx", "2024-05-01T08:30:00+15:00", "2024-05-01T08:30:00+08:0",
          "2024-05-01T08:30:00 ", " 2024-05-01", "0001-01-01T00:00:00+01:00",
          "9999-12-31T23:00:00-02:00"}) {
        EXPECT_FALSE(DateTime::TryParse(text)) << text;
    }
    EXPECT_THROW(DateTime::Parse("nope"), std::invalid_argument);
}

TEST_F(DateTimeZones, OffsetFormsWithoutColon) {
    UseZone(kUtc);
    // 08:30 less 5:30 is 03:00 UTC; with -02 two hours are added instead.
    EXPECT_EQ(DateTime::Parse("2024-05-01T08:30:00+0530").ToIsoString(),
              "2024-05-01T03:00:00+00:00");
    EXPECT_EQ(DateTime::Parse("2024-05-01T08:30:00-02").ToIsoString(), "2024-05-01T10:30:00+00:00");
}

}  // namespace
