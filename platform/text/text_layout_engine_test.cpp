/*
 * Lays out short texts in real font files through TextLayoutEngine and compares the returned
 * lines, characters and glyphs with FreeType metrics, FontAsset lookups or a second layout. Nearly
 * all tests run on a fixture with its own engine and settings: a test changes the settings, calls
 * Lay and reads the result. Box widths often come from Width, which measures text under the same
 * settings, so the wrapping cases need no fixed font widths. A setting must therefore be in place
 * before Width is called for it.
 */
#include "platform/text/text_layout_engine.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cmath>
#include <limits>

#include "platform/engine/runtime.h"
#include "platform/text/arabic_shaper.h"
#include "platform/text/font_asset.h"
#include "platform/text/line_breaker.h"
#include "platform/text/test_fonts.h"
#include "platform/text/utf16.h"

namespace Text {
namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();

// Rebuilds each line from its range of character records, not from the source, so a wrong first
// index or count shows up as wrong text. Hanging spaces and line feeds belong to their line and
// appear in the result.
std::vector<std::u16string> LineTexts(const TextLayout& layout) {
    std::vector<std::u16string> lines;
    for (const auto& line : layout.lines) {
        std::u16string text;
        for (int i = 0; i < line.characterCount; ++i)
            AppendCodePoint(text, layout.characters[line.firstCharacterIndex + i].character);
        lines.push_back(text);
    }
    return lines;
}

// GoogleTest builds a new fixture for each test, so changed settings and the engine's cached runs
// do not carry over to the next one.
struct LayoutFixture : ::testing::Test {
    TextLayoutEngine engine;
    TextSettings settings;

    void SetUp() override {
        settings.font = TestFonts::NotoSans();
        // A fatal failure in SetUp skips the test body. Without it a null font would make the
        // engine use its default font, and the tests would measure that instead.
        ASSERT_TRUE(settings.font);
        settings.fontSize = 36;
    }
    // The default box is wide enough that these short texts wrap only at line feeds, yet finite,
    // so alignment still has edges to work with.
    TextLayout Lay(std::u16string_view text, Engine::Vector2 box = {10000, 10000}) {
        return engine.Layout(settings, text, box);
    }
    // Width of a text on one line with the current settings.
    float Width(std::u16string_view text) {
        // Works on a copy so the test's own wrap mode and margins stay as they were. Keeping white
        // space makes trailing spaces count, and the infinite box rules out wrapping.
        TextSettings one = settings;
        one.wrapMode = WrapMode::NoWrapKeepWhiteSpace;
        one.margins = {};
        return engine.Layout(one, text, {Inf, Inf}).renderedWidth;
    }
};

// Expected values are font units times size / upem. With 1000 units per em, an advance of 600 at
// size 36 would give 600 * 36 / 1000 = 21.6.
TEST_F(LayoutFixture, AdvancesAndLineMetricsMatchFreeType) {
    FT_Library library;
    FT_Face face;
    FT_Init_FreeType(&library);
    ASSERT_EQ(FT_New_Face(library, TestFonts::NotoSansPath().c_str(), 0, &face), 0);
    const float size = settings.fontSize;
    const float upem = face->units_per_EM;
    auto ftAdvance = [&](char16_t c) {
        FT_Fixed advance = 0;
        // FT_LOAD_NO_SCALE returns the advance in font units, so the face needs no size set and no
        // hinting or rounding enters the expected value.
        FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE, &advance);
        return advance * size / upem;
    };

