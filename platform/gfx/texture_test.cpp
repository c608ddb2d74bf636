/*
 * Renders small scenes, reads the pixels back and compares them with colours worked out by hand,
 * and also checks how a released target is refused. A rendering test begins a view on a
 * RenderContext, may draw a quad with a material, and gets the result back as a Texture2D. The
 * render textures are at most 16 pixels wide, so an expected colour can be traced to one texel,
 * quad or clear. The GfxTest fixture supplies the device and the log, while the last test does
 * without the fixture and works on pixel memory alone.
 */
#include "platform/gfx/texture_2d.h"

#include <gtest/gtest.h>

#include "platform/gfx/gfx_error.h"
#include "platform/gfx/gfx_test_support.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_context.h"
#include "platform/gfx/render_texture.h"

namespace Gfx {
namespace {

using Engine::Color;
using Engine::Matrix4x4;
using Engine::Quaternion;
using Engine::Vector3;
using Testing::MakeQuad;
using Testing::NearColor;
using Testing::SolidTexture;
using Testing::ViewOver;

constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

class TextureTest : public Testing::GfxTest {};

struct QuadCase {
    std::string label;
    Vector3 offset;
    int left, bottom;  // pixel of the quad's bottom-left corner
};

class TexturedQuadTest : public Testing::GfxTest, public ::testing::WithParamInterface<QuadCase> {};

TEST_P(TexturedQuadTest, ShowsEachTexelInItsCornerAndNothingOutside) {
    const QuadCase& c = GetParam();
    // 16 x 16 pixels over -1..1: 8 pixels per unit; the quad is 8 pixels wide.
    RenderTexture target(16, 16);
    auto texture = std::make_shared<Texture2D>(2, 2);
    // Point filtering keeps the four texels unblended, so exact colours can be compared. With
    // blending, the samples near the middle of the quad would be mixtures.
    texture->SetFilterMode(FilterMode::Point);
    texture->SetPixel32(0, 0, kRed);
    texture->SetPixel32(1, 0, kGreen);
    texture->SetPixel32(0, 1, kBlue);
    texture->SetPixel32(1, 1, kWhite);
    auto material = Material::FromShader("Unlit/Texture");
    material->SetMainTexture(texture);
    auto quad = MakeQuad(0.5f);
    {
        RenderContext context;
        context.BeginView(ViewOver(target));
        context.DrawMesh(*quad, Matrix4x4::TRS(c.offset, Quaternion::identity(), Vector3::one()),
                         *material);
    }
    auto pixels = target.ToTexture2D();
    const int x = c.left, y = c.bottom;
    // Each texel covers 4 x 4 pixels, so offsets 1 and 6 fall in opposite halves of the 8-pixel
    // quad.
    EXPECT_EQ(pixels->GetPixel32(x + 1, y + 1), kRed);
    EXPECT_EQ(pixels->GetPixel32(x + 6, y + 1), kGreen);
    EXPECT_EQ(pixels->GetPixel32(x + 1, y + 6), kBlue);
    EXPECT_EQ(pixels->GetPixel32(x + 6, y + 6), kWhite);
    // Offsets -1 and 8 are the first pixels beyond each edge, so a quad that is one pixel too
    // large or shifted fails here. Both placements keep these reads inside the target, which
    // matters because GetPixel32 clamps coordinates.
    EXPECT_EQ(pixels->GetPixel32(x - 1, y + 3), kClear);
    EXPECT_EQ(pixels->GetPixel32(x + 8, y + 3), kClear);
    EXPECT_EQ(pixels->GetPixel32(x + 3, y - 1), kClear);
    EXPECT_EQ(pixels->GetPixel32(x + 3, y + 8), kClear);
}

// The corner is 8 + (offset - 0.5) * 8 on each axis. An offset of 0 gives 4; 0.25 moves the quad 2
// pixels right to 6, and -0.375 moves it 3 pixels down to 1.
INSTANTIATE_TEST_SUITE_P(Placements, TexturedQuadTest,
                         ::testing::Values(QuadCase{"Centred", {0, 0, 0}, 4, 4},
                                           QuadCase{
                                               "MovedRightAndDown", {0.25f, -0.375f, 0}, 6, 1}),
                         [](const auto& info) { return info.param.label; });

TEST_F(TextureTest, ReadPixelsClipsToBothTexturesAndKeepsRedForR8) {
    RenderTexture source(8, 8);
    {
        RenderContext context;
        context.BeginView(ViewOver(source, 1, Color(0.2f, 0.4f, 0.6f, 1)));
    }
    Texture2D destination(4, 4, TextureFormat::R8);
    // The fill value 7 differs from the copied red, 0.2 * 255 = 51, so an untouched pixel can be
    // told from an overwritten one.
    destination.Fill({7, 0, 0, 0});

    // Only the source's 2 x 2 top-right corner exists; it lands at (1, 1).
    destination.ReadPixels(source, {6, 6, 4, 4}, 1, 1);

    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Source columns and rows 6 and 7 land on 1 and 2. Unclipped, the 4-pixel rectangle
            // would run to 4, past the destination's last index of 3.
            const bool copied = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            EXPECT_EQ(destination.GetPixel32(x, y).r, copied ? 51 : 7) << x << ", " << y;
        }
    }
}

TEST_F(TextureTest, R8RenderTextureReadsBackItsSingleChannel) {
    RenderTexture field(4, 4, TextureFormat::R8);
    {
        RenderContext context;
        context.BeginView(ViewOver(field, 1, Color(0.5f, 0.9f, 0.9f, 0.9f)));
    }
    auto pixels = field.ToTexture2D();
    EXPECT_EQ(pixels->format(), TextureFormat::R8);
    // Red is 0.5 * 255 = 127.5, so the tolerance of 1 admits either rounding. Green and blue were
    // cleared to 0.9 but are not stored, so they read as 0, and alpha reads as 255.
    EXPECT_TRUE(NearColor(pixels->GetPixel32(2, 2), {128, 0, 0, 255}, 1));
}

