/*
 * Drives the JSON layer through its public templates, using records declared here. Everything has
 * a member of each supported kind and serves the writer tests, the round trips and a table of
 * reading rules in which each row gives a text and its expected outcome. Smaller records isolate
 * one feature each: required members, the hook after reading, the server model options and
 * clashing names. The tests share these types but no objects.
 */
#include "platform/json/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Blue fits the unsigned byte but not a signed one, where 200 would turn into -56, so it shows
// whether the underlying type is respected.
enum class Colour : uint8_t { Red = 1, Green = 2, Blue = 200 };

struct Part {
    int gid = 0;
    int level = 0;
    // An empty optional is written as null and not left out, so the expected texts below contain
    // this member even when it was never set.
    std::optional<int> storyLineId;

    bool operator==(const Part&) const = default;
    static auto JsonFields() {
        return Json::Fields(Json::Field("gid", &Part::gid), Json::Field("level", &Part::level),
                            Json::Field("storyLineId", &Part::storyLineId));
    }
};

// One member of every kind the layer writes.
struct Everything {
    // The defaults 7 and -1 differ from zero on purpose of the checks: a reader that zeroed
    // missing members would be noticed.
    int count = 7;
    int64_t bigId = -1;
    uint8_t small = 0;
    bool flag = false;
    float ratio = 0;
    double precise = 0;
    std::string title;
    std::optional<int> maybe;
    std::optional<std::string> note;
    Colour colour = Colour::Red;
    Json::DateTime when;
    Json::Guid id;
    std::vector<int> numbers;
    std::vector<int64_t> stamps;
    std::vector<Part> parts;
    Part main;
    std::map<std::string, int> counts;
    std::vector<std::vector<int>> grid;

    // A computed member with no storage of its own. It is registered as a Property, so it appears
    // in the output, while a value for it in the input leaves bigId alone.
    int64_t saveKey() const { return bigId; }

    bool operator==(const Everything&) const = default;
    static auto JsonFields() {
        using E = Everything;
        // The order of this list is the order of the output. The writer test compares the whole
        // text, so adding or moving a member here means changing that text too.
        return Json::Fields(Json::Field("count", &E::count), Json::Field("bigId", &E::bigId),
                            Json::Field("small", &E::small), Json::Field("flag", &E::flag),
                            Json::Field("ratio", &E::ratio), Json::Field("precise", &E::precise),
                            Json::Field("title", &E::title), Json::Field("maybe", &E::maybe),
                            Json::Field("note", &E::note), Json::Field("colour", &E::colour),
                            Json::Field("when", &E::when), Json::Field("id", &E::id),
                            Json::Field("numbers", &E::numbers), Json::Field("stamps", &E::stamps),
                            Json::Field("parts", &E::parts), Json::Field("main", &E::main),
                            Json::Field("counts", &E::counts), Json::Field("grid", &E::grid),
                            Json::Property("saveKey", &E::saveKey));
    }
};

// DateTime equality ignores the kind; a round trip must keep it.
void ExpectSameRecord(const Everything& expected, const Everything& actual) {
    EXPECT_EQ(expected, actual);
    EXPECT_EQ(expected.when.Kind(), actual.when.Kind());
}

TEST(JsonWriter, WritesEveryMemberCompactInDeclarationOrder) {
    Everything record;
    // Floating-point zeros appear as 0.0 and integer zeros as 0. The unset optionals are null,
    // while the empty string, lists and map keep their own empty forms.
    EXPECT_EQ(Json::ToJson(record),
              R"({"count":7,"bigId":-1,"small":0,"flag":false,"ratio":0.0,"precise":0.0,)"
              R"("title":"","maybe":null,"note":null,"colour":1,"when":"0001-01-01T00:00:00",)"
              R"("id":"00000000-0000-0000-0000-000000000000","numbers":[],"stamps":[],)"
              R"("parts":[],"main":{"gid":0,"level":0,"storyLineId":null},"counts":{},)"
              R"("grid":[],"saveKey":-1})");
}

