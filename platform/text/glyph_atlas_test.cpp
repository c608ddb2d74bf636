/*
 * Feeds generated bitmaps to a GlyphAtlas and checks the regions and pages it hands back. Regions
 * have to keep their distance, lie inside their page, and hold the bytes of the bitmap that was
 * copied in. The later cases follow the dirty flags and the version through a page overflow, then
 * try an oversized bitmap and empty input.
 */
#include "platform/text/glyph_atlas.h"

#include <gtest/gtest.h>

#include <vector>

namespace Text {
namespace {

// A bitmap whose every pixel tells which bitmap and position it came from.
std::vector<uint8_t> Pattern(int w, int h, int seed) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h));
    // Values stay within 1 to 250, so no pixel is 0. Seed 2 at position 3 gives 1 + 65 % 250 = 66.
    for (int i = 0; i < w * h; ++i)
        px[i] = static_cast<uint8_t>(1 + (seed * 31 + i) % 250);
    return px;
}

bool Overlap(const AtlasRegion& a, const AtlasRegion& b, int padding) {
    // Both rectangles grow by the padding, so neighbours need twice the padding between them: with
    // padding 1, a region ending at x = 4 lets the next start at 6 but not at 5.
    return a.page == b.page && a.x - padding < b.x + b.width + padding &&
           b.x - padding < a.x + a.width + padding && a.y - padding < b.y + b.height + padding &&
           b.y - padding < a.y + a.height + padding;
}

TEST(GlyphAtlas, PacksWithoutOverlapAndKeepsEveryBitmapIntact) {
    GlyphAtlas atlas(128, 1);
    std::vector<AtlasRegion> regions;
    std::vector<std::vector<uint8_t>> bitmaps;
    for (int i = 0; i < 150; ++i) {
        // Widths span 3 to 19 and heights 4 to 16. A pair repeats only after 17 * 13 = 221 steps,
        // so the 150 sizes all differ.
        const int w = 3 + (i * 7) % 17, h = 4 + (i * 5) % 13;
        bitmaps.push_back(Pattern(w, h, i));
        auto r = atlas.Add(w, h, bitmaps.back().data(), w);
        ASSERT_TRUE(r.has_value());
        regions.push_back(*r);
    }
    for (size_t i = 0; i < regions.size(); ++i) {
        const auto& r = regions[i];
        const auto& page = atlas.pages()[r.page];
        ASSERT_GE(r.x, 1);
        ASSERT_GE(r.y, 1);
        ASSERT_LE(r.x + r.width + 1, page.width);
        ASSERT_LE(r.y + r.height + 1, page.height);
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(r, regions[j], 1)) << i << " vs " << j;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                ASSERT_EQ(page.pixels[(r.y + y) * page.width + r.x + x],
                          bitmaps[i][y * r.width + x]);
        EXPECT_FLOAT_EQ(r.uv.x, static_cast<float>(r.x) / page.width);
        EXPECT_FLOAT_EQ(r.uv.height, static_cast<float>(r.height) / page.height);
    }
    EXPECT_GT(atlas.pages().size(), 1u);  // 150 glyphs do not fit one 128 page
}

TEST(GlyphAtlas, AddsPagesInsteadOfMovingGlyphs) {
    GlyphAtlas atlas(64, 0);
    auto px = Pattern(32, 32, 1);
    std::vector<AtlasRegion> regions;
    // Without padding, four 32 x 32 bitmaps cover the 64 x 64 page exactly, so a fifth needs a new
    // page.
    for (int i = 0; i < 4; ++i)
        regions.push_back(*atlas.Add(32, 32, px.data(), 32));
    ASSERT_EQ(atlas.pages().size(), 1u);
    // Cleared here so that the flags read below can come only from the fifth bitmap.
    atlas.ClearAllDirty();
    const uint64_t version = atlas.version();

    auto fifth = atlas.Add(32, 32, px.data(), 32);
    ASSERT_TRUE(fifth);
    EXPECT_EQ(fifth->page, 1);
    EXPECT_GT(atlas.version(), version);
    EXPECT_TRUE(atlas.dirty());
    EXPECT_FALSE(atlas.pages()[0].dirty);  // the full page was not touched
    EXPECT_TRUE(atlas.pages()[1].dirty);
    EXPECT_EQ(atlas.pages()[0].width, 64);

    atlas.ClearDirty(1);
    EXPECT_FALSE(atlas.dirty());
}

TEST(GlyphAtlas, OversizedBitmapGetsAPageOfItsOwnAndEmptyOnesNone) {
    GlyphAtlas atlas(32, 1);
    auto big = Pattern(50, 40, 2);
    auto r = atlas.Add(50, 40, big.data(), 50);
    ASSERT_TRUE(r);
    // The page must also hold the padding on both sides: 50 + 2 * 1 = 52 and 40 + 2 * 1 = 42.
    EXPECT_GE(atlas.pages()[r->page].width, 52);
    EXPECT_GE(atlas.pages()[r->page].height, 42);
    EXPECT_FALSE(atlas.Add(0, 10, big.data(), 0));
    EXPECT_FALSE(atlas.Add(10, 10, nullptr, 10));
}

}  // namespace
}  // namespace Text
