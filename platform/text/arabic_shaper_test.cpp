#include "platform/text/arabic_shaper.h"

#include <gtest/gtest.h>

namespace Text {
namespace {

struct FormCase {
    const char* name;
    std::u16string input;
    std::u16string expected;
};

class ArabicForms : public ::testing::TestWithParam<FormCase> {};

// Expected forms are the Unicode presentation forms of each letter in its
// position (isolated, initial, medial, final).
TEST_P(ArabicForms, GivesEachLetterItsContextualForm) {
    EXPECT_EQ(ArabicShaper::Shape(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Words, ArabicForms,
    ::testing::Values(
        FormCase{"LoneBeh", u"\u0628", u"\uFE8F"},
        FormCase{"BehInitialMedialFinal", u"\u0628\u0628\u0628\u0628", u"\uFE91\uFE92\uFE92\uFE90"},
        // alef joins only to the right, so the beh after it starts afresh
        FormCase{"AlefBreaksTheJoin", u"\u0628\u0627\u0628", u"\uFE91\uFE8E\uFE8F"},
        // Persian letters take their forms from Presentation Forms-A
        FormCase{"PehAlef", u"\u067E\u0627", u"\uFB58\uFE8E"},
        FormCase{"GafYehKeheh", u"\u06AF\u06CC\u06A9", u"\uFB94\uFBFF\uFB8F"},
        FormCase{"TchehJeh", u"\u0686\u0698", u"\uFB7C\uFB8B"},
        FormCase{"TatweelJoinsBothSides", u"\u0628\u0640\u0628", u"\uFE91\u0640\uFE90"},
        FormCase{"ZeroWidthNonJoinerSeparates", u"\u0628\u200C\u0628", u"\uFE8F\u200C\uFE8F"},
        FormCase{"NonArabicUnchanged", u"abc \u05D0\u05D1", u"abc \u05D0\u05D1"},
        FormCase{"PresentationFormsUnchanged", u"\uFE91\uFE90", u"\uFE91\uFE90"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArabicShaper, LamAlefBecomesOneCharacterWithNoLetterRepeated) {
    // seen, lam, alef, meem: initial seen, final lam-alef, isolated meem
    const std::u16string shaped = ArabicShaper::Shape(u"\u0633\u0644\u0627\u0645");
    EXPECT_EQ(shaped, u"\uFEB3\uFEFC\uFEE1");
    // alone, lam-alef is the isolated ligature
    EXPECT_EQ(ArabicShaper::Shape(u"\u0644\u0627"), u"\uFEFB");
}

TEST(ArabicShaper, TagsPassThroughAndLettersJoinAcrossThem) {
    EXPECT_EQ(ArabicShaper::Shape(u"\u0628<b>\u0628</b>"), u"\uFE91<b>\uFE90</b>");
    ArabicShapingOptions noTags;
    noTags.fixTextTags = false;
    EXPECT_EQ(ArabicShaper::Shape(u"\u0628<b>\u0628", noTags), u"\uFE8F<b>\uFE8F");
}

TEST(ArabicShaper, NumbersFollowTheOptions) {
    EXPECT_EQ(ArabicShaper::Shape(u"12"), u"\u06F1\u06F2");
    ArabicShapingOptions arabic;
    arabic.farsi = false;
    EXPECT_EQ(ArabicShaper::Shape(u"12", arabic), u"\u0661\u0662");
    ArabicShapingOptions preserve;
    preserve.preserveNumbers = true;
    EXPECT_EQ(ArabicShaper::Shape(u"12", preserve), u"12");
}

}  // namespace
}  // namespace Text
