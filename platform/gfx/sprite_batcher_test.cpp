/*
 * Exercises the batcher in two ways: by counting draw calls for runs of sprites that do or do not
 * share state, and by reading back pixels to see where sprites land and which one is on top. The
 * fixture holds one batcher and one material; its Flush helper opens a view over a render target
 * and draws what the test has added. Sprites, materials and blocks are owned by the test body, so
 * they outlive that flush as the batcher requires.
 */
#include "platform/gfx/sprite_batcher.h"

#include <gtest/gtest.h>

#include "platform/gfx/gfx_test_support.h"
#include "platform/gfx/material.h"
#include "platform/gfx/property_sheet.h"
#include "platform/gfx/render_context.h"
#include "platform/gfx/sprite.h"

namespace Gfx {
namespace {

using Engine::Color;
using Engine::Matrix4x4;
using Engine::Rect;
using Engine::Vector3;
using Testing::MakeQuad;
using Testing::SolidTexture;
using Testing::ViewOver;

constexpr Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};

Matrix4x4 At(float x, float y) {
    return Matrix4x4::TRS({x, y, 0}, {}, Vector3::one());
}

class SpriteBatcherTest : public Testing::GfxTest {
  protected:
    // Gives sprites that share a texture but can still be told apart by colour when read back.
    std::shared_ptr<Texture2D> MakeSheet() {
        // Left half red, right half blue: two sprites of one texture.
        auto texture = std::make_shared<Texture2D>(4, 2, TextureFormat::RGBA8, "sheet");
        // Point filtering keeps red and blue from blending where the halves meet, so the exact
        // colour comparisons hold.
        texture->SetFilterMode(FilterMode::Point);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x)
                texture->SetPixel32(x, y, x < 2 ? kRed : kBlue);
        }
        return texture;
    }

    int Flush(RenderTexture& target) {
        RenderContext context;
        context.BeginView(ViewOver(target));
        return batcher.Flush(context);
    }

    SpriteBatcher batcher;
    std::shared_ptr<Material> material = Material::FromShader("Sprites/Default");
};

// Each flag varies one part of what the batcher compares between neighbours; the sprite count and
// expected draw calls complete the case.
struct BatchCase {
    std::string label;
    int count;
    bool alternateTexture;
    bool alternateMaterial;
    bool blockPerSprite;
    bool sharedBlock;
    int expectedDrawCalls;
};

class BatchingTest : public SpriteBatcherTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchingTest, SpritesSharingTextureMaterialAndBlockCostOneDrawCall) {
    const BatchCase& c = GetParam();
    auto sheet = MakeSheet();
    auto other = SolidTexture(2, 2, kRed, "other");
    auto red = std::make_shared<Sprite>(sheet, Rect(0, 0, 2, 2), Engine::Vector2{0.5f, 0.5f}, 8);
    auto blue = std::make_shared<Sprite>(sheet, Rect(2, 0, 2, 2), Engine::Vector2{0.5f, 0.5f}, 8);
    auto elsewhere =
        std::make_shared<Sprite>(other, Rect(0, 0, 2, 2), Engine::Vector2{0.5f, 0.5f}, 8);
    // A copy with the same contents at another address, which is enough to stop sprites from
    // sharing a draw.
    auto secondMaterial = std::make_shared<Material>(*material);
    // Sized up front because the items keep pointers to its elements until the flush; growing it
    // in the loop could move them.
    std::vector<MaterialPropertyBlock> blocks(size_t(c.count));
    MaterialPropertyBlock shared;

    for (int i = 0; i < c.count; ++i) {
        SpriteDrawItem item;
        // Sprites of one sheet share its texture however they differ.
        item.sprite =
            c.alternateTexture && i % 2 ? elsewhere.get() : (i % 3 ? red.get() : blue.get());
        // Odd sprites take the second material. All sort keys are equal, so the order added is
        // kept and the batcher cannot regroup the two materials.
        item.material = c.alternateMaterial && i % 2 ? secondMaterial.get() : material.get();
        if (c.blockPerSprite) item.properties = &blocks[size_t(i)];
        if (c.sharedBlock) item.properties = &shared;
        item.localToWorld = At(float(i % 7) * 0.1f - 0.3f, 0);
        batcher.Add(item);
    }
    RenderTexture target(16, 16);
    // The device counter is cumulative, so the test compares the difference, which confirms the
    // batcher's own count against the draws the device saw.
    const int before = device().stats().drawCalls;

