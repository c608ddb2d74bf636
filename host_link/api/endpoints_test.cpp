/*
 * Pins down the contract of the endpoint records on both sides of a call: what each one sends, and
 * how an answer's text becomes its result type. Requests are checked through the untyped
 * IEndpoint<> base, with one table row per record. Answers go through ParseResponseBody, first as
 * round trips of sample JSON, then value by value, then with missing, unknown, null and unreadable
 * input. The tests that format local times change the process's TZ, so they run in a fixture that
 * restores it.
 */
#include "host_link/api/endpoints.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host_link/api/i_endpoint_extensions.h"
#include "platform/json/json.h"

namespace Mirelo::Utility::Endpoints {
namespace {

using ApiDetail::IEndpoint;
using IEndpointExtensions::ParseResponseBody;
using Unprocessable = APIProviderTypes::UnproccessableResponseBody;

// The time of day defaults to midnight, so a call can give just a date.
Json::DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return Json::DateTime(y, mo, d, h, mi, s, Json::DateTimeKind::Utc);
}

// One expected request. The endpoint is held by its untyped base, which IEndpoint<T> also derives
// from, so records with different result types fit in one table.
struct EndpointCase {
    std::shared_ptr<const IEndpoint<>> endpoint;
    Method method;
    std::string uri;
    // nullopt means that no body is sent at all, which is not the same as an empty text or the
    // JSON text "null".
    std::optional<std::string> body;
    std::string name;
    bool idempotent;
};

TEST(Endpoints, EachRecordBuildsItsMethodUriBodyAndName) {
    const Json::DateTime from = Utc(2024, 5, 1);
    // A tick is 100 nanoseconds, so 1234567 ticks add 0.1234567 seconds. That fills all seven
    // decimals and would show up any rounding in the query text.
    const Json::DateTime to = Utc(2024, 5, 8, 12, 30, 15).AddTicks(1234567);
    // Both ends are UTC and are written with "Z", so nothing here needs percent-encoding. Offsets
    // with a plus sign are covered by the LocalZone test.
    const std::string range = "from=2024-05-01T00:00:00.0000000Z&to=2024-05-08T12:30:15.1234567Z";
    using std::make_shared;
    using std::nullopt;

    // One row for each record. The user ids and the price of 5'000'000'000 do not fit in 32 bits,
    // so these rows fail if a record narrows them. The names are compared letter by letter,
    // including the capital P in GetStoryLineEndPoint. Idempotent is false for claiming,
    // progressing a story line, opening chests, purchasing and upgrading; setting a mark or
    // completing a goal may be repeated.
    const std::vector<EndpointCase> cases = {
        {make_shared<ClaimAchievementEndpoint>(5), Method::PUT, "/achievements/5/claim", nullopt,
         "ClaimAchievementEndpoint", false},
        {make_shared<CompleteAchievementGoalEndpoint>(6), Method::PUT, "/goals/6/complete", nullopt,
         "CompleteAchievementGoalEndpoint", true},
        {make_shared<CompleteStoryLineEndpoint>(12, std::vector<int>{12, 15}), Method::POST,
         "/story_lines/12/story_line_progresses", R"({"payload":"[12,15]"})",
         "CompleteStoryLineEndpoint", false},
        {make_shared<GetAchievementEndpoint>(7), Method::GET, "/achievements/7", nullopt,
         "GetAchievementEndpoint", true},
        {make_shared<GetBuildingPartsEndpoint>(from, to), Method::GET, "/building_parts?" + range,
         nullopt, "GetBuildingPartsEndpoint", true},
        {make_shared<GetBuildingStateEndpoint>(3, 21), Method::GET,
         "/building_states?island_id=3&building_id=21", nullopt, "GetBuildingStateEndpoint", true},
        {make_shared<GetBuildingStatesEndpoint>(3), Method::GET, "/buildings?island_id=3", nullopt,
         "GetBuildingStatesEndpoint", true},
        {make_shared<GetChestStatusEndpoint>(), Method::GET, "/unlocks/chest_with_key_status",
         nullopt, "GetChestStatusEndpoint", true},
        {make_shared<GetCompletedIslandsEndpoint>(), Method::GET, "/islands/finished", nullopt,
         "GetCompletedIslandsEndpoint", true},
        {make_shared<GetCurrentIslandEndpoint>(), Method::GET, "/islands/current", nullopt,
         "GetCurrentIslandEndpoint", true},
        {make_shared<GetGameConstantsEndpoint>(), Method::GET, "/gaming_constants", nullopt,
         "GetGameConstantsEndpoint", true},
        {make_shared<GetGemProductIslandsEndpoint>(), Method::GET, "/gem_products/islands", nullopt,
         "GetGemProductIslandsEndpoint", true},
        {make_shared<GetIslandsEndpoint>(), Method::GET, "/islands", nullopt, "GetIslandsEndpoint",
         true},
        {make_shared<GetIslandStatusEndpoint>(4), Method::GET, "/islands/4/status", nullopt,
         "GetIslandStatusEndpoint", true},
        {make_shared<GetOpenChestsEndpoint>(from, to), Method::GET, "/opened_chests?" + range,
         nullopt, "GetOpenChestsEndpoint", true},
        {make_shared<GetSeenIslandDiaryPagesEndpoint>(4), Method::GET,
         "/islands/4/diary_pages/seen", nullopt, "GetSeenIslandDiaryPagesEndpoint", true},
        {make_shared<GetSeenIslandsEndpoint>(), Method::GET, "/islands/seen", nullopt,
         "GetSeenIslandsEndpoint", true},
        {make_shared<GetStoryLineEndPoint>(4), Method::GET, "/story_lines?island_id=4", nullopt,
         "GetStoryLineEndPoint", true},
        {make_shared<GetUnlockedIslandsEndpoint>(), Method::GET,
         "/islands/unlocked?with_created_at=true", nullopt, "GetUnlockedIslandsEndpoint", true},
        {make_shared<GetUserCharityEndpoint>(5'000'000'000), Method::GET,
         "/users/5000000000/charity_energy", nullopt, "GetUserCharityEndpoint", true},
        {make_shared<GetUserGemEndpoint>(5'000'000'000), Method::GET, "/users/5000000000/gem",
         nullopt, "GetUserGemEndpoint", true},
        {make_shared<GetViewedInhabitantsEndpoint>(4), Method::GET, "/inhabitants/seen?island_id=4",
         nullopt, "GetViewedInhabitantsEndpoint", true},
        {make_shared<MarkDiaryPageAsSeenEndpoint>(31), Method::PUT, "/diary_pages/31/mark_as_seen",
         nullopt, "MarkDiaryPageAsSeenEndpoint", true},
        {make_shared<MarkInhabitantAsSeenEndpoint>(12), Method::PUT, "/inhabitants/12/mark_as_seen",
         nullopt, "MarkInhabitantAsSeenEndpoint", true},
        {make_shared<MarkIslandAsCompletedEndpoint>(2), Method::PUT, "/islands/2/mark_as_finished",
         nullopt, "MarkIslandAsCompletedEndpoint", true},
        {make_shared<MarkIslandAsCurrentEndpoint>(2), Method::PUT, "/islands/2/mark_as_current",
         nullopt, "MarkIslandAsCurrentEndpoint", true},
        {make_shared<MarkIslandAsSeenEndpoint>(2), Method::PUT, "/islands/2/mark_as_seen", nullopt,
         "MarkIslandAsSeenEndpoint", true},
        {make_shared<OpenChestEndpoint>(3), Method::PUT, "/islands/3/open_chest_with_key", nullopt,
         "OpenChestEndpoint", false},
        {make_shared<OpenGemChestEndpoint>(), Method::PUT, "/unlocks/open_gem_chest_with_key",
         nullopt, "OpenGemChestEndpoint", false},
        {make_shared<PurchaseGemProductEndpoint>(8, 5'000'000'000), Method::POST,
         "/gem_products/8/purchases", R"({"expected_price":5000000000})",
         "PurchaseGemProductEndpoint", false},
        {make_shared<UpgradeBuildingEndpoint>(77), Method::POST, "/building_states/77/upgrade",
         nullopt, "UpgradeBuildingEndpoint", false},
    };

    // A set drops repeats, so a row copied without changing its name makes the final count too
    // small.
    std::set<std::string> names;
    for (const EndpointCase& c : cases) {
        // Adds the record's name to a failure message, since each row fails at the same source
        // lines.
        SCOPED_TRACE(c.name);
        // Going through the base reference checks the virtual overrides, which is what code that
        // handles untyped calls sees.
        const IEndpoint<>& endpoint = *c.endpoint;
        EXPECT_EQ(endpoint.method(), c.method);
        EXPECT_EQ(endpoint.uri(), c.uri);
        EXPECT_EQ(endpoint.body(), c.body);
        EXPECT_EQ(endpoint.shortName(), c.name);
        // shortName() is cut from this text. For "Mirelo.Utility.Endpoints+OpenChestEndpoint" the
        // last dot leaves "Endpoints+OpenChestEndpoint" and the plus then leaves
        // "OpenChestEndpoint".
        EXPECT_EQ(endpoint.fullTypeName(), "Mirelo.Utility.Endpoints+" + c.name);
        EXPECT_EQ(endpoint.IsIdempotent(), c.idempotent);
        names.insert(c.name);
    }
    // The number is fixed by hand: a new record needs its own row above and a higher count here.
    EXPECT_EQ(names.size(), 31u);
}

TEST(Endpoints, StaticMembersMatchTheVirtualOnes) {
    // These members can be read from the type alone, without building a record. A wrong value
    // stops the build instead of failing a test run.
    static_assert(!OpenChestEndpoint::isIdempotent && !ClaimAchievementEndpoint::isIdempotent);
    static_assert(GetIslandsEndpoint::isIdempotent);
    static_assert(UpgradeBuildingEndpoint::httpMethod == Method::POST);
    // A POST does not imply a body: this record carries its id in the path and sends nothing else.
    EXPECT_EQ(UpgradeBuildingEndpoint(1).body(), std::nullopt);
    // The cut at the last dot leaves "Inner+Nested+Leaf", and the cut at the last plus then leaves
    // "Leaf", however deep the nesting is.
    EXPECT_EQ(IEndpoint<>::ShortName("Outer.Inner+Nested+Leaf"), "Leaf");
    // A name with neither separator comes back whole.
    EXPECT_EQ(IEndpoint<>::ShortName("Plain"), "Plain");
}

TEST(Endpoints, StoryChoicesTravelAsArrayTextInsideTheBody) {
    // An empty list and an absent one stay distinct on the wire: the first is the text "[]", the
    // second a JSON null without quotes.
    EXPECT_EQ(CompleteStoryLineEndpoint(3, std::vector<int>{}).body(), R"({"payload":"[]"})");
    EXPECT_EQ(CompleteStoryLineEndpoint(3, std::nullopt).body(), R"({"payload":null})");
    // The payload is a JSON string that itself contains JSON, so it takes two parses: the outer
    // one yields the text "[9]", the inner one the array.
    const Json::Value body = Json::Parse(*CompleteStoryLineEndpoint(3, std::vector<int>{9}).body());
    EXPECT_EQ(Json::Parse(body["payload"].get<std::string>()), Json::Value::array({9}));
}

// Pins TZ for one test and puts the previous value back.
class LocalZone : public testing::Test {
  protected:
    void SetUp() override {
        // Copied into a string because getenv returns a pointer into the environment, which a
        // later setenv may change.
        if (const char* previous = std::getenv("TZ")) _previous = previous;
    }
    void TearDown() override {
        // A variable that was not set is removed again, because an empty TZ does not mean the same
        // as no TZ.
        if (_previous)
            setenv("TZ", _previous->c_str(), 1);
        else
            unsetenv("TZ");
        // Makes the C library read TZ again; without it the zone of this test could linger in the
        // ones that follow.
        tzset();
    }
    static void Use(const char* zone) {
        // The last argument lets setenv replace a value that is already there.
        setenv("TZ", zone, 1);
        tzset();
    }

  private:
    std::optional<std::string> _previous;
};

TEST_F(LocalZone, APlusOffsetIsPercentEncodedInQueries) {
    // POSIX zone strings count hours west of Greenwich as positive, so "CST-8" lies eight hours
    // ahead of UTC and is written as +08:00.
    Use("CST-8");
    const Json::DateTime from(2024, 5, 1, 0, 0, 0, Json::DateTimeKind::Local);
    const Json::DateTime to(2024, 5, 2, 0, 0, 0, Json::DateTimeKind::Local);
    // A bare plus in a query is commonly decoded as a space, so it must travel as %2B. The colons
    // stay as they are.
    EXPECT_EQ(GetBuildingPartsEndpoint(from, to).uri(),
              "/building_parts?from=2024-05-01T00:00:00.0000000%2B08:00"
              "&to=2024-05-02T00:00:00.0000000%2B08:00");
    EXPECT_EQ(GetOpenChestsEndpoint(from, to).uri(),
              "/opened_chests?from=2024-05-01T00:00:00.0000000%2B08:00"
              "&to=2024-05-02T00:00:00.0000000%2B08:00");

    // Daylight time runs from the second Sunday in March to the first Sunday in November. May 1
    // falls inside it, so the offset is -04:00 and not the standard -05:00.
    Use("EST5EDT,M3.2.0,M11.1.0");
    const Json::DateTime eastern(2024, 5, 1, 9, 5, 0, Json::DateTimeKind::Local);
    // A time of unspecified kind is written with no suffix, neither "Z" nor an offset, even while
    // a local zone is set.
    const Json::DateTime unspecified(2024, 5, 1, 9, 5, 0, Json::DateTimeKind::Unspecified);
    EXPECT_EQ(GetOpenChestsEndpoint(eastern, unspecified).uri(),
              "/opened_chests?from=2024-05-01T09:05:00.0000000-04:00"
              "&to=2024-05-01T09:05:00.0000000");
}

// Reads a sample answer and writes the result back: equal JSON means every
// member was read under its server name, in declaration order.
template <class T>
Json::Value ReadAndWriteBack(const IEndpoint<T>& endpoint, const std::string& sample) {
    // T is deduced from the record's IEndpoint<T> base, so the sample is read as exactly the type
    // that the record declares.
    return Json::ToValue(ParseResponseBody(endpoint, sample));
}

// One typed record with a sample answer. The result types differ from row to row, so each reader
// hides its own behind a function that returns plain JSON.
struct SampleCase {
    const char* endpoint;
    std::function<Json::Value(const std::string&)> read;
    std::string sample;
};

TEST(Endpoints, EveryTypedRecordReadsASampleAnswerMemberByMember) {
    // The two states differ in required_story_line_id, 8 here and null in the next, so the round
    // trip covers an optional member both with and without a value. The null must be written back
    // as null, not left out.
    const std::string state5 = R"({"id":5,"building_id":11,"level":2,"required_gem_amount":30,)"
                               R"("required_building_parts_amount":4,"required_story_line_id":8})";
    const std::string state6 =
        R"({"id":6,"building_id":11,"level":3,"required_gem_amount":40,)"
        R"("required_building_parts_amount":6,"required_story_line_id":null})";
    // Shared by the two calls that open a chest. The time must come back as "18:30:00.25Z" with
    // its two decimals, not padded to seven as in the query strings.
    const std::string chest =
        R"({"next_chest_with_key_at":"2024-05-01T18:30:00.25Z","keys_left":1,"water_energy":2,)"
        R"("building_parts":[{"building_gid":11,"amount":2}],)"
        R"("diary_pages":[{"gid":301,"diary_gid":201}],"gem_amount":15})";

    // The constructor arguments only shape the request, so any ids will do here, and the two
    // records that take a date range are built without one. The samples cover objects, lists of
    // objects and bare lists of integers.
    const std::vector<SampleCase> cases = {
        {"GetAchievementEndpoint",
         [](auto& s) { return ReadAndWriteBack(GetAchievementEndpoint(7), s); },
         R"({"aid":7,"title":"First","state":"done","should_auto_claim":true,)"
         R"("goals":[{"achievement_id":1,"achievement_aid":7,"gid":70,"title":"Goal",)"
         R"("target":3,"judge_type":"count"}],)"
         R"("achievement_rewards":[{"achievement_id":1,"rewardable_type":"Gem",)"
         R"("rewardable_id":9,"rewardable":{"amount":50},"title":"Gems","amount":50,)"
         R"("reward_type":"gem"}]})"},
        {"GetBuildingPartsEndpoint",
         [](auto& s) { return ReadAndWriteBack(GetBuildingPartsEndpoint(), s); },
         R"([{"island_gid":1,"amount":4,"building_gid":11},)"
         R"({"island_gid":2,"amount":1,"building_gid":21}])"},
        {"GetBuildingStateEndpoint",
         [](auto& s) { return ReadAndWriteBack(GetBuildingStateEndpoint(1, 11), s); },
         "[" + state5 + "," + state6 + "]"},
        {"GetBuildingStatesEndpoint",
         [](auto& s) { return ReadAndWriteBack(GetBuildingStatesEndpoint(1), s); },
         R"([{"id":1,"gid":11,"island_id":1,"title":"Lighthouse","is_main":true,)"
         R"("building_states":[)" +
             state5 + "]}]"},
        {"GetChestStatusEndpoint",
         [](auto& s) { return ReadAndWriteBack(GetChestStatusEndpoint(), s); },
         R"({"next_chest_with_key_at":"2024-05-01T08:30:00.5Z","keys_left":2,"water_energy":3,)"
         R"("island_gids_with_chest_with_key":[1,2],"chest_with_key_interval":36000,)"
         R"("water_energy_per_key":5,"island_gids_with_building_parts_left":[1],)"
         R"("island_gids_with_diaries_left":[2]})"},
        {"GetCompletedIslandsEndpoint",
         [](auto& s) { return ReadAndWriteBack(GetCompletedIslandsEndpoint(), s); }, "[1,3]"},
        {"GetCurrentIslandEndpoint",
         [](auto& s) { return ReadAndWriteBack(GetCurrentIslandEndpoint(), s); },
         R"({"id":10,"gid":2,"title":"Coral"})"},
        {"GetGameConstantsEndpoint",
         [](auto& s) { return ReadAndWriteBack(GetGameConstantsEndpoint(), s); },
         R"({"water_energy_per_key":5,"chest_with_key_interval":36000})"},
        {"GetGemProductIslandsEndpoint",
         [](auto& s) { return ReadAndWriteBack(GetGemProductIslandsEndpoint(), s); },
         R"({"products":[{"id":1,"price":300,"title":"Island 2","product_type":"island",)"
         R"("productable_type":"Island","productable_id":2}],"unlocked_product_ids":[1]})"},
        {"GetIslandsEndpoint", [](auto& s) { return ReadAndWriteBack(GetIslandsEndpoint(), s); },
         R"([{"id":10,"gid":1,"title":"Home"},{"id":11,"gid":2,"title":"Coral"}])"},
        {"GetIslandStatusEndpoint",
         [](auto& s) { return ReadAndWriteBack(GetIslandStatusEndpoint(2), s); },
         R"({"upgraded_building_levels":[{"gid":11,"building_level":2}],)"
         R"("building_parts_available":[{"gid":11,"building_parts_available":3}],)"
         R"("visible_inhabitant_gids":[101],)"
         R"("story_line_progresses":[{"story_line_id":4,"payload":"[12,15]"}],)"
         R"("diaries":[{"gid":201,"inhabitant_gid":101,"diary_pages_count":5,)"
         R"("unlocked_diary_pages_count":1,"unlocked_diary_pages":[{"gid":301,"diary_gid":201}]}],)"
         R"("unlocked_inhabitant_infos":[{"gid":101,"unlocked_at":"2024-05-01T08:30:00Z",)"
         R"("visible_since":"2024-05-02T00:00:00Z"}]})"},
        {"GetOpenChestsEndpoint",
         [](auto& s) { return ReadAndWriteBack(GetOpenChestsEndpoint(), s); },
         R"([{"island_gid":1,"amount":2}])"},
        {"GetSeenIslandDiaryPagesEndpoint",
         [](auto& s) { return ReadAndWriteBack(GetSeenIslandDiaryPagesEndpoint(2), s); },
         "[301,302]"},
        {"GetSeenIslandsEndpoint",
         [](auto& s) { return ReadAndWriteBack(GetSeenIslandsEndpoint(), s); }, "[1]"},
        {"GetStoryLineEndPoint",
         [](auto& s) { return ReadAndWriteBack(GetStoryLineEndPoint(2), s); },
         R"([{"id":4,"gid":40}])"},
        {"GetUnlockedIslandsEndpoint",
         [](auto& s) { return ReadAndWriteBack(GetUnlockedIslandsEndpoint(), s); },
         R"([{"gid":1,"created_at":"2024-04-01T10:00:00Z"}])"},
        {"GetUserCharityEndpoint",
         [](auto& s) { return ReadAndWriteBack(GetUserCharityEndpoint(5), s); },
         R"({"charity_energy":12})"},
        {"GetUserGemEndpoint", [](auto& s) { return ReadAndWriteBack(GetUserGemEndpoint(5), s); },
         R"({"gem":250})"},
        {"GetViewedInhabitantsEndpoint",
         [](auto& s) { return ReadAndWriteBack(GetViewedInhabitantsEndpoint(2), s); }, "[101,102]"},
        {"OpenChestEndpoint", [](auto& s) { return ReadAndWriteBack(OpenChestEndpoint(1), s); },
         chest},
        {"OpenGemChestEndpoint",
         [](auto& s) { return ReadAndWriteBack(OpenGemChestEndpoint(), s); }, chest},
    };
    // Of the 31 records in the request table, 21 have a sample. The other ten claim, complete,
    // mark, purchase or upgrade, and are not read here. A new row must raise this number.
    EXPECT_EQ(cases.size(), 21u);
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.endpoint);
        // Both sides are compared as parsed JSON, so spacing in a sample does not matter. A member
        // read under a wrong name would come back with its zero value and differ.
        EXPECT_EQ(c.read(c.sample), Json::Parse(c.sample));
    }
}

// A round trip would still pass if reading and writing shared the same mistake, so this test looks
// at the values that were read.
TEST(Endpoints, ReadValuesKeepTheirMeaning) {
    const auto status = ParseResponseBody(
        GetChestStatusEndpoint(),
        R"({"next_chest_with_key_at":"2024-05-01T16:30:00+08:00","keys_left":2})");
    // 16:30 at +08:00 is 08:30 in UTC. Converting before comparing keeps the result independent of
    // the zone of the machine that runs the test.
    EXPECT_EQ(status.next_chest_with_key_at.ToUniversalTime(), Utc(2024, 5, 1, 8, 30));
    EXPECT_EQ(status.keys_left, 2);

    const auto states = ParseResponseBody(
        GetBuildingStateEndpoint(1, 11),
        R"([{"level":2,"required_story_line_id":8},{"level":3,"required_story_line_id":null},)"
        R"({"level":4}])");
    // An ASSERT ends the test on a wrong size, before the indexing below could run past the end.
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0].required_story_line_id, 8);
    // A null member and, in the next element, a missing one both read as no value, so callers
    // cannot tell the two apart.
    EXPECT_FALSE(states[1].required_story_line_id.has_value());
    EXPECT_FALSE(states[2].required_story_line_id.has_value());

