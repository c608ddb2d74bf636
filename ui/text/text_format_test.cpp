// Right-to-left preparation: the character classes, Arabic shaping by runs
// and the reversal of stretches against the text's direction.
#include "ui/text/text_format.h"

#include <gtest/gtest.h>

namespace Mirelo::Utility {
namespace {

// Rows sit on both sides of the range edges, so a bound shifted by one fails here: U+05F4 is
// Hebrew and U+05F5 is not, U+063A is Arabic and U+063B is not. The letter range runs past 'Z' to
// take in '[', while '@' and '{' stay outside it.
TEST(TextFormat, CharacterClasses) {
    struct Case {
        char16_t ch;
        bool letter, hebrew, arabic;
    };
    const Case cases[] = {
        {u'A', true, false, false},    {u'z', true, false, false},    {u'[', true, false, false},
        {u'@', false, false, false},   {u'{', false, false, false},   {0x0590, false, true, false},
        {0x05F4, false, true, false},  {0x05F5, false, false, false}, {0x0627, false, false, true},
        {0x0621, false, false, true},  {0x063A, false, false, true},  {0x063B, false, false, false},
        {0x064E, false, false, false}, {0x0660, false, false, false}, {0x06CC, false, false, true},
        {0x200C, false, false, true},  {0xFB56, false, false, true},  {0xFB5A, false, false, false},
        {0xFEF5, false, false, true},  {0xFEF6, false, false, false}, {0xFEF7, false, false, true},
        {0xFEF9, false, false, true},  {0xFEFB, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ch));
        EXPECT_EQ(TextFormat::IsEnglishLetter(c.ch), c.letter);
        EXPECT_EQ(TextFormat::IsHebrew(c.ch), c.hebrew);
        EXPECT_EQ(TextFormat::IsArabic(c.ch), c.arabic);
        // Right-to-left is expected to be exactly the union of the two scripts, so a row needs no
        // column for it.
        EXPECT_EQ(TextFormat::IsRTLCharacter(c.ch), c.hebrew || c.arabic);
    }
    EXPECT_TRUE(TextFormat::IsEnglishNumber(u'0'));
    EXPECT_TRUE(TextFormat::IsEnglishNumber(u'9'));
    EXPECT_FALSE(TextFormat::IsEnglishNumber(0x0661));
    // The first character alone decides, and an empty string has none, so it counts as not right
    // to left.
    EXPECT_FALSE(TextFormat::IsStartWithRTL(u""));
    EXPECT_FALSE(TextFormat::IsStartWithRTL(u"a\u05D0"));
    EXPECT_TRUE(TextFormat::IsStartWithRTL(u"\u05D0a"));
    EXPECT_TRUE(TextFormat::IsStartWithRTL(u"\u0627"));
}

TEST(TextFormat, ReplaceArabicCharacterShapesEachRunInPlace) {
    // The space and the Latin letters end a run. The pair takes the initial and final forms U+FE91
    // and U+FE90, while the lone letter after "y" takes the isolated form U+FE8F.
    EXPECT_EQ(TextFormat::ReplaceArabicCharacter(u"x\u0628\u0628 y \u0628"),
              u"x\uFE91\uFE90 y \uFE8F");
    // Lam followed by alef comes back one character shorter, no letter repeated.
    EXPECT_EQ(TextFormat::ReplaceArabicCharacter(u"\u0633\u0644\u0627\u0645!"),
              u"\uFEB3\uFEFC\uFEE1!");
    // With nothing before it the pair becomes the isolated ligature U+FEFB; after the joining
    // letter in the case above it becomes the final form U+FEFC.
    EXPECT_EQ(TextFormat::ReplaceArabicCharacter(u"\u0644\u0627"), u"\uFEFB");
    EXPECT_EQ(TextFormat::ReplaceArabicCharacter(u"plain 12"), u"plain 12");
}

TEST(TextFormat, FormatRTLTextReversesStretchesAgainstTheFirstCharactersDirection) {
    struct Case {
        const char* name;
        std::u16string input;
        bool reversePrefix;
        std::u16string expected;
    };
    // In right-to-left text a reversed stretch includes its spaces: " 12" after the ligature comes
    // out as "21 ". In Latin text the spaces around the Hebrew word stay put. With the prefix flag
    // the Hebrew row ends as if the whole text were reversed to "21 " plus the Hebrew, and the
    // stretch "21 " were then turned back to " 12".
    const Case cases[] = {
        {"empty", u"", false, u""},
        {"arabic word then digits", u"\u0628\u0628 123 ", false, u"\uFE91\uFE90 321 "},
        {"latin with a hebrew word", u"ab \u05D0\u05D1\u05D2 c", false, u"ab \u05D2\u05D1\u05D0 c"},
        {"latin only", u"hello 42", false, u"hello 42"},
        {"hebrew reversed first", u"\u05D0\u05D1 12", true, u" 12\u05D1\u05D0"},
        {"latin ignores the prefix flag", u"ab \u05D0\u05D1", true, u"ab \u05D1\u05D0"},
        // The lam-alef ligature still reads as right to left.
        {"opening lam-alef", u"\u0644\u0627 12", false, u"\uFEFB21 "},
        {"inner lam-alef", u"\u0633\u0644\u0627 12", false, u"\uFEB3\uFEFC21 "},
        // A character outside the basic plane moves whole, its halves in order.
        {"emoji in hebrew", u"\u05D0\u05D1 \U0001F600!", false, u"\u05D0\u05D1!\U0001F600 "},
        {"emoji pair in hebrew", u"\u05D0 \U0001F600\U0001F601", false,
         u"\u05D0\U0001F601\U0001F600 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFormat::FormatRTLText(c.input, c.reversePrefix), c.expected) << c.name;
}

}  // namespace
}  // namespace Mirelo::Utility
