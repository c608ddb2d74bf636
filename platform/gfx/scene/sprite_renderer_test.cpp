/*
 * Checks sprite drawing from end to end: tests place sprites in a scene, run frames, then read
 * back camera pixels, frame statistics or the log. Sorting and batching are table-driven, with one
 * labelled row per rule and a shared test body. The remaining tests cover the layer table,
 * flipping, missing sprites and animated properties. Sprites overlap on purpose where order
 * matters, so the colour of a single pixel tells which one was drawn last.
 */
#include "platform/gfx/scene/sprite_renderer.h"

#include <gtest/gtest.h>

#include "platform/anim/animation.h"
#include "platform/anim/animation_clip.h"
#include "platform/gfx/material.h"
#include "platform/gfx/scene/scene_test_support.h"
#include "platform/gfx/sprite_sheet.h"

namespace Gfx {
namespace {

using Engine::Color;
using namespace Testing;

class SpriteRendererTest : public SceneTest {};

// One row of the sorting table. Each row is built so that the rule it names decides the winner,
// and where a weaker rule disagrees, that rule has to lose.
struct SortCase {
    std::string label;
    // The red sprite is made first, the blue one second; both overlap at the origin.
    std::string redLayer, blueLayer;
    int redOrder, blueOrder;
    float redZ, blueZ;
    Color32 onTop;
};

class SpriteSortTest : public SpriteRendererTest, public ::testing::WithParamInterface<SortCase> {};

// Red and blue cover the same pixel, so the colour read at the origin is that of the sprite drawn
// last.
TEST_P(SpriteSortTest, OverlappingSpritesDrawByLayerThenOrderThenDistance) {
    const SortCase& c = GetParam();
    Camera& camera = MakeCamera(16, 16, 1.0f);
    SpriteRenderer& red = MakeSprite(SolidSprite(kRed, 1.0f), {0, 0, c.redZ});
    SpriteRenderer& blue = MakeSprite(SolidSprite(kBlue, 1.0f), {0, 0, c.blueZ});
    red.SetSortingLayerName(c.redLayer);
    blue.SetSortingLayerName(c.blueLayer);
    red.SetSortingOrder(c.redOrder);
    blue.SetSortingOrder(c.blueOrder);
    Frame();
    EXPECT_TRUE(NearColor(PixelAt(camera, {0, 0, 0}), c.onTop));
}

// With the built-in table "Background" is 0 and "Default" is 1, so in LayerBeatsOrder blue stays
// below red although its order is 100 against 0. In OrderBeatsDistance red is nearer (z -1 against
// 2), yet blue's order of 1 puts it on top. The first row ties on everything, which leaves scene
// order to decide.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteSortTest,
    ::testing::Values(SortCase{"LaterInSceneOrderOnTop", "Default", "Default", 0, 0, 0, 0, kBlue},
                      SortCase{"HigherOrderOnTop", "Default", "Default", 5, 1, 0, 0, kRed},
                      SortCase{"NegativeOrderBelow", "Default", "Default", 0, -1, 0, 0, kRed},
                      SortCase{"LayerBeatsOrder", "Default", "Background", 0, 100, 0, 0, kRed},
                      SortCase{"NearerOnTopAtEqualOrder", "Default", "Default", 0, 0, -1, 2, kRed},
                      SortCase{"OrderBeatsDistance", "Default", "Default", 0, 1, -1, 2, kBlue}),
    [](const auto& info) { return info.param.label; });

// Red is in "Front" and blue stays in the default layer. Front is 2 and Default 1 in the first
// table, so red wins; in the second Front is 0 and Default 1, so blue does.
TEST_F(SpriteRendererTest, TheLayerTableDecidesTheLayerOrder) {
    Camera& camera = MakeCamera(16, 16, 1.0f);
    SortingLayer::SetLayers({"Background", "Default", "Front"});
    SpriteRenderer& red = MakeSprite(SolidSprite(kRed, 1.0f), {0, 0, 0});
    SpriteRenderer& blue = MakeSprite(SolidSprite(kBlue, 1.0f), {0, 0, 0});
    red.SetSortingLayerName("Front");
    Frame();
    EXPECT_TRUE(NearColor(PixelAt(camera, {0, 0, 0}), kRed));

    // Reordering the table moves the renderers without touching them.
    SortingLayer::SetLayers({"Front", "Default"});
    // Neither renderer is given its layer again before this frame, so the new result can only come
    // from looking the layer values up anew.
    Frame();
    EXPECT_TRUE(NearColor(PixelAt(camera, {0, 0, 0}), kBlue));
    EXPECT_EQ(blue.sortingLayerName(), "Default");
}

TEST_F(SpriteRendererTest, AnUnknownSortingLayerFallsBackToDefaultWithAWarning) {
    SpriteRenderer& sprite = MakeSprite(SolidSprite(kRed), {0, 0, 0});
    sprite.SetSortingLayerName("Nowhere");
    // The name reads back as the fallback, not as the rejected text, and the value has to agree
    // with it.
    EXPECT_EQ(sprite.sortingLayerName(), "Default");
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "'Nowhere'"));
    EXPECT_EQ(sprite.sortingLayerValue(), SortingLayer::DefaultValue());
}