    // Origins are compared with a running sum of plain advances, so the word must be one whose
    // letter pairs the font does not kern.
    const std::u16string word = u"minimum";
    const TextLayout layout = Lay(word + u"\n" + word);
    float x = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        EXPECT_NEAR(layout.characters[i].origin, x, 1e-3) << i;
        EXPECT_NEAR(layout.characters[i].advance, ftAdvance(word[i]), 1e-3) << i;
        x += ftAdvance(word[i]);
    }
    EXPECT_NEAR(layout.lines[0].width, x, 1e-3);
    ASSERT_EQ(layout.lineCount(), 2);
    EXPECT_NEAR(layout.lines[0].baseline, face->ascender * size / upem, 1e-3);
    EXPECT_NEAR(layout.lines[1].baseline - layout.lines[0].baseline, face->height * size / upem,
                1e-3);
    // Two lines take one baseline step plus the first line's ascender and the last line's
    // descender. FreeType's descender is negative below the baseline, so subtracting it adds
    // height.
    EXPECT_NEAR(layout.renderedHeight,
                (face->height + face->ascender - face->descender) * size / upem, 1e-3);

    // Shaping applies the font's kerning: AVATAR is narrower than its advances.
    float sum = 0;
    for (char16_t c : std::u16string(u"AVATAR"))
        sum += ftAdvance(c);
    EXPECT_LT(Width(u"AVATAR"), sum - 1.0f);
    // The face goes first: FT_Done_FreeType also frees the faces its library still owns, after
    // which this pointer would be dangling.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

struct WrapCase {
    // Becomes the test's name suffix, so it must be unique in the suite and hold only characters
    // GoogleTest accepts, which excludes spaces.
    const char* name;
    WrapMode mode;
    std::u16string text;
    // The box is one unit wider than this text.
    std::u16string boxText;
    // Expected content of each line, with the hanging spaces and line feeds that end it.
    std::vector<std::u16string> lines;
    bool brokeWord;
    bool overflowsWidth;
};

class WrapModes : public LayoutFixture, public ::testing::WithParamInterface<WrapCase> {};

// Runs one table row. The box is measured after the mode is set, though Width replaces the mode in
// its own copy, so the same boxText gives the same box for every mode.
TEST_P(WrapModes, BreakLinesWhereTheModeSays) {
    const WrapCase& c = GetParam();
    settings.wrapMode = c.mode;
    // The extra unit keeps rounding from pushing out text that should just fit, and is too narrow
    // to admit another letter. For twelve a's measured against "aaaa", four fit and a fifth does
    // not, which gives three lines of four.
    const TextLayout layout = Lay(c.text, {Width(c.boxText) + 1, 10000});
    EXPECT_EQ(LineTexts(layout), c.lines);
    EXPECT_EQ(layout.brokeWord, c.brokeWord);
    EXPECT_EQ(layout.overflowsWidth, c.overflowsWidth);
    // Each character repeats its line's baseline, so the two records must agree exactly.
    for (const auto& info : layout.characters)
        EXPECT_EQ(layout.lines[info.lineIndex].baseline, info.baseline);
}

