/*
 * Checks LineBreaker through two tables and one comparison. Breaks turns the flag array into a
 * list of indices, so a table row can state its expected breaks directly. The second table feeds
 * character pairs to IsClusterBoundary. The Thai word cases need libthai's dictionary to be
 * installed, because without it no Thai boundaries are reported.
 */
#include "platform/text/line_breaker.h"

#include <gtest/gtest.h>

namespace Text {
namespace {

std::vector<size_t> Breaks(std::u16string_view text) {
    std::vector<size_t> out;
    const auto flags = LineBreaker::BreakOpportunities(text);
    // An index counts UTF-16 code units, and a break goes before the unit it names.
    for (size_t i = 0; i < flags.size(); ++i) {
        if (flags[i]) out.push_back(i);
    }
    return out;
}

// The name becomes the suffix of the generated test, so it has to be unique and made of letters,
// digits or underscores.
struct BreakCase {
    const char* name;
    std::u16string text;
    std::vector<size_t> breaks;
};

class LineBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaks, AllowsBreaksOnlyWhereTheyBelong) {
    EXPECT_EQ(Breaks(GetParam().text), GetParam().breaks);
}

// In "hello  world x" the two spaces fill 5 and 6, so the breaks fall at 7 and 13. In the
// surrogate row each emoji takes two units and the space sits at 2, which leaves 3 as the single
// break.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreaks,
    ::testing::Values(BreakCase{"AfterSpaces", u"hello  world x", {7, 13}},
                      BreakCase{"AfterHyphenInsideAWord", u"well-known", {5}},
                      BreakCase{"NotAfterALeadingMinus", u"-5 x", {3}},
                      BreakCase{"NotAroundNoBreakSpace", u"a\u00A0b", {}},
                      BreakCase{"AfterZeroWidthSpace", u"ab\u200Bcd", {3}},
                      BreakCase{"BetweenIdeographs", u"\u4E2D\u6587\u5B57", {1, 2}},
                      BreakCase{"NotBeforeClosingPunctuation", u"\u4E2D\u6587\u3002\u5B57", {1, 3}},
                      BreakCase{"NotAfterOpeningPunctuation", u"\u4E2D\u300C\u6587", {1}},
                      BreakCase{"NotBeforeACombiningMark", u"\u4E2D\u0301\u6587", {2}},
                      BreakCase{"NotInsideASurrogatePair", u"\xD83D\xDE00 \xD83D\xDE00", {3}},
                      // ภาษา|ไทย|ง่าย: libthai's dictionary words
                      BreakCase{
                          "ThaiAtWordBoundaries",
                          u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22\u0E07\u0E48\u0E32\u0E22",
                          {4, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineBreaker, ThaiPositionedVariantsBreakLikeTheLettersTheyStandFor) {
    // ปิ่นโตสวย: po pla with sara i and mai ek, then "nto", then "suai"
    const std::u16string plain = u"\u0E1B\u0E34\u0E48\u0E19\u0E42\u0E15\u0E2A\u0E27\u0E22";
    // The same word with sara i and mai ek moved to the left-shifted variants.
    const std::u16string adjusted = u"\u0E1B\uF701\uF713\u0E19\u0E42\u0E15\u0E2A\u0E27\u0E22";
    // Taken from the plain spelling instead of being written out, so the comparison does not
    // depend on how the dictionary splits the word.
    const auto expected = Breaks(plain);
    // Without this, two empty lists would compare equal and the check would prove nothing.
    ASSERT_FALSE(expected.empty());
    // 0xF701 maps to 0x0E34 and 0xF713 to 0x0E48, one unit each, so the indices must agree too.
    EXPECT_EQ(Breaks(adjusted), expected);
}

struct BoundaryCase {
    char32_t before, after;
    bool boundary;
};

class ClusterBoundary : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(ClusterBoundary, KeepsThaiMarksWithTheirBase) {
    EXPECT_EQ(LineBreaker::IsClusterBoundary(GetParam().before, GetParam().after),
              GetParam().boundary);
}

// 0xF705 and 0xF700 come from the same private-use range but expect opposite answers: the first is
// a tone mark, the second a full consonant. 0x0E33 covers the vowels that IsClusterBoundary lists
// by hand, and 0x0E40 the rule that looks at the character before the gap.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ClusterBoundary,
    ::testing::Values(BoundaryCase{U'a', U'b', true}, BoundaryCase{0x0E01, 0x0E01, true},
                      BoundaryCase{0x0E01, 0x0E34, false},  // upper vowel
                      BoundaryCase{0x0E01, 0x0E48, false},  // tone mark
                      BoundaryCase{0x0E01, 0x0E33, false},  // sara am
                      BoundaryCase{0x0E1B, 0xF705, false},  // positioned tone
                      BoundaryCase{0x0E01, 0xF700, true},   // tail-less tho than
                      BoundaryCase{0x0E40, 0x0E01, false},  // after sara e
                      BoundaryCase{U'e', 0x0301, false}));

}  // namespace
}  // namespace Text
