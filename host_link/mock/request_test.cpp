/*
 * Pins down how a uri is split and decoded, what lookups answer for absent parts, which uris are
 * refused, and which texts count as integers. The parsing cases run through one table, and each
 * trace names the uri, so a failure points at its row. The constructor and the two integer parsers
 * are called directly, with no controller involved.
 */
#include "host_link/mock/request.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Mirelo::Utility::API::Mock {
namespace {

using Method = Request::Method;

// One row: the uri to parse and the fields expected from it.
struct ParseCase {
    std::string uri;
    std::vector<std::string> components;
    std::string resource;
    std::map<std::string, std::string> urlParams;
};

TEST(MockRequest, SplitsThePathAndReadsTheQueryKeepingTheUriWhole) {
    // The edge rows cover an empty pair between two "&", an empty name, a repeated name where the
    // later value replaces the earlier, and broken escapes kept as written. "/" splits into two
    // empty components, so its resource is empty.
    const std::vector<ParseCase> cases = {
        {"/islands", {"", "islands"}, "islands", {}},
        {"/islands/unlocked?with_created_at=true",
         {"", "islands", "unlocked"},
         "islands",
         {{"with_created_at", "true"}}},
        {"/islands/4/diary_pages/seen", {"", "islands", "4", "diary_pages", "seen"}, "islands", {}},
        {"/building_states?island_id=1&building_id=2",
         {"", "building_states"},
         "building_states",
         {{"island_id", "1"}, {"building_id", "2"}}},
        // The endpoints write an offset's "+" as %2B; a bare "+" is a space.
        {"/building_parts?from=2024-05-01T00:00:00.0000000%2B08:00&to=a+b",
         {"", "building_parts"},
         "building_parts",
         {{"from", "2024-05-01T00:00:00.0000000+08:00"}, {"to", "a b"}}},
        {"/x?flag&empty=&=v&&a=1&a=2",
         {"", "x"},
         "x",
         {{"flag", ""}, {"empty", ""}, {"", "v"}, {"a", "2"}}},
        {"/x?bad=%zz%4", {"", "x"}, "x", {{"bad", "%zz%4"}}},
        {"/islands/", {"", "islands", ""}, "islands", {}},
        {"/", {"", ""}, "", {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.uri);
        Request request(Method::GET, c.uri, std::string("{}"));
        EXPECT_EQ(request.method, Method::GET);
        EXPECT_EQ(request.uri, c.uri);
        EXPECT_EQ(request.components, c.components);
        EXPECT_EQ(request.resource, c.resource);
        EXPECT_EQ(request.urlParams, c.urlParams);
        EXPECT_EQ(request.body, "{}");
    }
}

TEST(MockRequest, ComponentAndUrlParamAnswerNothingForWhatIsAbsent) {
    // No body is passed, so the default nullopt must come through, which differs from an empty
    // string.
    Request request(Method::PUT, "/islands/3/mark_as_seen?island_id=3");
    EXPECT_EQ(request.Component(2), "3");
    EXPECT_EQ(request.Component(9), "");
    EXPECT_EQ(request.UrlParam("island_id"), "3");
    EXPECT_EQ(request.UrlParam("missing"), std::nullopt);
    EXPECT_EQ(request.body, std::nullopt);
}

TEST(MockRequest, AUriThatDoesNotStartWithASlashIsRefused) {
    // "?a=1" has a query but no path, so its first character already fails the check.
    for (std::string uri : {"", "islands", "http://host/islands", "?a=1"}) {
        SCOPED_TRACE(uri);
        EXPECT_THROW(Request(Method::GET, uri), InvalidUri);
    }
}

TEST(MockRequest, IdsAreWholeDecimalIntegersInRange) {
    // 2147483647 is the largest 32-bit value; one more must give nullopt and not wrap.
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"12", 12},
        {"-1", -1},
        {"0", 0},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"+1", std::nullopt},
        {"1a", std::nullopt},
        {" 1", std::nullopt},
        {"", std::nullopt},
        {"1.0", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseInt(text), expected);
    }
    // 5000000000 does not fit in 32 bits, so this shows that the wider parser really parses at 64
    // bits.
    EXPECT_EQ(ParseInt64("5000000000"), 5000000000);
    EXPECT_EQ(ParseInt64("x"), std::nullopt);
}

}  // namespace
}  // namespace Mirelo::Utility::API::Mock