    const auto unlocked = ParseResponseBody(GetUnlockedIslandsEndpoint(),
                                            R"([{"gid":1,"created_at":"2024-04-01T10:00:00Z"}])");
    EXPECT_EQ(unlocked.at(0).created_at, Utc(2024, 4, 1, 10));
    // The kind is checked apart from the instant: the "Z" must yield a UTC time, not a local or
    // unspecified one.
    EXPECT_EQ(unlocked.at(0).created_at.Kind(), Json::DateTimeKind::Utc);
}

TEST(Endpoints, MissingMembersKeepTheirZeroUnknownOnesAndNullListsAreHarmless) {
    // An empty object is a valid answer and equals a default-built result, so an answer that lacks
    // members raises no error.
    EXPECT_EQ(ParseResponseBody(GetChestStatusEndpoint(), "{}"),
              GetChestStatusEndpoint::ResponseBody{});
    // A missing time reads as the minimum value, which callers must not take for a real date.
    EXPECT_EQ(ParseResponseBody(GetChestStatusEndpoint(), "{}").next_chest_with_key_at,
              Json::DateTime::MinValue());
    // Unknown members are skipped whole, even a nested object with a list inside, and the known
    // one between them is still read.
    EXPECT_EQ(
        ParseResponseBody(GetUserGemEndpoint(5), R"({"bonus":{"x":[1,null]},"gem":5,"tier":"a"})")
            .gem,
        5);

    // Here "diaries" is missing while two other lists are null. All three end up empty, and the
    // list that has a value is unaffected.
    const auto status = ParseResponseBody(
        GetIslandStatusEndpoint(2),
        R"({"visible_inhabitant_gids":[7],"upgraded_building_levels":null,"story_line_progresses":null})");
    EXPECT_TRUE(status.diaries.empty());
    EXPECT_TRUE(status.upgraded_building_levels.empty());
    EXPECT_TRUE(status.story_line_progresses.empty());
    EXPECT_EQ(status.visible_inhabitant_gids, std::vector<int>{7});

    const auto buildings = ParseResponseBody(GetBuildingStatesEndpoint(1),
                                             R"([{"gid":11,"title":null,"building_states":null}])");
    ASSERT_EQ(buildings.size(), 1u);
    // A null text reads as the empty string, unlike a null number, boolean or date-time, which the
    // next test expects to fail.
    EXPECT_EQ(buildings[0].title, "");
    EXPECT_TRUE(buildings[0].building_states.empty());
}

