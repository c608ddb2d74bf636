/*
 * Runs marked-up strings through RichText::Parse and compares the remaining text, the style of
 * each unit and the source indices. A table covers the size forms together with what they resolve
 * to at base size 10. The rest deals with tags that must stay as text, nesting, stray closing tags
 * and parsing switched off.
 */
#include "platform/text/rich_text.h"

#include <gtest/gtest.h>

namespace Text {
namespace {

using Kind = SizeSpec::Kind;

TEST(RichText, ReadsTheProgressBarMarkup) {
    const std::u16string source = u"<size=14><b>12</b></size> <size=12>/ 20</size>";
    const StyledText styled = RichText::Parse(source);
    ASSERT_EQ(styled.text, u"12 / 20");
    const CharacterStyle big{{Kind::Absolute, 14}, true};
    // The space between the two size blocks lies outside both, so it has the default style.
    const CharacterStyle plain{};
    const CharacterStyle small{{Kind::Absolute, 12}, false};
    // One entry per unit of "12 / 20", seven in total.
    const std::vector<CharacterStyle> expected{big, big, plain, small, small, small, small};
    EXPECT_EQ(styled.styles, expected);
    // Indices point into the source, tags included.
    EXPECT_EQ(styled.sourceIndex[0], 12);
    // The first space of the source is the one between the blocks, as the tags contain none.
    EXPECT_EQ(styled.sourceIndex[2], static_cast<int>(source.find(u' ')));
    EXPECT_EQ(source[styled.sourceIndex[3]], u'/');
}

struct SizeCase {
    std::u16string value;
    SizeSpec spec;
    float resolvedAtTen;
};

class RichTextSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RichTextSize, ParsesTheValueForms) {
    const StyledText styled = RichText::Parse(u"<size=" + GetParam().value + u">x");
    // Also guards the styles[0] reads below: a refused value would leave the tag in the text.
    ASSERT_EQ(styled.text, u"x");
    EXPECT_EQ(styled.styles[0].size, GetParam().spec);
    EXPECT_FLOAT_EQ(styled.styles[0].size.Resolve(10), GetParam().resolvedAtTen);
}

// At base 10, 150% gives 10 * 1.5 = 15 and +4 gives 14, while -20 would give -10 and is clamped to
// 0.
INSTANTIATE_TEST_SUITE_P(Values, RichTextSize,
                         ::testing::Values(SizeCase{u"20", {Kind::Absolute, 20}, 20},
                                           SizeCase{u"20px", {Kind::Absolute, 20}, 20},
                                           SizeCase{u"\"16\"", {Kind::Absolute, 16}, 16},
                                           SizeCase{u"150%", {Kind::Scale, 1.5f}, 15},
                                           SizeCase{u"1.5em", {Kind::Scale, 1.5f}, 15},
                                           SizeCase{u"+4", {Kind::Offset, 4}, 14},
                                           SizeCase{u"-2", {Kind::Offset, -2}, 8},
                                           SizeCase{u"-20", {Kind::Offset, -20}, 0}));

TEST(RichText, LeavesOtherAndBrokenTagsAsText) {
    // The causes differ: an unknown tag, a value that is no number, a sign combined with a unit,
    // an empty value, a missing ">" and an empty tag.
    for (std::u16string source :
         {u"<color=red>x</color>", u"<size=abc>x", u"<size=-5%>x", u"<size=>x", u"<b x", u"a<>b"}) {
        const StyledText styled = RichText::Parse(source);
        EXPECT_EQ(styled.text, source);
        for (const auto& style : styled.styles)
            EXPECT_EQ(style, CharacterStyle{});
    }
}

TEST(RichText, NestsAndDropsUnmatchedClosingTags) {
    // If the leading </b> took the depth to -1, <B> would only bring it back to 0 and "a" would
    // not be bold. The upper-case tags show that case is ignored, and after </size> the "d"
    // returns to size 8.
    const StyledText styled =
        RichText::Parse(u"</b><B>a<size=8>b<size=9>c</size>d</SIZE></b>e</size>");
    ASSERT_EQ(styled.text, u"abcde");
    EXPECT_TRUE(styled.styles[0].bold);
    EXPECT_EQ(styled.styles[1].size, (SizeSpec{Kind::Absolute, 8}));
    EXPECT_EQ(styled.styles[2].size, (SizeSpec{Kind::Absolute, 9}));
    EXPECT_EQ(styled.styles[3].size, (SizeSpec{Kind::Absolute, 8}));
    EXPECT_TRUE(styled.styles[3].bold);
    EXPECT_EQ(styled.styles[4], CharacterStyle{});
}

TEST(RichText, DisabledKeepsTagsAsText) {
    const StyledText styled = RichText::Parse(u"<b>a</b>", false);
    EXPECT_EQ(styled.text, u"<b>a</b>");
    // Index 3 is the "a" between the tags, which would be bold if they were read.
    EXPECT_FALSE(styled.styles[3].bold);
}

}  // namespace
}  // namespace Text