    EXPECT_EQ(Flush(target), c.expectedDrawCalls);
    EXPECT_EQ(batcher.lastFlushDrawCalls(), c.expectedDrawCalls);
    EXPECT_EQ(batcher.lastFlushSprites(), c.count);
    EXPECT_EQ(device().stats().drawCalls - before, c.expectedDrawCalls);
    EXPECT_EQ(batcher.itemCount(), 0u);
}

// With 100 sprites alternating between two textures, no neighbours match and each costs a draw.
// The first case mixes red and blue sprites of one sheet and still costs one, since different
// rects do not split a run.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchingTest,
    ::testing::Values(BatchCase{"OneSheetOneMaterial", 100, false, false, false, false, 1},
                      BatchCase{"AlternatingTextures", 100, true, false, false, false, 100},
                      BatchCase{"AlternatingMaterials", 40, false, true, false, false, 40},
                      BatchCase{"ABlockPerSprite", 10, false, false, true, false, 10},
                      BatchCase{"OneSharedBlock", 10, false, false, false, true, 1}),
    [](const auto& info) { return info.param.label; });

// Sort keys are written as layer, order, distance. The add order is part of the case, to separate
// ties from real key differences.
struct SortCase {
    std::string label;
    SortKey red;
    SortKey blue;
    bool redAddedFirst;
    Color32 onTop;
};

class SortingTest : public SpriteBatcherTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortingTest, TheLaterSortedOfTwoOverlappingSpritesIsOnTop) {
    const SortCase& c = GetParam();
    auto sheet = MakeSheet();
    // 2 pixels at 2 per unit make each sprite one unit wide. Both get the same default placement,
    // so they cover each other fully and the centre pixel shows whichever was drawn last.
    Sprite red(sheet, Rect(0, 0, 2, 2), {0.5f, 0.5f}, 2);
    Sprite blue(sheet, Rect(2, 0, 2, 2), {0.5f, 0.5f}, 2);
    SpriteDrawItem redItem{.sprite = &red, .material = material.get(), .sortKey = c.red};
    SpriteDrawItem blueItem{.sprite = &blue, .material = material.get(), .sortKey = c.blue};
    if (c.redAddedFirst) {
        batcher.Add(redItem);
        batcher.Add(blueItem);
    } else {
        batcher.Add(blueItem);
        batcher.Add(redItem);
    }
    RenderTexture target(8, 8);
    Flush(target);
    EXPECT_EQ(target.ToTexture2D()->GetPixel32(4, 4), c.onTop);
}

// In HigherLayerWins, layer 1 beats order 99 in layer 0, so the layer is compared first. In
// NearerWins, red is added first but has distance 2 against 5, so blue is drawn before it and red
// ends on top. The two tie cases have equal keys and differ only in the order added.
INSTANTIATE_TEST_SUITE_P(
    Keys, SortingTest,
    ::testing::Values(SortCase{"HigherLayerWins", {1, 0, 0}, {0, 99, 0}, false, kRed},
                      SortCase{"HigherOrderWins", {0, 5, 0}, {0, 4, 0}, false, kRed},
                      SortCase{"NegativeOrderLoses", {0, -1, 0}, {0, 0, 0}, true, kBlue},
                      SortCase{"NearerWins", {0, 0, 2}, {0, 0, 5}, true, kRed},
                      SortCase{"TiesKeepTheOrderAdded", {0, 0, 0}, {0, 0, 0}, true, kBlue},
                      SortCase{"TiesKeepTheOrderAddedReversed", {0, 0, 0}, {0, 0, 0}, false, kRed}),
    [](const auto& info) { return info.param.label; });

struct PlacementCase {
    std::string label;
    bool flipX, flipY;
    int x, y;    // a pixel inside the quad
    int ox, oy;  // a pixel the quad must not cover
};