// Whatever goes wrong while reading, the caller sees one exception type that carries the call's
// uri and the original error.
TEST(Endpoints, BodiesThatDoNotReadFailAsUnprocessableWithTheUri) {
    struct BadBody {
        const char* what;
        std::function<void()> read;
    };
    // These three outlive the loop below, so the readers can capture them by reference.
    const GetUserGemEndpoint gem(5);
    const GetIslandsEndpoint islands;
    const GetChestStatusEndpoint chest;
    // The rows run from a missing body, through text that is not JSON, to valid JSON of the wrong
    // shape. 5000000000 exceeds a 32-bit integer and must fail, not wrap around.
    const std::vector<BadBody> cases = {
        {"no body", [&] { ParseResponseBody(gem, std::nullopt); }},
        {"empty text", [&] { ParseResponseBody(gem, ""); }},
        {"not JSON", [&] { ParseResponseBody(gem, "<html>502</html>"); }},
        {"JSON null", [&] { ParseResponseBody(gem, "null"); }},
        {"null integer", [&] { ParseResponseBody(gem, R"({"gem":null})"); }},
        {"text for an integer", [&] { ParseResponseBody(gem, R"({"gem":"5"})"); }},
        {"integer out of range", [&] { ParseResponseBody(gem, R"({"gem":5000000000})"); }},
        {"an object for a list", [&] { ParseResponseBody(islands, R"({"id":1})"); }},
        {"null date-time", [&] { ParseResponseBody(chest, R"({"next_chest_with_key_at":null})"); }},
        {"bad date-time",
         [&] { ParseResponseBody(chest, R"({"next_chest_with_key_at":"tomorrow"})"); }},
        {"null boolean",
         [&] { ParseResponseBody(GetBuildingStatesEndpoint(1), R"([{"is_main":null}])"); }},
    };
    for (const BadBody& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // An exception of another type is not caught below and fails the whole test, so the
            // remaining rows would not run.
            c.read();
            ADD_FAILURE() << "read without an error";
        } catch (const Unprocessable& error) {
            const std::string message = error.what();
            // rfind with start position 0 can match only at the very beginning, so a result of 0
            // means that the message has this prefix. The text after it depends on the case and is
            // only printed on failure.
            EXPECT_EQ(message.rfind("API Error while calling " + error.uri() +
                                        ": Parsing response body with error, ",
                                    0),
                      0u)
                << message;
            // The literal uri belongs to the GetBuildingStatesEndpoint(1) that the last row builds
            // inside its reader.
            EXPECT_TRUE(error.uri() == gem.uri() || error.uri() == islands.uri() ||
                        error.uri() == chest.uri() || error.uri() == "/buildings?island_id=1");
            // Rethrowing the stored exception reveals its type. The missing body must count as a
            // JSON error too, just like text that does not parse.
            EXPECT_THROW(std::rethrow_exception(error.underlyingException()), Json::JsonError);
        }
    }
}

}  // namespace
}  // namespace Mirelo::Utility::Endpoints