struct DepthCase {
    bool targetHasDepth;
    Color32 expected;
};

class DepthTest : public Testing::GfxTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DepthTest, ANearerQuadHidesALaterFartherOneOnlyWithADepthBuffer) {
    RenderTexture target(8, 8, TextureFormat::RGBA8, GetParam().targetHasDepth);
    auto red = Material::FromShader("Unlit/Color");
    red->SetColor(Color::red());
    red->SetDepthTest(true);
    red->SetDepthWrite(true);
    // Copied after the depth settings are made, so blue tests and writes depth just as red does
    // and differs only in colour.
    auto blue = std::make_shared<Material>(*red);
    blue->SetColor(Color::blue());
    auto quad = MakeQuad(1);
    {
        RenderContext context;
        context.BeginView(ViewOver(target));
        // The camera sits at z = -10 looking along +z: z = -1 is nearer.
        context.DrawMesh(*quad, Matrix4x4::TRS({0, 0, -1}, {}, Vector3::one()), *red);
        // Blue is 11 units from the camera and red is 9. With depth, blue fails the test against
        // red's stored depth; without it, the later draw covers the earlier one.
        context.DrawMesh(*quad, Matrix4x4::TRS({0, 0, 1}, {}, Vector3::one()), *blue);
    }
    EXPECT_EQ(target.ToTexture2D()->GetPixel32(4, 4), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Targets, DepthTest,
                         ::testing::Values(DepthCase{true, kRed}, DepthCase{false, kBlue}));

TEST_F(TextureTest, AReleasedRenderTextureIsSkippedWithOneLoggedError) {
    RenderTexture target(8, 8);
    target.Release();
    Texture2D copy(8, 8);
    EXPECT_THROW(copy.ReadPixels(target, {0, 0, 8, 8}), GfxError);

    auto material = Material::FromShader("Unlit/Color");
    auto quad = MakeQuad(1);
    RenderContext context;
    context.BeginView(ViewOver(target));
    context.DrawMesh(*quad, Matrix4x4::identity(), *material);
    // The second draw shows that the error is not repeated for each draw: the log must still hold
    // one.
    context.DrawMesh(*quad, Matrix4x4::identity(), *material);
    EXPECT_EQ(context.drawCalls(), 0);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(log.Contains("has been released"));
}

TEST_F(TextureTest, PixelChangesAfterUploadReachTheNextDraw) {
    RenderTexture target(4, 4);
    auto texture = SolidTexture(1, 1, kRed);
    auto material = Material::FromShader("Unlit/Texture");
    material->SetMainTexture(texture);
    auto quad = MakeQuad(1);
    // Every call makes a new context but shares the texture, material and quad, so a changed
    // colour can only come from the texture's own pixels.
    auto draw = [&] {
        RenderContext context;
        context.BeginView(ViewOver(target));
        context.DrawMesh(*quad, Matrix4x4::identity(), *material);
        return target.ToTexture2D()->GetPixel32(2, 2);
    };
    EXPECT_EQ(draw(), kRed);
    texture->SetPixel32(0, 0, kGreen);
    EXPECT_EQ(draw(), kGreen);
    texture->Release();
    EXPECT_EQ(draw(), kGreen) << "a released Texture2D uploads its pixels again";
}

TEST_F(TextureTest, CapturedScreenEncodesAsAJpegOfTheScreenSize) {
    {
        RenderContext context;
        // The view's target stays null, which selects the device's screen. Nothing is drawn, so
        // the captured colour comes from the clear alone.
        ViewParams view =
            Ortho::MakeView({0, 0, -10}, 1, device().screenWidth(), device().screenHeight());
        view.backgroundColor = Color(0, 0.5f, 1, 1);
        context.BeginView(view);
    }
    auto capture = device().CaptureScreen();
    auto decoded = Texture2D::FromImage(capture->EncodeToJPG(75), "screen.jpg");
    EXPECT_EQ(decoded->width(), device().screenWidth());
    EXPECT_EQ(decoded->height(), device().screenHeight());
    // JPEG is lossy, so each channel may be off by 4 from the cleared 0, 128, 255.
    EXPECT_TRUE(NearColor(decoded->GetPixel32(10, 10), {0, 128, 255, 255}, 4));
}

TEST(Texture2DPixelsTest, FloatColoursRoundToBytesAndR8KeepsRed) {
    Texture2D rgba(2, 1);
    rgba.SetPixel(0, 0, Color(1, 0.5f, 0.2f, 0));
    // 0.5 * 255 = 127.5 rounds up to 128, and 0.2 * 255 gives 51. The colour is kept unchanged
    // even though alpha is 0.
    EXPECT_EQ(rgba.GetPixel32(0, 0), (Color32{255, 128, 51, 0}));

    Texture2D r8(2, 1, TextureFormat::R8);
    r8.SetPixel(1, 0, Color(0.5f, 1, 1, 1));
    EXPECT_EQ(r8.GetPixel32(1, 0), (Color32{128, 0, 0, 255}));
    // One byte per pixel: x = 1 wrote the second byte and left the first at 0.
    EXPECT_EQ(r8.pixelData(), (std::vector<uint8_t>{0, 128}));
    EXPECT_EQ(r8.GetPixel32(5, -3), r8.GetPixel32(1, 0)) << "coordinates are clamped";
}

}  // namespace
}  // namespace Gfx