class PlacementTest : public SpriteBatcherTest,
                      public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, APivotAtTheCornerPlacesTheQuadAndAFlipMirrorsIt) {
    const PlacementCase& c = GetParam();
    auto texture = SolidTexture(8, 8, kRed);
    // 8 pixels at 8 per unit: one unit square from the pivot at its bottom-left.
    Sprite sprite(texture, Rect(0, 0, 8, 8), {0, 0}, 8);
    batcher.Add(
        {.sprite = &sprite, .material = material.get(), .flipX = c.flipX, .flipY = c.flipY});
    RenderTexture target(16, 16);
    Flush(target);
    auto pixels = target.ToTexture2D();
    // One pixel must be covered and one must not, so a quad that is misplaced or too large fails
    // as well as a missing one. The second check relies on the view leaving untouched pixels
    // transparent.
    EXPECT_EQ(pixels->GetPixel32(c.x, c.y), kRed);
    EXPECT_EQ(pixels->GetPixel32(c.ox, c.oy), kClear);
}

// The unflipped quad spans 0 to 1 on both axes and shows in the upper right at (12, 12). FlipX
// moves it to -1 to 0 in x, to the pixel at (4, 12); FlipY moves it below the pivot, to (12, 4).
INSTANTIATE_TEST_SUITE_P(Flips, PlacementTest,
                         ::testing::Values(PlacementCase{"None", false, false, 12, 12, 4, 12},
                                           PlacementCase{"FlipX", true, false, 4, 12, 12, 12},
                                           PlacementCase{"FlipY", false, true, 12, 4, 12, 12}),
                         [](const auto& info) { return info.param.label; });

// Orders 0, 1, 2 and 2 give three draws: the first sprite, the mesh, and the last two sprites as
// one run. All three sprites share texture and material, so only the mesh between them causes the
// split.
TEST_F(SpriteBatcherTest, AMeshInTheSortOrderSplitsTheBatchAndDrawsInPlace) {
    auto sheet = MakeSheet();
    Sprite red(sheet, Rect(0, 0, 2, 2), {0.5f, 0.5f}, 2);
    auto blueMaterial = Material::FromShader("Unlit/Color");
    blueMaterial->SetColor(Color::blue());
    auto quad = MakeQuad(0.5f);
    batcher.Add({.sprite = &red, .material = material.get(), .sortKey = {0, 0, 0}});
    batcher.AddMesh(*quad, 0, *blueMaterial, At(0.5f, 0), nullptr, {0, 1, 0});
    batcher.Add({.sprite = &red,
                 .material = material.get(),
                 .localToWorld = At(1, 0),
                 .sortKey = {0, 2, 0}});
    batcher.Add({.sprite = &red,
                 .material = material.get(),
                 .localToWorld = At(-1, 0),
                 .sortKey = {0, 2, 0}});
    RenderTexture target(16, 8);

    EXPECT_EQ(Flush(target), 3);
    auto pixels = target.ToTexture2D();
    // The mesh covers x 0..1 over the first sprite; the last sprites cover it again from x 0.5.
    EXPECT_EQ(pixels->GetPixel32(9, 4), kBlue);
    EXPECT_EQ(pixels->GetPixel32(13, 4), kRed);
    // This pixel is for the sprite at x -1, the second quad of the merged run; a wrong index range
    // after the mesh would leave it out.
    EXPECT_EQ(pixels->GetPixel32(5, 4), kRed);
}

TEST_F(SpriteBatcherTest, TheItemColourTintsTheSprite) {
    // White texels make the product equal to the tint, so the expected colour can be exact.
    auto texture = SolidTexture(2, 2, {255, 255, 255, 255});
    Sprite sprite(texture, Rect(0, 0, 2, 2), {0.5f, 0.5f}, 1);
    batcher.Add({.sprite = &sprite, .material = material.get(), .color = Color(0, 1, 0, 1)});
    RenderTexture target(4, 4);
    Flush(target);
    EXPECT_EQ(target.ToTexture2D()->GetPixel32(2, 2), (Color32{0, 255, 0, 255}));
}

}  // namespace
}  // namespace Gfx
