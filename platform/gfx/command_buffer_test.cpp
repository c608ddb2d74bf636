/*
 * Checks what CommandBuffer records and what comes of it, by reading pixels back from render
 * textures. A test builds a buffer of target, clear and draw commands, has a RenderContext execute
 * it inside an open view, then compares pixels with values worked out by hand. Recording draws
 * nothing, so some tests change the arguments or clear the buffer between recording and execution.
 * Tests that also draw in the view, or go through CommandBufferAttachments, open their own context
 * instead of using the fixture's Run().
 */
#include "platform/gfx/command_buffer.h"

#include <gtest/gtest.h>

#include "platform/gfx/gfx_test_support.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_context.h"

namespace Gfx {
namespace {

using Engine::Color;
using Engine::Matrix4x4;
using Engine::Vector3;
using Testing::MakeQuad;
using Testing::ViewOver;

// kClear is both what a clear to Color::clear() leaves and what a new, undrawn RenderTexture is
// expected to read.
constexpr Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};

Matrix4x4 At(float x, float y) {
    return Matrix4x4::TRS({x, y, 0}, {}, Vector3::one());
}

// A view of the screen that leaves it as it is; command buffers bring their own targets.
ViewParams ScreenView() {
    ViewParams view;
    view.clearFlags = ClearFlags::Nothing;
    return view;
}

class CommandBufferTest : public Testing::GfxTest {
  protected:
    // The context is gone when this returns, so callers read their targets after the view has
    // ended.
    void Run(const CommandBuffer& buffer) {
        RenderContext context;
        context.BeginView(ScreenView());
        context.Execute(buffer);
    }
};

// The field texture spans -1..1 in both axes: 64 pixels, 32 per unit. Each
// droplet quad has half-size 0.25 (8 pixels), its circle scaled by _Radius.
TEST_F(CommandBufferTest, InstancedSoftCirclesAddIntoAnR8Field) {
    auto field = std::make_shared<RenderTexture>(64, 64, TextureFormat::R8, false, "field");
    auto droplet = MakeQuad(0.25f);
    auto material = Material::FromShader("Metaball/SoftCircle");
    // Field units of a pixel's centre, so samples fall on known distances.
    auto px = [](int p) { return (float(p) + 0.5f) / 32.0f - 1.0f; };
    // px(16) is -0.484375 and px(48) is 0.515625. The third and fourth matrices are equal, which
    // stacks two circles; the fifth stands alone at pixel (48, 16), so drawing it would show.
    std::vector<Matrix4x4> matrices = {At(px(16), px(16)), At(px(48), px(48)), At(px(16), px(48)),
                                       At(px(16), px(48)), At(px(48), px(16))};
    MaterialPropertyBlock block;
    // Matched to the matrices by index: 0.5 belongs to the circle at (48, 48).
    block.SetFloatArray("_Radius", std::vector<float>{1.0f, 0.5f, 1.0f, 1.0f, 1.0f});

    CommandBuffer buffer("Meta ball list renderer");
    buffer.SetRenderTarget(field);
    buffer.ClearRenderTarget(false, true, Color::clear());
    // Four of the five: the last matrix is left out.
    buffer.DrawMeshInstanced(droplet, 0, material, 0, matrices, 4, &block);
    Run(buffer);

    auto pixels = field->ToTexture2D();
    auto at = [&](int x, int y) { return int(pixels->GetPixel32(x, y).r); };
    // Centres are full. Five pixels out (d = 0.625 of the half-size) a full
    // circle keeps (1 - 0.390625)^2 = 0.371 and a half-size one nothing.
    EXPECT_EQ(at(16, 16), 255);
    EXPECT_EQ(at(48, 48), 255);
    // 0.371 * 255 is about 95; the tolerance takes up rounding in the shader and in the 8-bit
    // store.
    EXPECT_NEAR(at(21, 16), 95, 3);
    // Against a radius of 0.5 the same distance is 0.625 / 0.5 = 1.25, past the rim.
    EXPECT_EQ(at(53, 48), 0);
    // Two circles on one spot add up.
    EXPECT_NEAR(at(21, 48), 189, 4);
    // Outside every circle, and where the uncounted instance would be.
    EXPECT_EQ(at(32, 32), 0);
    EXPECT_EQ(at(48, 16), 0);
}

// Execute() must put back the target that BeginView() set, whatever the buffer switched to. The
// quad drawn afterwards shows it in pixels: had `other` stayed current, it would turn red and the
// view's texture would not.
TEST_F(CommandBufferTest, TheViewsTargetIsCurrentAgainAfterTheBuffer) {
    RenderTexture viewTarget(8, 8);
    auto other = std::make_shared<RenderTexture>(8, 8);
    auto red = Material::FromShader("Unlit/Color");
    red->SetColor(Color::red());
    auto quad = MakeQuad(1);

    CommandBuffer buffer;
    buffer.SetRenderTarget(other);
    buffer.ClearRenderTarget(false, true, Color::blue());
    {
        RenderContext context;
        context.BeginView(ViewOver(viewTarget));
        context.Execute(buffer);
        EXPECT_EQ(context.currentTarget(), &viewTarget);
        context.DrawMesh(*quad, Matrix4x4::identity(), *red);
    }
    EXPECT_EQ(viewTarget.ToTexture2D()->GetPixel32(4, 4), kRed);
    EXPECT_EQ(other->ToTexture2D()->GetPixel32(4, 4), kBlue);
}

TEST_F(CommandBufferTest, RecordingCopiesBlocksAndMatrices) {
    auto target = std::make_shared<RenderTexture>(16, 8);
    auto material = Material::FromShader("Unlit/Color");
    auto quad = MakeQuad(0.5f);
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::red());
    std::vector<Matrix4x4> matrices = {At(-1, 0)};

