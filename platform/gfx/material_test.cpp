/*
 * Draws small quads into render textures and reads pixels back to check where a draw's property
 * values come from and how its colour is blended. Values are looked for in the property block,
 * then the material, then the shader's defaults, and must not leak from one draw to the next. The
 * last tests check the state copied from a shader and the conversions of a property sheet.
 * Expected pixels are sampled near the quads' centres, away from edges where coverage could
 * differ.
 */
#include "platform/gfx/material.h"

#include <gtest/gtest.h>

#include "platform/gfx/gfx_test_support.h"
#include "platform/gfx/render_context.h"

namespace Gfx {
namespace {

using Engine::Color;
using Engine::Matrix4x4;
using Engine::Vector3;
using Testing::MakeQuad;
using Testing::NearColor;
using Testing::SolidTexture;
using Testing::ViewOver;

constexpr Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

Matrix4x4 At(float x, float y) {
    return Matrix4x4::TRS({x, y, 0}, {}, Vector3::one());
}

class MaterialTest : public Testing::GfxTest {};

TEST_F(MaterialTest, APropertyBlockOverridesTheColourForItsDrawOnly) {
    RenderTexture target(16, 16);
    auto red = Material::FromShader("Unlit/Color");
    red->SetColor(Color::red());
    MaterialPropertyBlock blue;
    blue.SetColor("_Color", Color::blue());
    auto quad = MakeQuad(0.25f);
    {
        RenderContext context;
        context.BeginView(ViewOver(target));
        context.DrawMesh(*quad, At(-0.5f, -0.5f), *red);
        context.DrawMesh(*quad, At(0.5f, -0.5f), *red, 0, 0, &blue);
        // Drawn after the block's draw on purpose: uniforms keep their values in a GL program, so
        // a block value that was not replaced would show here as blue.
        context.DrawMesh(*quad, At(0, 0.5f), *red);
    }
    auto pixels = target.ToTexture2D();
    // The 16-pixel target spans -1 to 1, so a quad centre at c lands on pixel (c + 1) x 8: -0.5
    // gives 4, 0 gives 8 and 0.5 gives 12.
    EXPECT_EQ(pixels->GetPixel32(4, 4), kRed);
    EXPECT_EQ(pixels->GetPixel32(12, 4), kBlue);
    EXPECT_EQ(pixels->GetPixel32(8, 12), kRed) << "the block's value stayed in the program";
    EXPECT_EQ(red->color(), Color::red()) << "the block changed the material";
}

TEST_F(MaterialTest, AnUnsetPropertyTakesTheShaderDefaultNotTheLastDrawsValue) {
    RenderTexture target(16, 16);
    auto blue = Material::FromShader("Unlit/Color");
    blue->SetColor(Color::blue());
    auto plain = Material::FromShader("Unlit/Color");  // "// @default _Color 1 1 1 1"
    auto quad = MakeQuad(0.5f);
    {
        RenderContext context;
        context.BeginView(ViewOver(target));
        // The blue draw comes first so that its colour is there to leak into the next draw, whose
        // material sets no colour.
        context.DrawMesh(*quad, At(-0.5f, 0), *blue);
        context.DrawMesh(*quad, At(0.5f, 0), *plain);
    }
    auto pixels = target.ToTexture2D();
    EXPECT_EQ(pixels->GetPixel32(4, 8), kBlue);
    EXPECT_EQ(pixels->GetPixel32(12, 8), kWhite);
}

TEST_F(MaterialTest, TexturesComeFromTheBlockThenTheMaterialThenWhite) {
    RenderTexture target(24, 8);
    auto material = Material::FromShader("Unlit/Texture");
    auto quad = MakeQuad(1);
    MaterialPropertyBlock blueTexture;
    blueTexture.SetTexture("_MainTex", SolidTexture(1, 1, kBlue));
    ViewParams view = ViewOver(target);
    {
        RenderContext context;
        context.BeginView(view);
        context.DrawMesh(*quad, At(-2, 0), *material);  // nothing set: white
        // Set between two draws of the same view. The first quad must stay white, so DrawMesh has
        // to use the material's values as they are at the call.
        material->SetMainTexture(SolidTexture(1, 1, kRed));
        context.DrawMesh(*quad, At(0, 0), *material);
        context.DrawMesh(*quad, At(2, 0), *material, 0, 0, &blueTexture);
    }
    auto pixels = target.ToTexture2D();
    // The 24 x 8 target spans -3 to 3 across, 4 pixels to a unit, so the centres -2, 0 and 2 land
    // on columns 4, 12 and 20.
    EXPECT_EQ(pixels->GetPixel32(4, 4), kWhite);
    EXPECT_EQ(pixels->GetPixel32(12, 4), kRed);
    EXPECT_EQ(pixels->GetPixel32(20, 4), kBlue);
}

struct BlendCase {
    std::string label;
    BlendMode mode;
    Color32 expected;
};

// GfxTest already brings in the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class BlendTest : public Testing::GfxTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, CombinesHalfTransparentRedWithABlueBackground) {
    RenderTexture target(4, 4);
    auto material = Material::FromShader("Unlit/Color");
    material->SetColor(Color(1, 0, 0, 0.5f));
    material->SetBlendMode(GetParam().mode);
    auto quad = MakeQuad(1);
    {
        RenderContext context;
        context.BeginView(ViewOver(target, 1, Color::blue()));
        context.DrawMesh(*quad, Matrix4x4::identity(), *material);
    }
    // Half of 255 is 127.5, which a driver may store as 127 or 128, hence the tolerance of 1.
    EXPECT_TRUE(NearColor(target.ToTexture2D()->GetPixel32(2, 2), GetParam().expected, 1));
}

// The source is (1, 0, 0, 0.5) over an opaque (0, 0, 1, 1). Alpha scales red by 0.5 and keeps half
// the blue, giving 128 and 128. Premultiplied adds red unscaled and still halves the blue.
// Additive also ignores the source alpha for colour, so red and blue both reach 255. Multiply
// leaves no colour, as the two share no channel, and its alpha is 0.5 x 1.
INSTANTIATE_TEST_SUITE_P(
    Modes, BlendTest,
    ::testing::Values(BlendCase{"Opaque", BlendMode::Opaque, {255, 0, 0, 128}},
                      BlendCase{"Alpha", BlendMode::Alpha, {128, 0, 128, 255}},
                      BlendCase{"Premultiplied", BlendMode::Premultiplied, {255, 0, 128, 255}},
                      BlendCase{"Additive", BlendMode::Additive, {255, 0, 255, 255}},
                      BlendCase{"Multiply", BlendMode::Multiply, {0, 0, 0, 128}}),
    [](const auto& info) { return info.param.label; });

TEST_F(MaterialTest, AMaterialWithoutShaderDrawsNothingAndTheFrameGoesOn) {
    RenderTexture target(8, 8);
    Material broken(nullptr, "broken");
    auto red = Material::FromShader("Unlit/Color");
    red->SetColor(Color::red());
    auto quad = MakeQuad(1);
    RenderContext context;
    context.BeginView(ViewOver(target));
    context.DrawMesh(*quad, Matrix4x4::identity(), broken);
    // The second draw with the same material must add no second error, which is what
    // TakeFirstReport is for.
    context.DrawMesh(*quad, Matrix4x4::identity(), broken);
    context.DrawMesh(*quad, Matrix4x4::identity(), *red);

    // Skipped draws are not counted, so only the red quad is.
    EXPECT_EQ(context.drawCalls(), 1);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(log.Contains("material 'broken' has no shader"));
    EXPECT_EQ(target.ToTexture2D()->GetPixel32(4, 4), kRed);
}

// Geometry and Opaque are also a new material's initial values, so the sprite half is the one that
// proves the shader's state is copied.
TEST_F(MaterialTest, TakesQueueAndBlendFromItsShader) {
    auto sprite = Material::FromShader("Sprites/Default");
    EXPECT_EQ(sprite->renderQueue(), RenderQueue::Transparent);
    EXPECT_EQ(sprite->blendMode(), BlendMode::Alpha);
    auto opaque = Material::FromShader("Unlit/Color");
    EXPECT_EQ(opaque->renderQueue(), RenderQueue::Geometry);
    EXPECT_EQ(opaque->blendMode(), BlendMode::Opaque);
}

TEST(PropertySheetTest, ReadsMissingOrOtherTypesAsZero) {
    MaterialPropertyBlock block;
    block.SetFloat("_Scale", 0.5f);
    block.SetVector("_Center", {1, 2, 3, 4});
    block.SetFloatArray("_Radius", std::vector<float>{0.25f, 0.75f});

    EXPECT_EQ(block.GetFloat("_Scale"), 0.5f);
    // Floats and vectors convert to each other: a vector read as a float gives its x, and a float
    // read as a vector fills x and leaves the rest 0.
    EXPECT_EQ(block.GetFloat("_Center"), 1.0f);
    EXPECT_EQ(block.GetVector("_Scale"), (Engine::Vector4{0.5f, 0, 0, 0}));
    EXPECT_EQ(block.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(block.GetTexture("_Scale"), nullptr);
    EXPECT_EQ(block.GetFloatArray("_Radius"), (std::vector<float>{0.25f, 0.75f}));
    // A single float does not count as an array of one.
    EXPECT_TRUE(block.GetFloatArray("_Scale").empty());
}

}  // namespace
}  // namespace Gfx