// In the hanging case the four spaces run past a box sized for "bbb", yet nothing counts as
// overflow because trailing white space is left out of the width. A long word is split only when
// it cannot fit a line alone, and that sets brokeWord. The modes that do not wrap keep the line
// whole and report overflowsWidth.
INSTANTIATE_TEST_SUITE_P(Cases, WrapModes,
                         ::testing::Values(WrapCase{"WordWrapBreaksAfterTheSpace",
                                                    WrapMode::WordWrap,
                                                    u"aaa bbb ccc",
                                                    u"aaa bbb",
                                                    {u"aaa bbb ", u"ccc"},
                                                    false,
                                                    false},
                                           WrapCase{"WordWrapHangsSpacesPastTheEdge",
                                                    WrapMode::WordWrap,
                                                    u"aaa    bbb",
                                                    u"bbb",
                                                    {u"aaa    ", u"bbb"},
                                                    false,
                                                    false},
                                           WrapCase{"WordWrapBreaksALongWord",
                                                    WrapMode::WordWrap,
                                                    u"aaaaaaaaaaaa",
                                                    u"aaaa",
                                                    {u"aaaa", u"aaaa", u"aaaa"},
                                                    true,
                                                    false},
                                           WrapCase{"WordWrapKeepsLineFeeds",
                                                    WrapMode::WordWrap,
                                                    u"a\nb c",
                                                    u"b c",
                                                    {u"a\n", u"b c"},
                                                    false,
                                                    false},
                                           WrapCase{"NoWrapOverflows",
                                                    WrapMode::NoWrap,
                                                    u"aaa bbb ccc",
                                                    u"aaa",
                                                    {u"aaa bbb ccc"},
                                                    false,
                                                    true},
                                           WrapCase{"NoWrapKeepWhiteSpaceBreaksOnlyAtLineFeeds",
                                                    WrapMode::NoWrapKeepWhiteSpace,
                                                    u"ab  cd  \nef",
                                                    u"ab",
                                                    {u"ab  cd  \n", u"ef"},
                                                    false,
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutFixture, TrailingWhiteSpaceHangsUnlessKept) {
    settings.horizontalAlignment = HorizontalAlignment::Right;
    const float box = 1000;
    settings.wrapMode = WrapMode::NoWrap;
    const TextLayout hanging = Lay(u"ab   ", {box, 100});
    EXPECT_NEAR(hanging.lines[0].width, Width(u"ab"), 1e-3);
    // Right alignment puts the end of "b", the last counted character, on the box edge at 1000, so
    // the three spaces lie beyond it.
    EXPECT_NEAR(hanging.characters[1].xAdvance(), box, 1e-3);

    settings.wrapMode = WrapMode::NoWrapKeepWhiteSpace;
    const TextLayout kept = Lay(u"ab   ", {box, 100});
    EXPECT_NEAR(kept.lines[0].width, Width(u"ab   "), 1e-3);
    EXPECT_GT(kept.lines[0].width, hanging.lines[0].width);
    // With white space kept, the fifth character, the last space, ends at the edge instead, and
    // the letters move left by the width of the spaces.
    EXPECT_NEAR(kept.characters[4].xAdvance(), box, 1e-3);
}

// The text has no spaces, so its breaks can come only from word segmentation. The words take 4, 3,
// 4 and 8 code units, hence the cuts at 7 and 11.
TEST_F(LayoutFixture, ThaiWrapsAtLibthaiWordBoundaries) {
    settings.font = TestFonts::NotoSansThai();
    ASSERT_TRUE(settings.font);
    settings.fontSize = 100;
    // ภาษา|ไทย|ง่าย|นิดเดียว
    const std::u16string text =
        u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22\u0E07\u0E48\u0E32\u0E22\u0E19\u0E34\u0E14"
        u"\u0E40\u0E14\u0E35\u0E22\u0E27";
    // The box holds the first two words and 5 units more, too little for the third. That word then
    // starts a line which the fourth cannot join, giving three lines without a broken word.
    const TextLayout layout = Lay(text, {Width(text.substr(0, 7)) + 5, 10000});
    const std::vector<std::u16string> expected{text.substr(0, 7), text.substr(7, 4),
                                               text.substr(11)};
    EXPECT_EQ(LineTexts(layout), expected);
    EXPECT_FALSE(layout.brokeWord);
}

// Lays each word out twice, once as plain letters joined by HarfBuzz and once as presentation
// forms already chosen by ArabicShaper. Equal glyphs at equal positions mean both picked the same
// joining form for each letter.
TEST_F(LayoutFixture, ArabicLettersTakeTheFormsOfThePresentationForms) {
    settings.font = TestFonts::NotoSansArabic();
    ASSERT_TRUE(settings.font);
    settings.rightToLeft = true;
    // beh beh beh beh; peh alef gaf farsi-yeh keheh
    for (std::u16string word : {u"\u0628\u0628\u0628\u0628", u"\u067E\u0627\u06AF\u06CC\u06A9"}) {
        const std::u16string forms = ArabicShaper::Shape(word);
        const TextLayout raw = Lay(word);
        const TextLayout shaped = Lay(forms);
        // The loop below indexes both glyph lists with one counter, so a difference in length has
        // to stop the test here.
        ASSERT_EQ(raw.glyphs.size(), shaped.glyphs.size());
        for (size_t i = 0; i < raw.glyphs.size(); ++i) {
            EXPECT_EQ(raw.glyphs[i].glyphIndex, shaped.glyphs[i].glyphIndex)
                << ToUtf8(word) << " " << i;
            EXPECT_NEAR(raw.glyphs[i].rect.x, shaped.glyphs[i].rect.x, 0.01) << i;
        }
        // Each presentation form is the glyph the font maps its code point to.
        for (const auto& info : shaped.characters)
            EXPECT_EQ(info.glyphIndex, settings.font->GlyphIndex(info.character));
        EXPECT_NEAR(raw.renderedWidth, shaped.renderedWidth, 0.01);
    }
}

// Four characters give three glyphs. The ligature belongs to lam, the first character of its
// cluster; alef keeps a record without a glyph but takes half the advance, so a ligature 20 wide
// would give each of them 10.
TEST_F(LayoutFixture, LigaturesShareTheirAdvanceAmongTheirCharacters) {
    settings.font = TestFonts::NotoSansArabic();
    ASSERT_TRUE(settings.font);
    settings.rightToLeft = true;
    // seen lam alef meem: lam and alef become one glyph
    const TextLayout layout = Lay(u"\u0633\u0644\u0627\u0645");
    ASSERT_EQ(layout.characterCount(), 4);
    EXPECT_EQ(layout.glyphs.size(), 3u);
    const auto& lam = layout.characters[1];
    const auto& alef = layout.characters[2];
    EXPECT_EQ(lam.glyphCount, 1);
    EXPECT_EQ(alef.glyphCount, 0);
    EXPECT_FALSE(alef.isVisible);
    EXPECT_NEAR(lam.advance, alef.advance, 1e-3);
    EXPECT_NEAR(alef.xAdvance(), lam.origin, 1e-3);  // right to left: alef to lam's left
}

// Latin letters show that the flag alone decides the order: "a" is placed rightmost and "("
// leftmost, although their own direction is left to right.
TEST_F(LayoutFixture, RightToLeftFlagPlacesTheStoredOrderFromTheRight) {
    settings.rightToLeft = true;
    const TextLayout left = Lay(u"ab(", {500, 100});
    EXPECT_GT(left.characters[0].origin, left.characters[1].origin);
    EXPECT_GT(left.characters[1].origin, left.characters[2].origin);
    EXPECT_NEAR(left.characters[2].origin, 0, 1e-3);  // alignment is not mirrored
    // The stored order is taken as prepared, so brackets are not mirrored.
    EXPECT_EQ(left.characters[2].glyphIndex, settings.font->GlyphIndex(U'('));

    settings.horizontalAlignment = HorizontalAlignment::Right;
    const TextLayout right = Lay(u"ab(", {500, 100});
    // Under right alignment the first stored character, not the last, touches the right edge.
    EXPECT_NEAR(right.characters[0].xAdvance(), 500, 1e-3);
}

TEST_F(LayoutFixture, BidiOrdersMixedDirectionRuns) {
    auto primary = TestFonts::FreshNotoSans();
    auto arabic = TestFonts::NotoSansArabic();
    ASSERT_TRUE(primary && arabic);
    // The fallback list is set on the font object, not in the settings, so anything else holding
    // that object would use it too.
    primary->SetFallbackFontAssets({arabic});
    settings.font = primary;
    settings.unicodeBidi = true;

    // "ab سلام cd": the Arabic word reads right to left between the Latin ones.
    const TextLayout ltr = Lay(u"ab \u0633\u0644\u0627\u0645 cd");
    const auto& c = ltr.characters;
    EXPECT_LT(c[0].origin, c[1].origin);
    // Records stay in stored order whatever the visual order: 0 and 1 are "ab", 3 to 6 the Arabic
    // word, 8 and 9 "cd". Only the origins show the reordering.
    for (int i = 3; i <= 6; ++i) {
        EXPECT_GT(c[i].origin, c[1].origin) << i;
        EXPECT_LT(c[i].origin, c[8].origin) << i;
        EXPECT_EQ(c[i].font, arabic.get());
    }
    // Inside the Arabic run the first stored letter lies furthest right.
    EXPECT_GT(c[3].origin, c[6].origin);
    EXPECT_LT(c[8].origin, c[9].origin);

    // Right-to-left paragraph "سلام (ab)": the Latin run keeps its own order to
    // the left, and the brackets, now right to left, are mirrored.
    settings.rightToLeft = true;
    const TextLayout rtl = Lay(u"\u0633\u0644\u0627\u0645 (ab)");
    // Here 0 to 3 are the Arabic word, 4 the space, 5 the opening bracket, 6 and 7 "ab", and 8 the
    // closing bracket.
    const auto& r = rtl.characters;
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(r[i].origin, r[5].origin) << i;
    EXPECT_LT(r[6].origin, r[7].origin);
    EXPECT_GT(r[5].origin, r[8].origin);
    // The opening bracket keeps its character but is drawn with the glyph of the closing one, and
    // it stands to the right of its partner.
    EXPECT_EQ(r[5].glyphIndex, primary->GlyphIndex(U')'));
}

TEST_F(LayoutFixture, PreferredSizeStaysWithinTheGivenWidth) {
    // Left and right margins add 10 + 20 = 30 to the width, top and bottom 5 + 15 = 20 to the
    // height. In a box 300 wide the text therefore wraps at 270.
    settings.margins = {10, 5, 20, 15};
    const std::u16string text = u"The quick brown fox jumps over the lazy dog again and again.";
    // PreferredSize and Layout get the same limits, so they must wrap alike; the sums below fail
    // if one of them handles the margins differently.
    const Engine::Vector2 wrapped = engine.PreferredSize(settings, text, 300, Inf);
    const TextLayout layout = Lay(text, {300, Inf});
    EXPECT_LE(wrapped.x, 300);
    EXPECT_GT(layout.lineCount(), 1);
    EXPECT_NEAR(wrapped.x, layout.renderedWidth + 30, 1e-3);
    EXPECT_NEAR(wrapped.y, layout.renderedHeight + 20, 1e-3);

    const Engine::Vector2 wide = engine.PreferredSize(settings, text, 100000, Inf);
    EXPECT_NEAR(wide.x, Width(text) + 30, 1e-3);
    // Without wrapping there is a single line, whose height is ascender minus the negative
    // descender.
    EXPECT_NEAR(wide.y, settings.font->Ascender(36) - settings.font->Descender(36) + 20, 1e-3);

    settings.wrapMode = WrapMode::NoWrap;
    // A limit of 300 does not shorten a line that may not wrap: the result equals the unwrapped
    // width, well above the limit.
    EXPECT_NEAR(engine.PreferredSize(settings, text, 300, Inf).x, wide.x, 1e-3);
}

TEST_F(LayoutFixture, AutoSizeChoosesTheLargestSizeThatFits) {
    settings.autoSize = true;
    settings.fontSizeMin = 10;
    settings.fontSizeMax = 80;
    const Engine::Vector2 box{300, 120};
    const std::u16string text = u"Drink a glass of water before every meal today";
    const TextLayout chosen = Lay(text, box);
    // A size strictly between the limits proves that the search itself found it, which the check
    // with a slightly larger size relies on.
    EXPECT_GT(chosen.fontSize, 10);
    EXPECT_LT(chosen.fontSize, 80);
    EXPECT_FALSE(chosen.overflowsWidth || chosen.overflowsHeight || chosen.brokeWord);

    TextSettings bigger = settings;
    bigger.autoSize = false;
    // The search may stop short of the true maximum by less than 0.05: at that much more, the same
    // text must overflow the box or break a word.
    bigger.fontSize = chosen.fontSize + 0.05f;
    const TextLayout tooBig = engine.Layout(bigger, text, box);
    EXPECT_TRUE(tooBig.overflowsWidth || tooBig.overflowsHeight || tooBig.brokeWord);

    // Both ends are compared exactly. "Hi" fits at the maximum and gets 80; nothing fits a 5 x 5
    // box, so the minimum of 10 is used even though the text overflows.
    EXPECT_EQ(Lay(u"Hi", box).fontSize, 80);
    EXPECT_EQ(Lay(text, {5, 5}).fontSize, 10);
}

TEST_F(LayoutFixture, SizeAndBoldTagsStyleTheirCharacters) {
    settings.fontSize = 10;
    const std::u16string source = u"<size=20>a</size>a<b>a</b>";
    const TextLayout layout = Lay(source);
    ASSERT_EQ(layout.characterCount(), 3);
    EXPECT_EQ(layout.parsedText, u"aaa");
    const auto& c = layout.characters;
    // GlyphAdvance is given per em, so the same value serves each size: em * 20 inside the size
    // tag and em * 10 outside it.
    const float em = settings.font->GlyphAdvance(settings.font->GlyphIndex(U'a'));
    EXPECT_EQ(c[0].pointSize, 20);
    EXPECT_NEAR(c[0].advance, em * 20, 1e-3);
    EXPECT_EQ(c[1].pointSize, 10);
    EXPECT_NEAR(c[1].advance, em * 10, 1e-3);
    EXPECT_TRUE(c[2].bold);
    EXPECT_NEAR(c[2].advance, (em + FontAsset::BoldAdvance) * 10, 1e-3);
    EXPECT_GT(c[2].quad.width, c[1].quad.width);
    // Indices count code units of the source with its tags, not of parsedText. The opening size
    // tag takes units 0 to 8, so the three letters stand at 9, 17 and 21.
    EXPECT_EQ(c[0].index, 9);
    EXPECT_EQ(c[1].index, static_cast<int>(source.find(u"a<b>")));
    EXPECT_EQ(c[2].index, static_cast<int>(source.find(u"a</b>")));
    // The largest character sets the line's ascender, so it follows size 20 although the other two
    // are at 10.
    EXPECT_NEAR(layout.lines[0].ascender, settings.font->Ascender(20), 1e-3);
}

// One character for each outcome: found in the primary font, in the first fallback, in the second
// (twice), and in none. The missing one stays with the primary font as glyph 0, the glyph fonts
// reserve for missing characters.
TEST_F(LayoutFixture, FallbackFontsSupplyMissingCharacters) {
    auto primary = TestFonts::FreshNotoSans();
    auto arabic = TestFonts::NotoSansArabic();
    auto loma = TestFonts::Loma();
    ASSERT_TRUE(primary && arabic && loma);
    primary->SetFallbackFontAssets({arabic, loma});
    settings.font = primary;
    const TextLayout layout = Lay(u"a\u0628\u0E1B\uF705\u4E2D");
    const auto& c = layout.characters;
    EXPECT_EQ(c[0].font, primary.get());
    EXPECT_EQ(c[1].font, arabic.get());
    EXPECT_EQ(c[1].glyphIndex, arabic->GlyphIndex(U'\u0628'));
    EXPECT_EQ(c[2].font, loma.get());
    EXPECT_EQ(c[3].font, loma.get());  // the positioned tone mark of the adjusted Thai font
    EXPECT_FALSE(c[3].isMissing);
    EXPECT_TRUE(c[4].isMissing);  // no CJK font in the chain
    EXPECT_EQ(c[4].font, primary.get());
    EXPECT_EQ(c[4].glyphIndex, 0u);
    // Each font is listed once, though the primary and Loma both supply two characters.
    EXPECT_EQ(layout.fonts.size(), 3u);
}

struct CountCase {
    std::u16string text;
    int characters;
    int lines;
};

class Counts : public LayoutFixture, public ::testing::WithParamInterface<CountCase> {};

// Tags yield no characters, while line feeds and carriage returns do.
TEST_P(Counts, CountCharactersAndLines) {
    const TextLayout layout = Lay(GetParam().text);
    EXPECT_EQ(layout.characterCount(), GetParam().characters);
    EXPECT_EQ(layout.lineCount(), GetParam().lines);
}

// A line feed at the end opens an empty last line, so "a\n" has two lines and two line feeds alone
// have three. A carriage return counts as a character but does not break, hence 4 characters on 2
// lines for "a\r\nb". Text without any characters has no lines at all.
INSTANTIATE_TEST_SUITE_P(Texts, Counts,
                         ::testing::Values(CountCase{u"", 0, 0}, CountCase{u"<b></b>", 0, 0},
                                           CountCase{u"a", 1, 1}, CountCase{u"a\n", 2, 2},
                                           CountCase{u"a\r\nb", 4, 2}, CountCase{u"\n\n", 2, 3},
                                           CountCase{u"\xD83D\xDE00 x", 3, 1}));

TEST_F(LayoutFixture, SurrogatePairsAreOneCharacterIndexedByCodeUnit) {
    const TextLayout layout = Lay(u"\xD83D\xDE00x");
    ASSERT_EQ(layout.characterCount(), 2);
    EXPECT_EQ(layout.characters[0].character, U'\U0001F600');
    EXPECT_EQ(layout.characters[0].length, 2);
    // The emoji takes code units 0 and 1, so the second character starts at 2 even though it is
    // record 1.
    EXPECT_EQ(layout.characters[1].index, 2);
}

TEST_F(LayoutFixture, AlignsInsideTheMargins) {
    // The margins leave an area 400 - 10 - 30 = 360 wide and 300 - 20 - 40 = 240 high, from x 10
    // to 370 and y 20 to 260. The expected positions are worked out from these numbers.
    settings.margins = {10, 20, 30, 40};
    const Engine::Vector2 box{400, 300};
    const float w = Width(u"abc");
    const float asc = settings.font->Ascender(36), desc = settings.font->Descender(36);
    struct Case {
        HorizontalAlignment h;
        VerticalAlignment v;
        float x, top;
    };
    for (const Case& c : {Case{HorizontalAlignment::Left, VerticalAlignment::Top, 10, 20},
                          Case{HorizontalAlignment::Center, VerticalAlignment::Middle,
                               10 + (360 - w) / 2, 20 + (240 - (asc - desc)) / 2},
                          Case{HorizontalAlignment::Right, VerticalAlignment::Bottom, 370 - w,
                               260 - (asc - desc)}}) {
        settings.horizontalAlignment = c.h;
        settings.verticalAlignment = c.v;
        const TextLayout layout = Lay(u"abc", box);
        EXPECT_NEAR(layout.characters[0].origin, c.x, 1e-3);
        EXPECT_NEAR(layout.lines[0].top(), c.top, 1e-3);
    }
}

TEST_F(LayoutFixture, CharacterAndLineSpacingAddHundredthsOfTheSize) {
    settings.fontSize = 50;
    const float plain = Width(u"abc");
    // Measured before the spacings are set, because the later checks compare against the unspaced
    // step.
    const float step = Lay(u"a\nb").lines[1].baseline - Lay(u"a\nb").lines[0].baseline;
    settings.characterSpacing = 10;
    settings.lineSpacing = 20;
    // 10 hundredths of size 50 are 5 units. Three characters have two gaps and nothing follows the
    // last, so the width grows by 10.
    EXPECT_NEAR(Width(u"abc"), plain + 2 * 5, 1e-3);  // between the three characters
    const TextLayout spaced = Lay(u"a\nb");
    EXPECT_NEAR(spaced.lines[1].baseline - spaced.lines[0].baseline, step + 10, 1e-3);
}

TEST_F(LayoutFixture, JustifiedLinesFillTheWidthButTheLast) {
    settings.horizontalAlignment = HorizontalAlignment::Justified;
    // The first line has 10 units to spare, which justification must spread over it; "dddd" does
    // not fit in them and wraps.
    const float box = Width(u"aaa bb cc") + 10;
    const TextLayout layout = Lay(u"aaa bb cc dddd e", {box, 1000});
    ASSERT_EQ(layout.lineCount(), 2);
    const auto& line0 = layout.lines[0];
    // The last non-space character of the first line ends at the right edge.
    const auto& last = layout.characters[line0.firstCharacterIndex + line0.characterCount - 2];
    EXPECT_NEAR(last.xAdvance(), box, 1e-3);
    // The last line is not stretched: it starts at 0 and ends at its natural width.
    EXPECT_NEAR(layout.characters.back().xAdvance(), Width(u"dddd e"), 1e-3);
}

TEST_F(LayoutFixture, GlyphQuadsSitOnTheBaselineAndReuseTheAtlas) {
    // The test loads a font of its own and counts on the atlas changing only through its own
    // layouts.
    auto font = FontAsset::CreateFromFile(TestFonts::NotoSansPath());
    settings.font = font;
    const TextLayout first = Lay(u"Hx");
    const auto& h = first.characters[0];
    ASSERT_TRUE(h.isVisible);
    ASSERT_GE(h.atlasPage, 0);
    // H stands on the baseline (within one sampled pixel of antialiasing).
    const float pixel = settings.fontSize / font->samplingPointSize();
    // y grows downwards, so y plus height is the quad's bottom edge.
    EXPECT_NEAR(h.quad.y + h.quad.height, h.baseline, pixel + 1e-3);
    const GlyphInfo& glyph = font->GetGlyph(h.glyphIndex);
    EXPECT_NEAR(h.quad.height, glyph.height * pixel, 1e-3);
    EXPECT_EQ(h.uv, glyph.region.uv);
    const auto& page = font->atlas().pages()[h.atlasPage];
    // Counts the non-zero pixels of the glyph's region, stepping through the page by its full row
    // width. More than a quarter must be inked, so an empty or misplaced region fails.
    int ink = 0;
    for (int y = 0; y < glyph.region.height; ++y)
        for (int x = 0; x < glyph.region.width; ++x)
            ink += page.pixels[(glyph.region.y + y) * page.width + glyph.region.x + x] > 0;
    EXPECT_GT(ink, glyph.region.width * glyph.region.height / 4);
    EXPECT_EQ(first.glyphs.size(), 2u);

    // Both counters are read after the first layout. If they stay the same after the second, no
    // glyph was rendered again and the run came from the shaper's cache.
    const uint64_t version = font->atlas().version();
    const uint64_t shaped = engine.shaper().shapedRunCount();
    const TextLayout second = Lay(u"Hx");
    EXPECT_EQ(font->atlas().version(), version);
    EXPECT_EQ(engine.shaper().shapedRunCount(), shaped);
    EXPECT_EQ(second.characters[0].uv, h.uv);
}

TEST_F(LayoutFixture, BadInputLaysOutWithoutCrashing) {
    settings.fontSize = std::nanf("");
    // The negative width and the NaN height both count as 0. The characters still get their
    // records, but with a NaN font size they have no width.
    TextLayout layout = Lay(u"abc", {-5, std::nanf("")});
    EXPECT_EQ(layout.characterCount(), 3);
    EXPECT_EQ(layout.renderedWidth, 0);

    settings.fontSize = 20;
    settings.verticalAlignment = VerticalAlignment::Middle;
    settings.horizontalAlignment = HorizontalAlignment::Center;
    // Centring in an infinite box would give infinite or NaN positions; the engine falls back to
    // left and top, so they stay finite.
    layout = Lay(u"abc", {Inf, Inf});
    EXPECT_TRUE(std::isfinite(layout.lines[0].baseline));
    EXPECT_TRUE(std::isfinite(layout.characters[2].origin));

    settings.autoSize = true;
    settings.fontSizeMin = 50;
    settings.fontSizeMax = 5;  // swapped limits still pick within them
    EXPECT_EQ(Lay(u"abc", {1000, 1000}).fontSize, 50);
}

// Uses no fixture, because the settings must have no font. It also covers the UTF-8 overload and
// an engine owned by a Runtime.
TEST(TextLayoutEngine, UsesTheDefaultFontWithoutOneAndRunsAsAService) {
    ASSERT_TRUE(TestFonts::NotoSans());
    // Declared before the runtime, which keeps a pointer to it, so that it is destroyed after the
    // runtime.
    Engine::ManualClock clock;
    Engine::Runtime runtime({.clock = &clock});
    auto& engine = runtime.Service<TextLayoutEngine>();
    const TextLayout layout = engine.Layout(TextSettings{}, std::string_view("Hi"), {500, 100});
    ASSERT_EQ(layout.characterCount(), 2);
    ASSERT_TRUE(engine.defaultFont());
    EXPECT_EQ(engine.defaultFont()->faceInfo().familyName, "Noto Sans");
    EXPECT_EQ(layout.characters[0].font, engine.defaultFont().get());
}

}  // namespace
}  // namespace Text
