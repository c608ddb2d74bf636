/*
 * Checks Guid on its own and inside the JSON layer: generated values, accepted and refused texts,
 * the empty value, ordering, and the trip through ToJson and FromJson. ToString is the usual
 * yardstick, since its lower-case hyphenated text can be held against a pattern or a literal. The
 * tests share no state and can run in any order.
 */
#include "platform/json/guid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/json/json.h"

namespace {

using Json::Guid;

TEST(Guid, NewGuidIsVersion4InLowerCaseGroups) {
    // The literal 4 is the version digit. [89ab] covers the variant, whose top two bits must be
    // 10: binary 1000 to 1011 are the digits 8 to b.
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    for (int i = 0; i < 200; ++i) {
        std::string text = Guid::NewGuid().ToString();
        ASSERT_TRUE(std::regex_match(text, form)) << text;
    }
}

TEST(Guid, NewGuidIsUniqueAcrossThreads) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 5000;
    // The outer vector gets its full size before any thread starts and each thread appends only to
    // its own inner vector, so no lock is needed. The joins must come before the lists are read.
    std::vector<std::vector<Guid>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&made, t] {
            for (int i = 0; i < kPerThread; ++i)
                made[t].push_back(Guid::NewGuid());
        });
    for (auto& thread : threads)
        thread.join();
    std::unordered_set<Guid> all;
    for (const auto& list : made)
        all.insert(list.begin(), list.end());
    // A repeated guid would collapse in the set and leave fewer than 8 * 5000 = 40000 entries.
    EXPECT_EQ(all.size(), std::size_t(kThreads * kPerThread));
}

TEST(Guid, ParsesTheStandardForms) {
    const std::string expected = "0f8fad5b-d9cb-469f-a165-70867728950e";
    for (const char* text :
         {"0f8fad5b-d9cb-469f-a165-70867728950e", "0F8FAD5B-D9CB-469F-A165-70867728950E",
          "0f8fad5bd9cb469fa16570867728950e", "{0f8fad5b-d9cb-469f-a165-70867728950e}",
          "(0f8fad5b-d9cb-469f-a165-70867728950e)", "  0f8fad5b-d9cb-469f-a165-70867728950e\n"}) {
        std::optional<Guid> guid = Guid::TryParse(text);
        ASSERT_TRUE(guid) << text;
        EXPECT_EQ(guid->ToString(), expected) << text;
    }
    // Bytes follow the order of the text: the first pair, 0f, is at index 0 and the last, 0e, at
    // index 15. A layout with a byte-swapped first group would start with 5b.
    EXPECT_EQ(Guid::Parse(expected).Bytes()[0], 0x0f);
    EXPECT_EQ(Guid::Parse(expected).Bytes()[15], 0x0e);
}

TEST(Guid, RejectsOtherTexts) {
    // After the empty text, each entry breaks one rule: a digit short, a digit over, a shifted
    // hyphen, a non-hex letter, unlike brackets, braces around bare digits, a wrong separator.
    for (const char* text :
         {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b-d9cb-469f-a165-70867728950e0",
          "0f8fad5bd-9cb-469f-a165-70867728950e", "0g8fad5b-d9cb-469f-a165-70867728950e",
          "{0f8fad5b-d9cb-469f-a165-70867728950e)", "{0f8fad5bd9cb469fa16570867728950e}",
          "0f8fad5b-d9cb-469f-a165+70867728950e"}) {
        EXPECT_FALSE(Guid::TryParse(text)) << text;
    }
    EXPECT_THROW(Guid::Parse("x"), std::invalid_argument);
}

TEST(Guid, EmptyAndOrdering) {
    EXPECT_TRUE(Guid().IsEmpty());
    EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_FALSE(Guid::NewGuid().IsEmpty());
    // Given in descending order, so the smaller guid comes first only if the comparison puts it
    // there.
    std::set<Guid> ordered{Guid::Parse("00000000-0000-0000-0000-000000000002"),
                           Guid::Parse("00000000-0000-0000-0000-000000000001")};
    EXPECT_EQ(ordered.begin()->ToString(), "00000000-0000-0000-0000-000000000001");
}

TEST(Guid, TravelsAsTextInJson) {
    Guid guid = Guid::NewGuid();
    EXPECT_EQ(Json::ToJson(guid), "\"" + guid.ToString() + "\"");
    EXPECT_EQ(Json::FromJson<Guid>(Json::ToJson(guid)), guid);
    // The text is a well-formed JSON string, so parsing succeeds and the guid conversion is what
    // refuses it.
    EXPECT_THROW(Json::FromJson<Guid>("\"zz\""), Json::JsonMappingError);
}

}  // namespace