TEST_F(SpriteRendererTest, FlipMirrorsTheSpriteThroughItsPivot) {
    // Left half red, right half blue.
    auto texture = std::make_shared<Texture2D>(4, 2, TextureFormat::RGBA8, "halves");
    // Point filtering keeps the two halves from blending where they meet.
    texture->SetFilterMode(FilterMode::Point);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            texture->SetPixel32(x, y, x < 2 ? kRed : kBlue);
    // The pivot is the middle of the rect, so a flip swaps the halves in place and the same two
    // sample points serve before and after it.
    auto sprite = std::make_shared<Sprite>(texture, Engine::Rect(0, 0, 4, 2),
                                           Engine::Vector2{0.5f, 0.5f}, 2.0f);
    Camera& camera = MakeCamera(32, 32, 1.0f);
    SpriteRenderer& renderer = MakeSprite(sprite, {0, 0, 0});
    Frame();
    EXPECT_TRUE(NearColor(PixelAt(camera, {-0.5f, 0, 0}), kRed));
    EXPECT_TRUE(NearColor(PixelAt(camera, {0.5f, 0, 0}), kBlue));
    renderer.SetFlipX(true);
    Frame();
    EXPECT_TRUE(NearColor(PixelAt(camera, {-0.5f, 0, 0}), kBlue));
    EXPECT_TRUE(NearColor(PixelAt(camera, {0.5f, 0, 0}), kRed));
}

// One row of the batching table. The flags each add one thing that can break a run of sprites, and
// expectedBatches counts the runs that are left.
struct BatchCase {
    std::string label;
    int sprites;
    bool otherTextureInTheMiddle;
    bool blockOnOne;
    bool secondMaterialOnOne;
    int expectedBatches;
};

class SpriteBatchTest : public SpriteRendererTest,
                        public ::testing::WithParamInterface<BatchCase> {};

// Sorting orders 0, 1, 2 and so on fix the drawing sequence, so it is known exactly where a run is
// interrupted.
TEST_P(SpriteBatchTest, SpritesSharingTextureAndMaterialInSequenceAreOneDrawCall) {
    const BatchCase& c = GetParam();
    Camera& camera = MakeCamera(64, 64, 1.0f);
    auto sheet =
        SpriteSheet::Load("sheet", SolidTexture(8, 8, kWhite)->EncodeToPNG(),
                          R"({"sprites": [{"name": "a", "x": 0, "y": 0, "width": 4, "height": 4},
                        {"name": "b", "x": 4, "y": 4, "width": 4, "height": 4}]})");
    std::vector<SpriteRenderer*> renderers;
    for (int i = 0; i < c.sprites; ++i) {
        SpriteRenderer& r = MakeSprite(nullptr, {-0.9f + 0.1f * float(i), 0, 0});
        // Neighbours alternate between two rects of one texture, which shows that a different rect
        // alone does not end a batch.
        r.SetSprite(sheet.get(), i % 2 ? "a" : "b");
        r.SetSortingOrder(i);
        renderers.push_back(&r);
    }
    if (c.otherTextureInTheMiddle) {
        SpriteRenderer& other = MakeSprite(SolidSprite(kRed), {0, 0, 0});
        other.SetSortingOrder(c.sprites / 2);  // ties go by scene order: after the sheet's sprite
    }
    if (c.blockOnOne) {
        MaterialPropertyBlock block;
        block.SetColor("_Color", Color::red());
        // The block goes on a sprite inside the run, so with 10 sprites index 5 is drawn alone
        // between 0 to 4 and 6 to 9.
        renderers[size_t(c.sprites / 2)]->SetPropertyBlock(block);
    }
    if (c.secondMaterialOnOne) {
        // A second material made from the same shader still splits the run: sharing the shader is
        // not enough, it has to be the same material object.
        renderers.back()->SetMaterial(Material::FromShader("Sprites/Default"));
    }
    Frame();
    // Batches and draw calls must agree, while the sprite count shows that merging lost none of
    // them.
    EXPECT_EQ(renderer().lastFrameStats().batches, c.expectedBatches);
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, c.expectedBatches);
    EXPECT_EQ(renderer().lastFrameStats().sprites, c.sprites + (c.otherTextureInTheMiddle ? 1 : 0));
    (void)camera;
}

// For 10 sprites, the other texture at order 5 is drawn after sheet sprite 5, giving the runs 0 to
// 5, the other one, and 6 to 9: 3 batches. A new material on the last sprite gives 0 to 8 and then
// 9: 2 batches.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteBatchTest,
    ::testing::Values(BatchCase{"OneSheetOneMaterial", 10, false, false, false, 1},
                      BatchCase{"AnotherTextureSplitsTheRun", 10, true, false, false, 3},
                      BatchCase{"APropertyBlockIsItsOwnDraw", 10, false, true, false, 3},
                      BatchCase{"AnotherMaterialAtTheEnd", 10, false, false, true, 2}),
    [](const auto& info) { return info.param.label; });