    CommandBuffer buffer;
    buffer.SetRenderTarget(target);
    buffer.ClearRenderTarget(false, true, Color::clear());
    // With -1 as the count, the one matrix in the list is still drawn.
    buffer.DrawMeshInstanced(quad, 0, material, 0, matrices, -1, &block);
    // Both arguments change after recording and before Run(). A buffer that kept references to
    // them would draw a blue quad at x = 1 instead of a red one at x = -1.
    block.SetColor("_Color", Color::blue());
    matrices[0] = At(1, 0);
    Run(buffer);

    auto pixels = target->ToTexture2D();
    // The target is twice as wide as high and spans -2..2 in x, 4 pixels per unit. Pixel 4 has its
    // centre at 4.5 / 4 - 2 = -0.875, inside the quad at -1; pixel 12, at 1.125, would lie inside
    // one at 1.
    EXPECT_EQ(pixels->GetPixel32(4, 4), kRed);
    EXPECT_EQ(pixels->GetPixel32(12, 4), kClear);
}

TEST_F(CommandBufferTest, AClearedBufferDrawsNothing) {
    auto target = std::make_shared<RenderTexture>(4, 4);
    CommandBuffer buffer;
    buffer.SetRenderTarget(target);
    buffer.ClearRenderTarget(false, true, Color::red());
    buffer.Clear();
    EXPECT_EQ(buffer.commandCount(), 0u);
    Run(buffer);
    EXPECT_EQ(target->ToTexture2D()->GetPixel32(2, 2), kClear);
}

// Each buffer clears the whole target, so the colour left tells which one ran last. For
// BeforeTransparent, `second` is added ahead of `first`, so red must win.
TEST_F(CommandBufferTest, AttachedBuffersRunAtTheirEventInTheOrderAdded) {
    auto target = std::make_shared<RenderTexture>(4, 4);
    auto first = std::make_shared<CommandBuffer>("first");
    first->SetRenderTarget(target);
    first->ClearRenderTarget(false, true, Color::red());
    auto second = std::make_shared<CommandBuffer>("second");
    second->SetRenderTarget(target);
    second->ClearRenderTarget(false, true, Color::blue());

    CommandBufferAttachments attachments;
    attachments.Add(CameraEvent::BeforeTransparent, second);
    attachments.Add(CameraEvent::AfterEverything, first);
    attachments.Add(CameraEvent::BeforeTransparent, first);
    RenderContext context;
    context.BeginView(ScreenView());

    attachments.Run(CameraEvent::BeforeTransparent, context);
    EXPECT_EQ(target->ToTexture2D()->GetPixel32(2, 2), kRed);
    // Removal applies to one event only: `first` stays attached to AfterEverything, as the last
    // check confirms.
    attachments.Remove(CameraEvent::BeforeTransparent, first.get());
    attachments.Run(CameraEvent::BeforeTransparent, context);
    EXPECT_EQ(target->ToTexture2D()->GetPixel32(2, 2), kBlue);
    EXPECT_EQ(attachments.At(CameraEvent::AfterEverything).size(), 1u);
}