TEST(JsonWriter, WritesNumbersExactlyAndShort) {
    struct Case {
        Everything record;
        std::string fragment;
    };
    // Starts from a fresh record and lets the given lambda change one member, so each case differs
    // from the defaults in a single place.
    auto with = [](auto set) {
        Everything e;
        set(e);
        return e;
    };
    // The comma that ends some fragments pins the end of the number. Without it, "ratio":0.1 would
    // also be found in a text that says 0.10000000149011612. The other values sit at the edges of
    // their types or need quoting or escaping.
    std::vector<Case> cases = {
        {with([](Everything& e) { e.bigId = std::numeric_limits<int64_t>::max(); }),
         R"("bigId":9223372036854775807)"},
        {with([](Everything& e) { e.bigId = std::numeric_limits<int64_t>::min(); }),
         R"("bigId":-9223372036854775808)"},
        {with([](Everything& e) { e.ratio = 0.1f; }), R"("ratio":0.1,)"},
        {with([](Everything& e) { e.ratio = 3.4028235e38f; }), R"("ratio":3.4028235e+38)"},
        {with([](Everything& e) { e.precise = 0.1; }), R"("precise":0.1,)"},
        {with([](Everything& e) { e.precise = 1.0 / 3; }), R"("precise":0.3333333333333333,)"},
        {with([](Everything& e) { e.precise = NAN; }), R"("precise":"NaN")"},
        {with([](Everything& e) { e.ratio = -INFINITY; }), R"("ratio":"-Infinity")"},
        {with([](Everything& e) { e.maybe = 0; }), R"("maybe":0,)"},
        {with([](Everything& e) { e.colour = Colour::Blue; }), R"("colour":200,)"},
        {with([](Everything& e) { e.title = "a\"b\\c\n\x01"; }), R"("title":"a\"b\\c\n\u0001")"},
    };
    for (const Case& c : cases) {
        std::string text = Json::ToJson(c.record);
        EXPECT_NE(text.find(c.fragment), std::string::npos) << text << " lacks " << c.fragment;
    }
}

TEST(JsonWriter, ReplacesInvalidUtf8InsteadOfThrowing) {
    Everything record;
    // The byte ff cannot occur in UTF-8. It is replaced by U+FFFD, which takes the three bytes EF
    // BF BD, so this title of three bytes is written with five.
    record.title = std::string("ok\xff", 3);
    EXPECT_NE(Json::ToJson(record).find("\"title\":\"ok\xEF\xBF\xBD\""), std::string::npos);
}

TEST(JsonRoundTrip, RecordsReadBackEqual) {
    // The first record stays at its defaults; the others gather limits and values that are easily
    // lost in text.
    std::vector<Everything> records(4);
    records[1].count = std::numeric_limits<int>::min();
    records[1].bigId = std::numeric_limits<int64_t>::max();
    records[1].small = 255;
    records[1].flag = true;
    // The smallest normal float, followed by the smallest positive double. Rounding either of them
    // to a few digits or flushing it to zero would break the equality below.
    records[1].ratio = 1.17549435e-38f;
    records[1].precise = 5e-324;
    records[1].title = "Ünïcödé ✓ \"quoted\"";
    records[1].maybe = -5;
    // An optional holding an empty string is not an empty optional: it is written as "" and must
    // come back set.
    records[1].note = "";
    records[1].colour = Colour::Blue;
    // One tick past the second, so the text has to carry the finest step of the type, as well as
    // the Utc kind.
    records[1].when = Json::DateTime(2024, 5, 1, 8, 30, 0, Json::DateTimeKind::Utc).AddTicks(1);
    records[1].id = Json::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    records[1].numbers = {0, -1, 2147483647};
    records[1].stamps = {std::numeric_limits<int64_t>::min(), 0};
    // The first part has no storyLineId and the second has 0. Null and 0 must stay distinct after
    // reading.
    records[1].parts = {{1, 2, std::nullopt}, {3, 4, 0}};
    records[1].main = {9, 8, 7};
    records[1].counts = {{"a", 1}, {"b", -2}};
    // The empty inner list must keep its place, or the second row would move to index 0.
    records[1].grid = {{}, {1, 2}};
    records[2].ratio = 0.3f;
    records[2].precise = -1e300;
    records[2].when =
        Json::DateTime(1999, 12, 31, 23, 59, 59, 999, Json::DateTimeKind::Unspecified);
    // A float has 24 bits of precision, so this literal is already rounded to 16777216 when
    // stored. The test compares what the float holds, not what is written here.
    records[3].ratio = 16777217.0f;
    records[3].precise = 123456789.125;
    records[3].when = Json::DateTime::MaxValue();

    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        std::string text = Json::ToJson(records[i]);
        Everything read = Json::FromJson<Everything>(text);
        ExpectSameRecord(records[i], read);
        // Writing the copy again must give the same text, which also covers differences that
        // operator== passes over.
        EXPECT_EQ(Json::ToJson(read), text);
    }
}

