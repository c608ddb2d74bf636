/*
 * Checks the font asset against FreeType opened separately on the same file, so the expected
 * metrics and pixels do not come from the code under test. The other tests cover load errors,
 * lookup by family, fallback order with loops and repeats, and the glyph cache. They need the
 * named fonts installed on the machine.
 */
#include "platform/text/font_asset.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "platform/engine/file_util.h"
#include "platform/engine/log.h"
#include "platform/text/system_fonts.h"
#include "platform/text/test_fonts.h"

namespace Text {
namespace {

// FreeType opened by the test itself, to compare against the asset's numbers.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    explicit FreeTypeFace(const std::string& path) {
        // The results are not tested here; a file that cannot be opened leaves face null, which
        // the tests check before using it.
        FT_Init_FreeType(&library);
        FT_New_Face(library, path.c_str(), 0, &face);
    }
    ~FreeTypeFace() {
        // The face is released before the library that owns it.
        if (face) FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
};

TEST(FontAsset, MetricsAndAdvancesMatchFreeType) {
    auto font = TestFonts::NotoSans();
    ASSERT_TRUE(font);
    FreeTypeFace ft(TestFonts::NotoSansPath());
    ASSERT_TRUE(ft.face);
    const float size = 36;
    // Held as float so that the divisions below are not integer divisions.
    const float upem = ft.face->units_per_EM;
    EXPECT_EQ(font->faceInfo().unitsPerEm, ft.face->units_per_EM);
    EXPECT_EQ(font->faceInfo().familyName, "Noto Sans");
    EXPECT_FLOAT_EQ(font->Ascender(size), ft.face->ascender * size / upem);
    EXPECT_FLOAT_EQ(font->Descender(size), ft.face->descender * size / upem);
    EXPECT_FLOAT_EQ(font->LineHeight(size), ft.face->height * size / upem);
    EXPECT_LT(font->Descender(size), 0);
    // The space is included because it has an advance although it has no bitmap.
    for (char32_t c : {U'A', U'i', U'W', U' ', U'\u00E9'}) {
        const FT_UInt glyph = FT_Get_Char_Index(ft.face, c);
        ASSERT_NE(glyph, 0u);
        EXPECT_EQ(font->GlyphIndex(c), glyph);
        FT_Fixed advance = 0;
        // Asks for design units, so dividing by the units per em gives ems, as GlyphAdvance does.
        FT_Get_Advance(ft.face, glyph, FT_LOAD_NO_SCALE, &advance);
        EXPECT_FLOAT_EQ(font->GlyphAdvance(glyph), advance / upem);
    }
    EXPECT_FALSE(font->HasCharacter(0x0E01));  // no Thai in Noto Sans
}

TEST(FontAsset, MissingOrUnreadableFilesGiveAnErrorNamingThem) {
    const std::string missing = "/nonexistent/NoSuchFont-Regular.ttf";
    try {
        FontAsset::CreateFromFile(missing);
        FAIL() << "expected FontError";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    const std::string folder = Engine::MakeTempDirectory();
    const std::string notAFont = folder + "/not_a_font.ttf";
    // This path is a regular file, so it passes the existence check and the error has to come from
    // FreeType refusing the content.
    Engine::WriteFileAtomically(notAFont, "plain text, not a font");
    try {
        FontAsset::CreateFromFile(notAFont);
        FAIL() << "expected FontError";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find("not_a_font.ttf"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(TestFonts::NotoSans());
    // With a font that exists, the sampling size is the only cause left: 0 is below the minimum of
    // 1, and NaN fails every comparison.
    EXPECT_THROW(FontAsset::CreateFromFile(TestFonts::NotoSansPath(), 0.0f), FontError);
    EXPECT_THROW(FontAsset::CreateFromFile(TestFonts::NotoSansPath(), NAN), FontError);
}

TEST(FontAsset, FindsInstalledFamiliesAndNamesMissingOnes) {
    ASSERT_TRUE(TestFonts::NotoSans());
    auto font = FontAsset::CreateFromFamily("Noto Sans", "Regular", 90);
    EXPECT_EQ(font->faceInfo().familyName, "Noto Sans");
    EXPECT_EQ(font->faceInfo().styleName, "Regular");
    // Exact equality holds because 90 is already a whole number of pixels and rounding leaves it
    // alone.
    EXPECT_EQ(font->samplingPointSize(), 90);
    try {
        FontAsset::CreateFromFamily("No Such Family 42", "Regular");
        FAIL() << "expected FontError";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find("No Such Family 42"), std::string::npos);
    }
    EXPECT_FALSE(SystemFonts::Find("No Such Family 42", "Regular"));
    const auto files = SystemFonts::ListFontFiles();
    EXPECT_NE(std::find(files.begin(), files.end(), TestFonts::NotoSansPath()), files.end());
}

TEST(FontAsset, ChineseFamilyComesFromItsCollectionFace) {
    auto file = SystemFonts::Find("Noto Sans CJK SC", "Regular");
    ASSERT_TRUE(file) << "test font missing: Noto Sans CJK SC (Debian package fonts-noto-cjk)";
    auto font = FontAsset::CreateFromFamily("Noto Sans CJK SC", "Regular", 90);
    // A collection holds several faces in one file, so the index found for the family has to reach
    // the loaded face; opening face 0 regardless could give another language's font.
    EXPECT_EQ(font->faceInfo().faceIndex, file->faceIndex);
    EXPECT_TRUE(font->HasCharacter(U'\u4E2D'));
}

TEST(FontAsset, FallbackChainIsDepthFirstOrderedAndSkipsRepeats) {
    auto primary = TestFonts::FreshNotoSans();
    auto arabic = TestFonts::NotoSansArabic();
    auto thai = TestFonts::NotoSansThai();
    auto loma = TestFonts::Loma();
    ASSERT_TRUE(primary && arabic && thai && loma);
    auto nested =
        FontAsset::CreateFromFile(TestFonts::PathOf("NotoSansHebrew-Regular.ttf", "noto"));
    // The null entry is removed on setting. The second thai stays in the list and is skipped only
    // when the chain is built.
    primary->SetFallbackFontAssets({nested, thai, arabic, thai, nullptr});
    // Capturing starts after the first call, so only warnings from the next one are counted.
    Engine::LogCapture log;
    // The link from primary to nested already exists, so primary leads back to nested, and nested
    // is its own loop. Only loma remains, with one warning for each refused font.
    nested->SetFallbackFontAssets({loma, primary, nested});  // two cycles back, refused
    EXPECT_EQ(nested->fallbackFontAssets().size(), 1u);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);

    // Nested comes first and brings in loma before the walk returns to thai and arabic.
    const std::vector<FontAsset*> expected{primary.get(), nested.get(), loma.get(), thai.get(),
                                           arabic.get()};
    EXPECT_EQ(primary->FallbackChain(), expected);

    EXPECT_EQ(primary->FindFontFor(U'A'), primary.get());
    EXPECT_EQ(primary->FindFontFor(U'\u05D0'), nested.get());  // Hebrew
    EXPECT_EQ(primary->FindFontFor(U'\u0E01'), loma.get());    // Loma comes before Noto Thai
    EXPECT_EQ(primary->FindFontFor(U'\u0628'), arabic.get());
    // A private-use code point that none of these fonts maps, so the search runs through the whole
    // chain and finds nothing.
    EXPECT_EQ(primary->FindFontFor(U'\U0010FFFD'), nullptr);
}

TEST(FontAsset, LomaCarriesEveryPositionedThaiVariant) {
    auto loma = TestFonts::Loma();
    ASSERT_TRUE(loma);
    // The range is inclusive and covers 27 private-use code points; a failure prints the missing
    // one in hexadecimal.
    for (char32_t c = 0xF700; c <= 0xF71A; ++c)
        EXPECT_TRUE(loma->HasCharacter(c)) << std::hex << static_cast<uint32_t>(c);
}

TEST(FontAsset, GlyphsAreRenderedOnceIntoTheAtlas) {
    // A new asset starts with an empty atlas, so its first glyph must land on page 0.
    auto font = FontAsset::CreateFromFile(TestFonts::NotoSansPath(), 48, 0, 256);
    FreeTypeFace ft(TestFonts::NotoSansPath());
    ASSERT_TRUE(ft.face);
    // Size and hinting must match what the asset uses, or the two bitmaps would differ.
    FT_Set_Pixel_Sizes(ft.face, 0, 48);
    const FT_UInt index = FT_Get_Char_Index(ft.face, U'g');
    FT_Load_Glyph(ft.face, index, FT_LOAD_NO_HINTING | FT_LOAD_RENDER);

    const GlyphInfo& glyph = font->GetGlyph(index);
    EXPECT_EQ(glyph.width, static_cast<int>(ft.face->glyph->bitmap.width));
    EXPECT_EQ(glyph.height, static_cast<int>(ft.face->glyph->bitmap.rows));
    EXPECT_EQ(glyph.bitmapTop, ft.face->glyph->bitmap_top);
    ASSERT_EQ(glyph.region.page, 0);
    EXPECT_EQ(glyph.region.width, glyph.width);
    const auto& page = font->atlas().pages()[0];
    const uint8_t* row = ft.face->glyph->bitmap.buffer;
    // Compares the top row of the glyph, reading the page at the region's offset; the region
    // excludes the padding around the bitmap.
    for (int x = 0; x < glyph.width; ++x)
        EXPECT_EQ(page.pixels[glyph.region.y * page.width + glyph.region.x + x], row[x]);

    const uint64_t version = font->atlas().version();
    // The same address and an unchanged version show that the second request came from the cache
    // and wrote nothing.
    EXPECT_EQ(&font->GetGlyph(index), &glyph);
    EXPECT_EQ(font->atlas().version(), version);

    // The bold form has its own cache entry and its own place in the atlas. The earlier glyph
    // reference is still used after this insert, which relies on map elements staying put.
    const GlyphInfo& bold = font->GetGlyph(index, true);
    EXPECT_GT(bold.width, glyph.width);
    EXPECT_GT(font->atlas().version(), version);

    const GlyphInfo& space = font->GetGlyph(FT_Get_Char_Index(ft.face, U' '));
    EXPECT_EQ(space.region.page, -1);
}

}  // namespace
}  // namespace Text
