/*
 * Checks the review's due rule, past-week figures, quote rotation and sharing against a set clock
 * and time zone, scripted server answers and canned host replies. Each test prepares stored values
 * first and then builds a model, because the model reads the stored time and rotation once, at its
 * start or first use. Results are read back from the model, from the preferences and from the
 * calls the bridge recorded. Preferences outlive a model within a test, so building a second model
 * shows what was really stored.
 */
#include "island/screens/weekly_review_ui_view_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "island/screens/weekly_review_test_fixture.h"

namespace Mirelo::IslandScene {
namespace {

using Testing::WeeklyReviewFixture;

// One row of the due rule. `now` is absolute, while the unlock and review times carry no zone and
// are read in `zone`, so the same text means different instants in different rows.
struct RuleCase {
    const char* name;
    const char* zone;
    const char* now;  // UTC
    // Monday is 1 and Sunday is 7, not 0, as the rows for 2024-05-06 and 2024-05-05 show.
    int firstDayOfWeek;
    const char* unlockedAt;  // local time
    const char* lastReview;  // local time; null: never
    bool seen;
    bool due;
};

// 2024-05-06 is a Monday.
const RuleCase kRuleCases[] = {
    {"due on the first day", "UTC0", "2024-05-06T10:00:00Z", 1, "2024-04-29T00:00:00", nullptr,
     true, true},
    {"not on the next day", "UTC0", "2024-05-07T10:00:00Z", 1, "2024-04-29T00:00:00", nullptr,
     true, false},
    {"Sunday is day 7", "UTC0", "2024-05-05T10:00:00Z", 7, "2024-04-20T00:00:00", nullptr, true,
     true},
    {"island never seen", "UTC0", "2024-05-06T10:00:00Z", 1, "2024-04-01T00:00:00", nullptr,
     false, false},
    {"unlocked six local days ago", "UTC0", "2024-05-06T10:00:00Z", 1, "2024-04-30T00:30:00",
     nullptr, true, false},
    {"unlocked late seven local days ago", "UTC0", "2024-05-06T00:10:00Z", 1,
     "2024-04-29T23:59:00", nullptr, true, true},
    {"a review last Monday morning", "UTC0", "2024-05-06T10:00:00Z", 1, "2024-04-01T00:00:00",
     "2024-04-29T10:00:00", true, false},
    {"a review six days 23 hours before midnight", "UTC0", "2024-05-06T10:00:00Z", 1,
     "2024-04-01T00:00:00", "2024-04-29T01:00:00", true, false},
    {"a review the Monday before last", "UTC0", "2024-05-13T10:00:00Z", 1, "2024-04-01T00:00:00",
     "2024-04-29T10:00:00", true, true},
    // Local Monday 05:00 in Tokyo is Sunday in UTC: the UTC weekday counts.
    {"local Monday, UTC Sunday", "JST-9", "2024-05-05T20:00:00Z", 1, "2024-04-01T00:00:00",
     nullptr, true, false},
    {"local Monday, UTC Sunday, week from Sunday", "JST-9", "2024-05-05T20:00:00Z", 7,
     "2024-04-01T00:00:00", nullptr, true, true},
    // Local Sunday 21:00 in New York is Monday in UTC.
    {"local Sunday, UTC Monday", "EST5", "2024-05-06T02:00:00Z", 1, "2024-04-01T00:00:00",
     nullptr, true, true},
    // Seven UTC days but six local midnights: 2024-04-29 01:00 in Tokyo is
    // 04-28 16:00 UTC; now is 05-05 15:30 UTC, 05-06 00:30 in Tokyo.
    {"days counted by local midnights", "JST-9", "2024-05-05T15:30:00Z", 7,
     "2024-04-29T01:00:00", nullptr, true, true},
};

// Joins the fixture's helpers with the table, so each row runs with a fresh user, clock and
// preferences.
class WeeklyReviewRule : public WeeklyReviewFixture,
                         public ::testing::WithParamInterface<RuleCase> {};

TEST_P(WeeklyReviewRule, DecidesWhetherTheReviewIsDue) {
    const RuleCase& c = GetParam();
    // Comes before any call to Seconds, because times without a trailing Z depend on the zone:
    // "2024-04-01T00:00:00" is 15:00 UTC on March 31 under JST-9, but 05:00 UTC on April 1 under
    // EST5.
    UseZone(c.zone);
    SetNow(c.now);
    MakeUser(Seconds(c.unlockedAt), c.seen);
    // Stored before the model exists, as the model reads it only once. A null leaves the
    // preference unset, which counts as never reviewed.
    if (c.lastReview) prefs().SetLastWeeklyReviewTime(Seconds(c.lastReview));
    WeeklyReviewUIViewModel& model = MakeModel();
    // Set after the model is built, so the next check also proves that the model follows the
    // host's value rather than keeping its initial 0.
    SetFirstDayOfWeek(c.firstDayOfWeek);
    EXPECT_EQ(model.firstDayOfWeek(), c.firstDayOfWeek);
    // Both ages must exceed six whole days, counted up to today's midnight. An unlock at 23:59 on
    // April 29 counts as seven days at 00:10 on May 6, though barely six times 24 hours have
    // passed. A review at 01:00 on April 29 is only 6 days 23 hours before that midnight, so it
    // still blocks at 10:00.
    EXPECT_EQ(model.ShouldShowWeeklyReview(1), c.due);
    EXPECT_FALSE(model.ShouldShowWeeklyReview(2)) << "an island the user never saw";
}

// The generated names must be unique within the suite, so two rows may not differ only in
// punctuation or spaces.
INSTANTIATE_TEST_SUITE_P(Cases, WeeklyReviewRule, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name: "local Monday, UTC Sunday" becomes
                             // "local_Monday__UTC_Sunday". The cast is needed because isalnum is
                             // undefined for a negative char.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST_F(WeeklyReviewFixture, MarkingTheReviewStoresNowAndEndsTheWeek) {
    SetNow("2024-05-06T10:00:00Z");
    MakeUser(Seconds("2024-04-01T00:00:00"));
    WeeklyReviewUIViewModel& model = MakeModel();
    SetFirstDayOfWeek(1);
    ASSERT_TRUE(model.ShouldShowWeeklyReview(1));
    model.MarkWeeklyReviewTime();
    EXPECT_EQ(prefs().LastWeeklyReviewTime(), Seconds("2024-05-06T10:00:00Z"));
    // The same model changes its answer without being rebuilt, so marking must update its kept
    // time as well as the preference.
    EXPECT_FALSE(model.ShouldShowWeeklyReview(1));
    // A new model reads the stored time.
    SetNow("2024-05-13T09:00:00Z");
    // Only 6 days 23 hours after the mark, so the review is not due although it is Monday again.
    EXPECT_FALSE(MakeModel().ShouldShowWeeklyReview(1));
    SetNow("2024-05-20T09:00:00Z");
    // From the mark on May 6 at 10:00 to midnight of May 20 there are 13 whole days, well past the
    // limit of six. The new model gets the first day of the week again.
    WeeklyReviewUIViewModel& later = MakeModel();
    SetFirstDayOfWeek(1);
    EXPECT_TRUE(later.ShouldShowWeeklyReview(1));
}

// The week is the seven UTC days before today, whatever the local zone.
constexpr const char* kWeekQuery =
    "from=2024-04-29T00:00:00.0000000Z&to=2024-05-05T23:59:59.9999999Z";

TEST_F(WeeklyReviewFixture, FiguresOfTheSevenUtcDaysBeforeToday) {
    UseZone("JST-9");
    SetNow("2024-05-06T10:00:00Z");
    Json::Value tasks = Json::Value::array();
    for (int i = 0; i < 3; ++i)
        tasks.push_back({{"id", i}, {"title", "t"}, {"tagColor", 0}, {"tagTextColor", -1}});
    bridge->Answer("getCompletedTasksInRange", tasks.dump());
    bridge->Answer("getLocalizedDateString", "May 1");
    WeeklyReviewUIViewModel& model = MakeModel();

    EXPECT_EQ(model.GetCompleteTaskCountLastWeek(), 3);
    auto ranges = bridge->CallsTo("getCompletedTasksInRange");
    ASSERT_EQ(ranges.size(), 1u);
    // The host takes whole seconds in 32 bits, so the range's last tick, 23:59:59.9999999, arrives
    // as 23:59:59.
    EXPECT_EQ(ranges[0].args.at(0).Get<int32_t>(), Seconds("2024-04-29T00:00:00Z"));
    EXPECT_EQ(ranges[0].args.at(1).Get<int32_t>(), Seconds("2024-05-05T23:59:59Z"));

    // Both dates get the same canned reply, so this proves only how they are joined; the recorded
    // arguments below prove which days were asked for.
    EXPECT_EQ(model.GetDateString(), "May 1 - May 1");
    auto dates = bridge->CallsTo("getLocalizedDateString");
    ASSERT_EQ(dates.size(), 2u);
    // The dates shown are now minus seven days and now minus one day, keeping the 10:00 time of
    // day, unlike the task query's midnight bounds.
    EXPECT_EQ(dates[0].args.at(0).Get<int64_t>(), Seconds("2024-04-29T10:00:00Z"));
    EXPECT_EQ(dates[1].args.at(0).Get<int64_t>(), Seconds("2024-05-05T10:00:00Z"));
    for (const auto& call : dates) {
        EXPECT_FALSE(call.args.at(1).Get<bool>()) << "no year";
        EXPECT_FALSE(call.args.at(2).Get<bool>()) << "no weekday";
    }

    // An empty week: no tasks, no entries for the island.
    bridge->Answer("getCompletedTasksInRange", "[]");
    // The same model asks the host again and gets the new answer, so the earlier count of 3 is not
    // kept.
    EXPECT_EQ(model.GetCompleteTaskCountLastWeek(), 0);
}

TEST_F(WeeklyReviewFixture, BuildingPartsAndChestsOfTheIslandOnly) {
    SetNow("2024-05-06T10:00:00Z");
    // The answer is scripted for this exact path and query, so the figures also depend on the
    // request carrying the right week.
    Script(std::string("/building_parts?") + kWeekQuery,
           Json::Parse(R"([{"island_gid": 2, "amount": 9, "building_gid": 1},
                           {"island_gid": 1, "amount": 3, "building_gid": 4},
                           {"island_gid": 1, "amount": 1, "building_gid": 2}])"));
    Script(std::string("/opened_chests?") + kWeekQuery,
           Json::Parse(R"([{"island_gid": 2, "amount": 5}, {"island_gid": 1, "amount": 4}])"));
    WeeklyReviewUIViewModel& model = MakeModel();

    std::vector<int> amounts;
    bool ended = false;
    // Island 2's 9 must be dropped and the server's order kept: 3 for building 4 comes before 1
    // for building 2, with no sorting by building.
    model.GetBuildingParts(1).Subscribe(
        [&](const WeeklyReviewUIViewModel::BuildingParts& parts) {
            for (const auto& part : parts)
                amounts.push_back(part.amount);
        },
        [](const Rx::Error&) { ADD_FAILURE() << "no error expected"; }, [&] { ended = true; });
    // No real count is -1, so a stream that never emitted can be told from one that emitted 0.
    int chests = -1;
    model.GetOpenChests(1).Subscribe([&](int n) { chests = n; });
    int otherChests = -1;
    Frames(10);
    EXPECT_TRUE(ended);
    EXPECT_EQ(amounts, (std::vector<int>{3, 1}));
    EXPECT_EQ(chests, 4);

    // The answer lists only islands 1 and 2. Island 3 must still get a value, 0, rather than an
    // empty stream or an error.
    model.GetOpenChests(3).Subscribe([&](int n) { otherChests = n; });
    Frames(10);
    EXPECT_EQ(otherChests, 0) << "no entry for the island";
}

TEST_F(WeeklyReviewFixture, AFailedRequestEndsItsStreamWithTheError) {
    SetNow("2024-05-06T10:00:00Z");
    Script(std::string("/building_parts?") + kWeekQuery, Mirelo::Testing::ServerAnswer{500, "{}"});
    WeeklyReviewUIViewModel& model = MakeModel();
    bool failed = false;
    model.GetBuildingParts(1).Subscribe([](const WeeklyReviewUIViewModel::BuildingParts&) {},
                                        [&](const Rx::Error&) { failed = true; });
    Frames(200);
    EXPECT_TRUE(failed);
}

TEST_F(WeeklyReviewFixture, EveryQuoteOnceBeforeAnyRepeats) {
    // Quotes are separated by a blank line, which makes this text three quotes with indexes 0 to
    // 2.
    texts->texts["island_weekly_share_quote"] = "first\n\nsecond\n\nthird";
    WeeklyReviewUIViewModel& model = MakeModel();
    std::set<std::string> cycle;
    for (int i = 0; i < 3; ++i) {
        // The order of the quotes is left open; three draws filling a set of three prove that none
        // repeated.
        cycle.insert(model.GetQuote());
        const std::string stored = prefs().ShowedQuotes();
        if (i < 2) {
            // Indexes are stored with commas between them, so one comma means two quotes shown.
            // The third draw is left out because it empties the store, and an empty string would
            // count as one.
            EXPECT_EQ(std::count(stored.begin(), stored.end(), ',') + 1, i + 1) << stored;
        }
    }
    EXPECT_EQ(cycle, (std::set<std::string>{"first", "second", "third"}));
    EXPECT_EQ(prefs().ShowedQuotes(), "") << "the cycle restarts after the last quote";
    // The rotation carries over to a new model.
    const std::string fourth = model.GetQuote();
    // The fourth quote opened a new cycle and is the only index stored, so the next model has
    // exactly the other two left to give.
    WeeklyReviewUIViewModel& next = MakeModel();
    std::set<std::string> rest{next.GetQuote(), next.GetQuote()};
    EXPECT_EQ(rest.count(fourth), 0u);
    EXPECT_EQ(rest.size(), 2u);
}

TEST_F(WeeklyReviewFixture, StaleStoredQuotesStillGiveAQuote) {
    texts->texts["island_weekly_share_quote"] = "first\n\nsecond\n\nthird";
    // Indexes 0 and 1 are used, 3 lies beyond the last index 2, and "x" is no number. Ignoring the
    // last two leaves only index 2, "third", and showing it completes the cycle and clears the
    // store.
    prefs().SetShowedQuotes("0,1,3,x");
    EXPECT_EQ(MakeModel().GetQuote(), "third");
    EXPECT_EQ(prefs().ShowedQuotes(), "");

    // Every stored index used up by a text that shrank: a new cycle.
    texts->texts["island_weekly_share_quote"] = "only";
    // With a single quote, index 0 is the whole rotation, so nothing is left to pick until the
    // cycle restarts.
    prefs().SetShowedQuotes("0");
    EXPECT_EQ(MakeModel().GetQuote(), "only");
    texts->texts["island_weekly_share_quote"] = "";
    EXPECT_EQ(MakeModel().GetQuote(), "");
}

TEST_F(WeeklyReviewFixture, SharesTheSavedPictureAsAGallery) {
    WeeklyReviewUIViewModel& model = MakeModel();
    EXPECT_TRUE(RunUntilEnded(model.ShareImage()));
    // These two checks stop the test on failure, because the lines below dereference the pointer
    // and index the first share.
    ASSERT_NE(shares, nullptr);
    ASSERT_EQ(shares->shared.size(), 1u);
    const Json::Value& record = shares->shared[0];
    EXPECT_EQ(record["type"], "gallery");
    EXPECT_EQ(record["imageName"], "mirelo_island_weekly_review");
    // A key without a text of its own comes back as "text:" and the key, so this checks which key
    // was looked up.
    EXPECT_EQ(record["message"], "text:island_weekly_referral_default_content");
    ASSERT_EQ(record["imageUris"].size(), 1u);
    const std::string path = record["imageUris"][0].get<std::string>();
    EXPECT_EQ(path, runtime.application().temporaryCachePath() + "/share.jpg");
}

}  // namespace
}  // namespace Mirelo::IslandScene