TEST(JsonRoundTrip, NonFiniteNumbersReadBack) {
    Everything record;
    record.ratio = INFINITY;
    record.precise = NAN;
    Everything read = Json::FromJson<Everything>(Json::ToJson(record));
    EXPECT_EQ(read.ratio, INFINITY);
    // NaN is unequal to itself, so a record holding one never equals its copy. That is why this
    // case checks the two members singly and does not use ExpectSameRecord.
    EXPECT_TRUE(std::isnan(read.precise));
}

TEST(JsonRoundTrip, TopLevelListsAndScalars) {
    EXPECT_EQ(Json::ToJson(std::vector<int>{1, 2}), "[1,2]");
    EXPECT_EQ(Json::ToJson(std::vector<int>{}), "[]");
    EXPECT_EQ(Json::FromJson<std::vector<int>>("[3, 4]"), (std::vector<int>{3, 4}));
    // The minimum has no positive counterpart in 64 bits, so a reader that parsed the digits first
    // and negated afterwards would overflow.
    EXPECT_EQ(Json::FromJson<int64_t>("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Json::FromJson<std::vector<Part>>(R"([{"gid":1}])").at(0).gid, 1);
}

// The outcome of reading one text into Everything.
struct ReadCase {
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    std::string json;
    enum { Ok, Mapping, Syntax } outcome;
    std::string errorPath;  // for Mapping
    // A plain function pointer, so the lambdas in the table must not capture. It may be null, in
    // which case an Ok row only requires that reading succeeds.
    void (*check)(const Everything&);
};

class JsonReadingRules : public testing::TestWithParam<ReadCase> {};

// Runs once for each row. An exception of a type that the row's branch does not catch leaves the
// body, and the test framework reports it as a failure.
TEST_P(JsonReadingRules, Apply) {
    const ReadCase& c = GetParam();
    switch (c.outcome) {
        case ReadCase::Ok: {
            Everything read = Json::FromJson<Everything>(c.json);
            if (c.check) c.check(read);
            break;
        }
        case ReadCase::Mapping:
            try {
                Json::FromJson<Everything>(c.json);
                // FAIL returns from the test body and does not throw by default, so the handler
                // below cannot hide it.
                FAIL() << "no error";
            } catch (const Json::JsonMappingError& error) {
                EXPECT_EQ(error.path(), c.errorPath) << error.what();
                // An error in the top-level value has an empty path and its message names no
                // member. Searching for an empty string would succeed in any text and prove
                // nothing.
                if (!c.errorPath.empty()) {
                    EXPECT_NE(std::string(error.what()).find(c.errorPath), std::string::npos);
                }
            }
            break;
        case ReadCase::Syntax:
            try {
                Json::FromJson<Everything>(c.json);
                // Mapping and syntax errors are siblings, so neither handler below shadows the
                // other. The mapping one exists to show its message when the wrong kind arrives.
                FAIL() << "no error";
            } catch (const Json::JsonMappingError& error) {
                FAIL() << "mapping error instead of syntax error: " << error.what();
            } catch (const Json::JsonSyntaxError&) {
            }
            break;
    }
}

// Each row becomes a test of its own, such as Table/JsonReadingRules.Apply/EmptyObject. Many range
// rows lie one step outside the type: 2147483648 is the int maximum plus 1, and 256 is the uint8_t
// maximum plus 1. The paths of nested errors show how segments join, as in "grid[1][1]" for a list
// within a list and "counts.a" for a map key.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonReadingRules,
    testing::Values(
        ReadCase{"MissingMembersKeepDefaults", R"({"title":"x"})", ReadCase::Ok, "",
                 [](const Everything& e) {
                     // These are the initial values of the record, so reading one member must not
                     // have touched the rest.
                     EXPECT_EQ(e.count, 7);
                     EXPECT_EQ(e.bigId, -1);
                     EXPECT_EQ(e.title, "x");
                 }},
        ReadCase{"EmptyObject", "{}", ReadCase::Ok, "",
                 [](const Everything& e) { EXPECT_EQ(e, Everything()); }},
        ReadCase{"UnknownMembersIgnored", R"({"nope":[1,{"a":2}],"count":3,"other":null})",
                 ReadCase::Ok, "", [](const Everything& e) { EXPECT_EQ(e.count, 3); }},
        ReadCase{"OtherCaseMatches", R"({"COUNT":3,"BigID":4,"Main":{"GID":5}})", ReadCase::Ok, "",
                 [](const Everything& e) {
                     EXPECT_EQ(e.count, 3);
                     EXPECT_EQ(e.bigId, 4);
                     // Names in a nested record are matched without regard to case too, not just
                     // those at the top.
                     EXPECT_EQ(e.main.gid, 5);
                 }},
        ReadCase{"LaterDuplicateWins", R"({"count":1,"Count":2})", ReadCase::Ok, "",
                 [](const Everything& e) { EXPECT_EQ(e.count, 2); }},
        ReadCase{"PropertyIsNotRead", R"({"saveKey":99,"bigId":5})", ReadCase::Ok, "",
                 [](const Everything& e) { EXPECT_EQ(e.bigId, 5); }},
        ReadCase{"NullOptionalIsEmpty", R"({"maybe":null,"note":null,"main":{"storyLineId":null}})",
                 ReadCase::Ok, "",
                 [](const Everything& e) {
                     // Optionals take null under the default options, while a plain int, bool,
                     // date-time, list or record refuses it in the rows below.
                     EXPECT_FALSE(e.maybe);
                     EXPECT_FALSE(e.note);
                     EXPECT_FALSE(e.main.storyLineId);
                 }},
        ReadCase{"NullStringIsEmpty", R"({"title":null})", ReadCase::Ok, "",
                 [](const Everything& e) { EXPECT_EQ(e.title, ""); }},
        ReadCase{"ListIsReplaced", R"({"numbers":[5,6],"grid":[[1],[]]})", ReadCase::Ok, "",
                 [](const Everything& e) {
                     EXPECT_EQ(e.numbers, (std::vector<int>{5, 6}));
                     EXPECT_EQ(e.grid, (std::vector<std::vector<int>>{{1}, {}}));
                 }},
        ReadCase{"DateTimeWithOffset", R"({"when":"2024-05-01T00:00:00.5Z"})", ReadCase::Ok, "",
                 [](const Everything& e) {
                     EXPECT_EQ(e.when.Kind(), Json::DateTimeKind::Utc);
                     // The digits after the point are a fraction of a second: .5 is 500
                     // milliseconds, not 5.
                     EXPECT_EQ(e.when.Millisecond(), 500);
                 }},
        ReadCase{"IntegerIntoDouble", R"({"precise":3,"ratio":-2})", ReadCase::Ok, "",
                 [](const Everything& e) {
                     // Integers are accepted for floating-point members. The reverse is stricter:
                     // 1.5 for an int is refused in a later row and not truncated.
                     EXPECT_EQ(e.precise, 3.0);
                     EXPECT_EQ(e.ratio, -2.0f);
                 }},
        ReadCase{"NullIntIsError", R"({"count":null})", ReadCase::Mapping, "count", nullptr},
        ReadCase{"NullBoolIsError", R"({"flag":null})", ReadCase::Mapping, "flag", nullptr},
        ReadCase{"NullDateTimeIsError", R"({"when":null})", ReadCase::Mapping, "when", nullptr},
        ReadCase{"NullListIsError", R"({"numbers":null})", ReadCase::Mapping, "numbers", nullptr},
        ReadCase{"NullRecordIsError", R"({"main":null})", ReadCase::Mapping, "main", nullptr},
        ReadCase{"ArrayForObject", R"([{"count":1}])", ReadCase::Mapping, "", nullptr},
        ReadCase{"NullForObject", "null", ReadCase::Mapping, "", nullptr},
        ReadCase{"ArrayForNestedObject", R"({"main":[]})", ReadCase::Mapping, "main", nullptr},
        ReadCase{"ObjectForList", R"({"numbers":{}})", ReadCase::Mapping, "numbers", nullptr},
        ReadCase{"WrongTypeDeepInside", R"({"parts":[{"gid":1},{"level":"2"}]})", ReadCase::Mapping,
                 "parts[1].level", nullptr},
        ReadCase{"WrongTypeInNestedList", R"({"grid":[[1],[2,true]]})", ReadCase::Mapping,
                 "grid[1][1]", nullptr},
        ReadCase{"WrongTypeInMap", R"({"counts":{"a":1.5}})", ReadCase::Mapping, "counts.a",
                 nullptr},
        ReadCase{"IntAboveRange", R"({"count":2147483648})", ReadCase::Mapping, "count", nullptr},
        ReadCase{"IntBelowRange", R"({"count":-2147483649})", ReadCase::Mapping, "count", nullptr},
        ReadCase{"Int64AboveRange", R"({"bigId":9223372036854775808})", ReadCase::Mapping, "bigId",
                 nullptr},
        ReadCase{"Int64FarAboveRange", R"({"bigId":1e30})", ReadCase::Mapping, "bigId", nullptr},
        ReadCase{"NegativeIntoUnsigned", R"({"small":-1})", ReadCase::Mapping, "small", nullptr},
        ReadCase{"UnsignedAboveRange", R"({"small":256})", ReadCase::Mapping, "small", nullptr},
        ReadCase{"EnumAboveItsType", R"({"colour":300})", ReadCase::Mapping, "colour", nullptr},
        ReadCase{"FractionIntoInt", R"({"count":1.5})", ReadCase::Mapping, "count", nullptr},
        ReadCase{"FloatAboveRange", R"({"ratio":1e39})", ReadCase::Mapping, "ratio", nullptr},
        ReadCase{"StringForInt", R"({"count":"5"})", ReadCase::Mapping, "count", nullptr},
        ReadCase{"NumberForString", R"({"title":5})", ReadCase::Mapping, "title", nullptr},
        ReadCase{"BadDateTime", R"({"when":"2024-02-30T00:00:00Z"})", ReadCase::Mapping, "when",
                 nullptr},
        ReadCase{"BadGuid", R"({"id":"not-a-guid"})", ReadCase::Mapping, "id", nullptr},
        ReadCase{"Truncated", R"({"count":1)", ReadCase::Syntax, "", nullptr},
        ReadCase{"TrailingText", R"({"count":1} x)", ReadCase::Syntax, "", nullptr},
        ReadCase{"EmptyText", "", ReadCase::Syntax, "", nullptr},
        ReadCase{"BadUtf8", "{\"title\":\"\xff\"}", ReadCase::Syntax, "", nullptr}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(JsonReader, SyntaxAndMappingErrorsShareABase) {
    // The first text is cut short and fails in parsing; the second is valid JSON of the wrong
    // shape and fails in mapping.
    EXPECT_THROW(Json::FromJson<Everything>("{"), Json::JsonError);
    EXPECT_THROW(Json::FromJson<Everything>("[]"), Json::JsonError);
    try {
        Json::FromJson<Everything>(R"({"count": })");
    } catch (const Json::JsonSyntaxError& error) {
        // The closing brace stands where a value is due. It is the eleventh byte counted from 1,
        // which is how the library numbers positions.
        EXPECT_EQ(error.position(), 11u);
    }
}

TEST(JsonReader, DeeplyNestedInputIsAnErrorNotACrash) {
    // Closed properly, the nesting is valid JSON, so it must get through the parser and then fail
    // as an array given for a record. Without the closing brackets the same depth is a syntax
    // error. Code that recursed once per level could run out of stack at 200000 levels.
    std::string deep(200000, '[');
    EXPECT_THROW(Json::FromJson<Everything>(deep + std::string(200000, ']')),
                 Json::JsonMappingError);
    EXPECT_THROW(Json::FromJson<Everything>(deep), Json::JsonSyntaxError);
}

TEST(JsonReader, FromJsonOrNullGivesNothingForEmptyAndNullText) {
    EXPECT_FALSE(Json::FromJsonOrNull<Everything>(""));
    // FromJson would reject this text as a syntax error, so the whitespace check has to come
    // before parsing.
    EXPECT_FALSE(Json::FromJsonOrNull<Everything>(" \n"));
    EXPECT_FALSE(Json::FromJsonOrNull<Everything>("null"));
    auto read = Json::FromJsonOrNull<Everything>(R"({"count":2})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->count, 2);
    // Only null is treated as no value. Other JSON of the wrong type still throws, so a malformed
    // reply is not mistaken for an absent one.
    EXPECT_THROW(Json::FromJsonOrNull<Everything>("[1]"), Json::JsonMappingError);
}

struct Envelope {
    int statusCode = 0;
    std::optional<std::string> responseBody;
    static auto JsonFields() {
        return Json::Fields(Json::RequiredField("statusCode", &Envelope::statusCode),
                            Json::Field("responseBody", &Envelope::responseBody));
    }
};

TEST(JsonReader, RequiredMemberMustBePresent) {
    EXPECT_EQ(Json::FromJson<Envelope>(R"({"statusCode":200})").statusCode, 200);
    // A required member counts as present under the same case-insensitive match as an ordinary
    // one.
    EXPECT_EQ(Json::FromJson<Envelope>(R"({"STATUSCODE":201})").statusCode, 201);
    try {
        Json::FromJson<Envelope>(R"({"responseBody":"x"})");
        FAIL() << "no error";
    } catch (const Json::JsonMappingError& error) {
        // The path names the missing member itself, although the text holds no value for it.
        EXPECT_EQ(error.path(), "statusCode");
    }
    // Being present is not enough: the value must also fit, and an int takes no null.
    EXPECT_THROW(Json::FromJson<Envelope>(R"({"statusCode":null})"), Json::JsonMappingError);
}

// A record that rebuilds an index after reading, like the save records.
struct Indexed {
    std::vector<int> ids;
    std::vector<Part> parts;
    // This counter and the map below are not listed in JsonFields, so they are neither written nor
    // read. They change only through AfterJsonRead.
    int indexBuilds = 0;
    std::map<int, int> levelByGid;

    void AfterJsonRead() {
        ++indexBuilds;
        // Clearing first makes the index depend on parts alone, so a further call would rebuild it
        // and not trip over its own earlier entries.
        levelByGid.clear();
        // emplace leaves an existing entry alone and returns false in second, which is how a
        // repeated gid is found.
        for (const Part& p : parts)
            if (!levelByGid.emplace(p.gid, p.level).second)
                throw std::runtime_error("duplicate gid " + std::to_string(p.gid));
    }
    static auto JsonFields() {
        return Json::Fields(Json::Field("ids", &Indexed::ids),
                            Json::Field("parts", &Indexed::parts));
    }
};

TEST(JsonReader, AfterReadHookRunsOnceAndItsErrorPassesThrough) {
    Indexed read = Json::FromJson<Indexed>(R"({"parts":[{"gid":1,"level":2},{"gid":3}]})");
    EXPECT_EQ(read.indexBuilds, 1);
    // The second part gives no level, so the index holds the default 0 for gid 3. This also shows
    // that the hook runs after the nested parts are filled.
    EXPECT_EQ(read.levelByGid, (std::map<int, int>{{1, 2}, {3, 0}}));
    EXPECT_THROW(Json::FromJson<Indexed>(R"({"parts":[{"gid":1},{"gid":1}]})"), std::runtime_error);
    EXPECT_EQ(Json::ToJson(read), R"({"ids":[],"parts":[{"gid":1,"level":2,"storyLineId":null},)"
                                  R"({"gid":3,"level":0,"storyLineId":null}]})");
}

struct ChestStatus {
    Json::DateTime nextChestWithKeyAt;
    int keysLeft = 0;
    std::vector<int> islandGidsWithChestWithKey;
    std::optional<int> requiredStoryLineId;
    Part reward;

    // Applies to this record's own members: their names become snake case, and null is accepted
    // for lists and nested records.
    static constexpr Json::RecordOptions JsonOptions = Json::ServerModelOptions;
    static auto JsonFields() {
        using C = ChestStatus;
        // One name is already in snake case. The conversion leaves it as it is, so both spellings
        // can stand in the same list.
        return Json::Fields(
            Json::Field("nextChestWithKeyAt", &C::nextChestWithKeyAt),
            Json::Field("keysLeft", &C::keysLeft),
            Json::Field("islandGidsWithChestWithKey", &C::islandGidsWithChestWithKey),
            Json::Field("required_story_line_id", &C::requiredStoryLineId),
            Json::Field("reward", &C::reward));
    }
};

TEST(JsonServerModel, UsesSnakeCaseNames) {
    ChestStatus status;
    status.nextChestWithKeyAt = Json::DateTime(2024, 5, 1, 0, 0, 0, Json::DateTimeKind::Utc);
    status.keysLeft = 2;
    status.islandGidsWithChestWithKey = {1};
    // Inside reward the name stays storyLineId, because Part declares no options and does not
    // inherit those of the record around it.
    EXPECT_EQ(Json::ToJson(status),
              R"({"next_chest_with_key_at":"2024-05-01T00:00:00Z","keys_left":2,)"
              R"("island_gids_with_chest_with_key":[1],"required_story_line_id":null,)"
              R"("reward":{"gid":0,"level":0,"storyLineId":null}})");
    // The text leaves out reward, which is allowed here as in any record: only members declared
    // with RequiredField must be present.
    ChestStatus read = Json::FromJson<ChestStatus>(
        R"({"next_chest_with_key_at":"2024-05-01T00:00:00Z","keys_left":3,)"
        R"("island_gids_with_chest_with_key":[4,5],"required_story_line_id":6})");
    EXPECT_EQ(read.nextChestWithKeyAt, status.nextChestWithKeyAt);
    EXPECT_EQ(read.keysLeft, 3);
    EXPECT_EQ(read.islandGidsWithChestWithKey, (std::vector<int>{4, 5}));
    EXPECT_EQ(read.requiredStoryLineId, 6);
}

TEST(JsonServerModel, NullListsAndRecordsReadAsEmptyButNullNumbersFail) {
    ChestStatus read = Json::FromJson<ChestStatus>(
        R"({"island_gids_with_chest_with_key":null,"reward":null,"keys_left":1})");
    EXPECT_TRUE(read.islandGidsWithChestWithKey.empty());
    EXPECT_EQ(read.keysLeft, 1);
    // The leniency stops at numbers and date-times, which have no natural empty form, so null for
    // them is still an error.
    EXPECT_THROW(Json::FromJson<ChestStatus>(R"({"keys_left":null})"), Json::JsonMappingError);
    EXPECT_THROW(Json::FromJson<ChestStatus>(R"({"next_chest_with_key_at":null})"),
                 Json::JsonMappingError);
}

TEST(JsonNaming, SnakeCaseTable) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Names already in snake case must come out unchanged, and "a_B" must not gain a second
    // underscore. A digit stays with the word before it: "islandId2Level" splits after the 2, not
    // before it.
    for (Case c :
         {Case{"keysLeft", "keys_left"}, Case{"nextChestWithKeyAt", "next_chest_with_key_at"},
          Case{"already_snake", "already_snake"}, Case{"id", "id"},
          Case{"HTTPServer", "http_server"}, Case{"islandId2Level", "island_id2_level"},
          Case{"URL", "url"}, Case{"a_B", "a_b"}})
        EXPECT_EQ(Json::ToSnakeCase(c.in), c.out) << c.in;
}

}  // namespace

namespace {

// The two names differ only in case. Since reading may ignore case, a member called "VALUE" could
// belong to either field, so such a declaration is refused.
struct Clash {
    int a = 0;
    int b = 0;
    static auto JsonFields() {
        return Json::Fields(Json::Field("value", &Clash::a), Json::Field("Value", &Clash::b));
    }
};

TEST(JsonRecordTable, NameDeclaredTwiceIsRefused) {
    // Writing is refused as well, although it needs no name matching. The error is a logic_error,
    // which a handler for JsonError does not catch: the fault lies in the record's declaration and
    // not in the data.
    EXPECT_THROW(Json::ToJson(Clash()), std::logic_error);
    // The object is empty, so the refusal comes from the declared names and not from anything in
    // the input.
    EXPECT_THROW(Json::FromJson<Clash>("{}"), std::logic_error);
}

}  // namespace
