// Thai marks moved onto the adjusted font's positioned glyphs.
#include "ui/text/thai_font_adjustfier.h"

#include <gtest/gtest.h>

namespace Mirelo::Utility {
namespace {

// Each row passes one string through Adjust and compares the whole result, so code units that must
// stay put are checked along with those that move. A tone mark's glyph depends on what stands
// before it: U+0E48 becomes U+F705 after the ascender U+0E1B, U+F70A after the plain U+0E01, and
// stays as it is after a plain base with an upper vowel.
TEST(ThaiFontAdjustfier, AdjustTable) {
    struct Case {
        const char* name;
        std::u16string input;
        std::u16string expected;
    };
    // The output can be longer than the input: after an ascender and a tone, sara am U+0E33 splits
    // into U+F711 before the tone and U+0E32 after it, so three units become four.
    const Case cases[] = {
        {"tone over ascender", u"\u0E1B\u0E48", u"\u0E1B\uF705"},
        {"tone over plain base", u"\u0E01\u0E48", u"\u0E01\uF70A"},
        {"thanthakhat over plain base", u"\u0E01\u0E4C", u"\u0E01\uF70E"},
        {"tone over upper vowel, plain base", u"\u0E01\u0E34\u0E48", u"\u0E01\u0E34\u0E48"},
        {"tone over upper vowel, ascender", u"\u0E1B\u0E34\u0E48", u"\u0E1B\uF701\uF713"},
        {"ascender, tone, sara am", u"\u0E1B\u0E48\u0E33", u"\u0E1B\uF711\uF713\u0E32"},
        {"ascender, tone, nikhahit", u"\u0E1B\u0E49\u0E4D", u"\u0E1B\uF711\uF714"},
        {"plain base, tone, sara am", u"\u0E01\u0E48\u0E33", u"\u0E01\u0E48\u0E33"},
        {"tone after lower vowel, ascender", u"\u0E1F\u0E38\u0E48", u"\u0E1F\u0E38\uF705"},
        {"tone after lower vowel, plain", u"\u0E01\u0E38\u0E48", u"\u0E01\u0E38\uF70A"},
        {"upper vowels after ascender", u"\u0E1D\u0E31\u0E2C\u0E47\u0E1F\u0E37",
         u"\u0E1D\uF710\u0E2C\uF712\u0E1F\uF704"},
        {"lower vowel after descender", u"\u0E0E\u0E38", u"\u0E0E\uF718"},
        {"lower vowel after other descender", u"\u0E0F\u0E3A", u"\u0E0F\uF71A"},
        {"tho than before lower vowel", u"\u0E10\u0E38", u"\uF700\u0E38"},
        {"yo ying before lower vowel", u"\u0E0D\u0E39", u"\uF70F\u0E39"},
        {"yo ying alone", u"\u0E0D", u"\u0E0D"},
        {"leading tone mark", u"\u0E48\u0E01", u"\u0E48\u0E01"},
        {"latin", u"abc", u"abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThaiFontAdjustfier::Adjust(c.input), c.expected) << c.name;
}

TEST(ThaiFontAdjustfier, IsThaiStringAndVowels) {
    EXPECT_FALSE(ThaiFontAdjustfier::IsThaiString(u""));
    EXPECT_FALSE(ThaiFontAdjustfier::IsThaiString(u"Latin text"));
    EXPECT_TRUE(ThaiFontAdjustfier::IsThaiString(u"ab\u0E01"));
    // U+0E7F is the last unit inside the block; the next check takes the neighbours just outside
    // both ends.
    EXPECT_TRUE(ThaiFontAdjustfier::IsThaiString(u"\u0E7F"));
    EXPECT_FALSE(ThaiFontAdjustfier::IsThaiString(u"\u0E80\u0DFF"));
    // These are the ends of each range in IsUpper, IsLower and IsTop.
    for (char16_t c : {0x0E31, 0x0E34, 0x0E37, 0x0E38, 0x0E3A, 0x0E47, 0x0E48, 0x0E4C, 0x0E4D})
        EXPECT_TRUE(ThaiFontAdjustfier::IsVowel(c)) << static_cast<int>(c);
    // Near misses: U+0E32 directly follows the upper vowel U+0E31, and U+0E4E directly follows
    // U+0E4D.
    for (char16_t c : {0x0E01, 0x0E30, 0x0E32, 0x0E33, 0x0E40, 0x0E4E})
        EXPECT_FALSE(ThaiFontAdjustfier::IsVowel(c)) << static_cast<int>(c);
}

}  // namespace
}  // namespace Mirelo::Utility