// The whole water-ball path: the ball's blob and a droplet into its field,
// then the field cut and coloured on the ball's quad, whose texture
// coordinates run v = 1 at the bottom edge.
TEST_F(CommandBufferTest, AWaterBallShowsItsBodyAndADropletWhereTheyAre) {
    auto field = std::make_shared<RenderTexture>(64, 64, TextureFormat::R8, false, "field");
    auto blobMesh = MakeQuad(1);
    auto dropletMesh = MakeQuad(0.15f);
    auto blob = Material::FromShader("Metaball/Blob");
    auto droplets = Material::FromShader("Metaball/SoftCircle");
    MaterialPropertyBlock blobProperties;
    blobProperties.SetVector("_Center", {0, 0, 0, 0});
    blobProperties.SetFloat("_Seed", 4 * 17);
    MaterialPropertyBlock dropletProperties;
    dropletProperties.SetFloatArray("_Radius", std::vector<float>{1.0f});
    std::vector<Matrix4x4> dropletAt = {At(0.85f, 0.85f)};

    CommandBuffer buffer;
    buffer.SetRenderTarget(field);
    buffer.ClearRenderTarget(false, true, Color::clear());
    buffer.DrawMesh(blobMesh, Matrix4x4::identity(), blob, 0, 0, &blobProperties);
    buffer.DrawMeshInstanced(dropletMesh, 0, droplets, 0, dropletAt, 1, &dropletProperties);

    auto ballQuad = std::make_shared<Mesh>("ball");
    ballQuad->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}});
    // At y = 0.85 these coordinates give v = 0.075, while the droplet was drawn into the field at
    // a height of (0.85 + 1) / 2 = 0.925. The shader has to turn v over, or the droplet would
    // appear at y = -0.85.
    ballQuad->SetUVs({{0, 1}, {0, 0}, {1, 1}, {1, 0}});
    // The two triangles wind in opposite directions, so a draw that culled one side would lose
    // half the ball.
    ballQuad->SetTriangles({0, 1, 2, 2, 3, 1});
    auto view = Material::FromShader("Metaball/Threshold");
    MaterialPropertyBlock viewProperties;
    viewProperties.SetFloat("_Scale", 1);
    viewProperties.SetColor("_Color", Color::blue());
    // The same blue as _Color, so the colour checks do not depend on which of the two the shader
    // picks.
    viewProperties.SetColor("_ShadowColor", Color::blue());
    viewProperties.SetTexture("_WaterTex", field);

    RenderTexture screen(48, 48);
    {
        RenderContext context;
        context.BeginView(ViewOver(screen, 1, Color::clear()));
        // Must come before the draw below, which samples the field that this fills.
        context.Execute(buffer);
        context.DrawMesh(*ballQuad, Matrix4x4::identity(), *view, 0, 0, &viewProperties);
    }
    auto pixels = screen.ToTexture2D();
    auto at = [&](float x, float y) {
        // Maps -1..1 to 48 pixels, 24 per unit: 0.85 gives int(44.4) = 44 and -0.85 gives int(3.6)
        // = 3.
        return pixels->GetPixel32(int((x + 1) * 24), int((y + 1) * 24));
    };
    EXPECT_EQ(at(0, 0), kBlue);
    EXPECT_EQ(at(0.85f, 0.85f), kBlue) << "the droplet shows at its own place";
    EXPECT_EQ(at(0.85f, -0.85f).a, 0) << "and not mirrored";
    EXPECT_EQ(at(-0.95f, 0.95f).a, 0);
}

}  // namespace
}  // namespace Gfx