// Both ways to fail are tried, an unknown name and no sheet at all. A sprite made afterwards must
// still appear, so one failed lookup does not stop the frame.
TEST_F(SpriteRendererTest, AMissingSpriteIsNamedAndTheOthersStillDraw) {
    Camera& camera = MakeCamera(64, 64, 1.0f);
    auto sheet = SpriteSheet::Load(
        "icons", SolidTexture(4, 4, kWhite)->EncodeToPNG(),
        R"({"sprites": [{"name": "ball", "x": 0, "y": 0, "width": 4, "height": 4}]})");
    SpriteRenderer& missing = MakeSprite(nullptr, {-0.5f, 0, 0});
    EXPECT_FALSE(missing.SetSprite(sheet.get(), "cloud"));
    EXPECT_FALSE(missing.SetSprite(nullptr, "cloud"));
    MakeSprite(SolidSprite(kRed), {0.5f, 0, 0});
    Frame();
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Error, "sprite 'cloud' not found in sprite sheet 'icons'"));
    EXPECT_EQ(missing.sprite(), nullptr);
    EXPECT_TRUE(NearColor(PixelAt(camera, {0.5f, 0, 0}), kRed));
    // The clear colour at the failed renderer's place proves that it drew nothing, not even a
    // placeholder.
    EXPECT_TRUE(NearColor(PixelAt(camera, {-0.5f, 0, 0}), kClear));
}

// Two routes are animated on one renderer: the sprite's own colour, and a material property that
// is written to the renderer's block.
TEST_F(SpriteRendererTest, AnimatedColourAndMaterialPropertiesReachTheDraw) {
    Camera& camera = MakeCamera(16, 16, 1.0f);
    SpriteRenderer& sprite = MakeSprite(SolidSprite(kWhite, 2.0f), {0, 0, 0});
    auto material = Material::FromShader("Sprites/Default");
    material->SetColor(Color(0, 1, 1, 1));
    sprite.SetMaterial(material);

    EXPECT_EQ(sprite.GetAnimatedFloat("color.a"), 1.0f);
    EXPECT_TRUE(sprite.SetAnimatedFloat("m_Color.g", 0.0f));
    EXPECT_EQ(sprite.color().g, 0.0f);
    // The material's value until the block overrides it.
    EXPECT_EQ(sprite.GetAnimatedFloat("material._Color.g"), 1.0f);
    // Writing r alone must keep the material's other channels, so the block's colour becomes (1,
    // 1, 1, 1) from the material's (0, 1, 1, 1).
    EXPECT_TRUE(sprite.SetAnimatedFloat("material._Color.r", 1.0f));
    EXPECT_TRUE(sprite.HasPropertyBlock());
    EXPECT_EQ(sprite.GetAnimatedFloat("material._Color.r"), 1.0f);
    // The material may be shared, so animating one renderer must leave it as it was.
    EXPECT_EQ(material->color(), Color(0, 1, 1, 1));
    EXPECT_EQ(sprite.GetAnimatedFloat("m_Enabled"), std::nullopt);
    // An unknown channel is refused by both the sprite and the base renderer, which is what makes
    // the result false.
    EXPECT_FALSE(sprite.SetAnimatedFloat("color.q", 1.0f));

    Frame();
    // Vertex colour (1, 0, 1) times the block's (1, 1, 1): magenta.
    EXPECT_TRUE(NearColor(PixelAt(camera, {0, 0, 0}), {255, 0, 255, 255}));
}

// Both curves run over one second and are read at 0.5: alpha falls from 1 to 0 and gives 0.5, the
// weight rises from 0 to 2 and gives 1.
TEST_F(SpriteRendererTest, AnAnimationClipDrivesColourAndMaterialValues) {
    SpriteRenderer& sprite = MakeSprite(SolidSprite(kWhite), {0, 0, 0});
    auto clip = std::make_shared<Anim::AnimationClip>("fade");
    clip->SetCurve("", "color.a", Engine::AnimationCurve::Linear(0, 1, 1, 0));
    clip->SetCurve("", "material._BlendWeight", Engine::AnimationCurve::Linear(0, 0, 1, 2));
    auto& animation = sprite.gameObject().AddComponent<Anim::Animation>();
    animation.AddClip(clip, "fade");
    ASSERT_TRUE(animation.Play("fade"));
    // Two steps of 0.25 show that time adds up across frames.
    Frame(0.25);
    Frame(0.25);
    EXPECT_NEAR(sprite.color().a, 0.5f, 1e-4f);
    MaterialPropertyBlock block;
    sprite.GetPropertyBlock(block);
    EXPECT_NEAR(block.GetFloat("_BlendWeight"), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace Gfx
