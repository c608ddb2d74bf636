// Drawing canvases with the real GL backend, checked by pixels.
#include "platform/uikit/ui_renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/clock.h"
#include "platform/engine/runtime.h"
#include "platform/gfx/gfx_test_support.h"
#include "platform/gfx/render_context.h"
#include "platform/gfx/render_texture.h"
#include "platform/gfx/scene/camera.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"
#include "platform/text/test_fonts.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_mask_2d.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/rounded_corners.h"
#include "platform/uikit/text_component.h"
#include "platform/uikit/ui_system.h"

namespace UiKit {
namespace {

using Engine::Color;
using Engine::Vector2;
using Gfx::Color32;
using Gfx::Testing::NearColor;

constexpr Color32 kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};

// Gives each test a runtime with a hand-driven clock and one canvas that draws into a readable
// target. The runtime member is initialised before the constructor body runs, which the
// UiSystem::Current call there relies on.
class UiRendererTest : public Gfx::Testing::GfxTest {
  protected:
    // A 64 x 64 target, cleared to black, covered by an overlay canvas whose
    // centre is pixel (32, 32).
    UiRendererTest() {
        UiSystem::Current().SetScreenSize(64, 64);
        target = std::make_shared<Gfx::RenderTexture>(64, 64);
        auto& go = Engine::GameObject::Create<RectTransform>("Canvas");
        canvas = &go.AddComponent<Canvas>();
        canvas->SetTargetTexture(target);
        root = RectTransform::Of(go);
    }

    // Creates an image under the given parent. With the default anchors the position is measured
    // from the parent's centre, so on the root canvas (0, 0) lands on pixel (32, 32). Later images
    // under the same parent come later in drawing order.
    Image& MakeImage(const char* name, RectTransform& parent, Vector2 size, Vector2 position,
                     Color color = Color::red()) {
        auto& go = Engine::GameObject::Create<RectTransform>(name, &parent);
        RectTransform::Of(go)->SetSizeDelta(size);
        RectTransform::Of(go)->SetAnchoredPosition(position);
        Image& image = go.AddComponent<Image>();
        image.SetColor(color);
        return image;
    }

    // Clears the target, draws the canvas and reads the pixels back.
    std::shared_ptr<Gfx::Texture2D> Draw() {
        {
            // The clear uses a context of its own, in a scope that closes before UiSystem opens
            // another one.
            Gfx::RenderContext context;
            context.BeginView(Gfx::Testing::ViewOver(*target, 1, Color::black()));
        }
        // Layout and text updates must come first, because Render does not run the queues.
        UiSystem::Current().UpdateCanvases();
        UiSystem::Current().Render();
        return target->ToTexture2D();
    }

    static std::shared_ptr<Gfx::Sprite> SolidSprite(Color32 color) {
        auto texture = Gfx::Testing::SolidTexture(4, 4, color);
        return Gfx::Sprite::FromTexture(texture);
    }

    // Declared before the runtime, which holds its address, and so destroyed after it.
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    std::shared_ptr<Gfx::RenderTexture> target;
    Canvas* canvas;
    RectTransform* root;
};

TEST_F(UiRendererTest, AnImageShowsItsColourWhereItsRectIs) {
    // 20 x 10 at (10, 5) from the centre: pixels x 32..52, y 32..42.
    MakeImage("Red", *root, {20, 10}, {10, 5});
    auto pixels = Draw();
    // The first two samples lie one pixel inside opposite corners; the other four lie just past
    // the left, right, top and bottom edges.
    EXPECT_TRUE(NearColor(pixels->GetPixel32(33, 33), kRed));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(51, 41), kRed));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(31, 37), kBlack));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(53, 37), kBlack));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(40, 43), kBlack));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(40, 31), kBlack));
}

TEST_F(UiRendererTest, CanvasGroupAlphaMultipliesDown) {
    auto& group = root->gameObject().AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    MakeImage("Half", *root, {64, 64}, {0, 0});
    auto pixels = Draw();
    // Red at alpha 0.5 over black is 255 * 0.5 = 127.5, hence the tolerance of 3 for rounding and
    // blending.
    EXPECT_TRUE(NearColor(pixels->GetPixel32(10, 10), {128, 0, 0, 255}, 3));
    group.SetAlpha(0);
    pixels = Draw();
    EXPECT_TRUE(NearColor(pixels->GetPixel32(10, 10), kBlack));
    // A group at alpha 0 drops the image before any geometry is appended, so no draw is made at
    // all rather than an invisible one.
    EXPECT_EQ(canvas->lastDrawCalls(), 0);
}

TEST_F(UiRendererTest, ImagesSharingATextureAndMaterialAreOneDrawCall) {
    auto sheet = SolidSprite(kGreen);
    // The centres are at x = -20, 0 and 20, which are pixels 12, 32 and 52. The images do not
    // touch, so sharing a draw call depends on their state and not on their position.
    for (int i = 0; i < 3; ++i)
        MakeImage("Same", *root, {8, 8}, {-20.0f + 20 * i, 0}, Color::white()).SetSprite(sheet);
    auto pixels = Draw();
    EXPECT_EQ(canvas->lastDrawCalls(), 1);
    EXPECT_TRUE(NearColor(pixels->GetPixel32(12, 32), kGreen));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(52, 32), kGreen));

    // A different texture in between splits the run.
    MakeImage("Other", *root, {8, 8}, {0, 20}, Color::white()).SetSprite(SolidSprite(kRed));
    // The order is now three from the sheet, one red and one from the sheet again. The last image
    // cannot join the first run, as batches merge with their direct predecessor only.
    MakeImage("Same again", *root, {8, 8}, {0, -20}, Color::white()).SetSprite(sheet);
    Draw();
    EXPECT_EQ(canvas->lastDrawCalls(), 3);
}

TEST_F(UiRendererTest, RectMasksClipWhatIsBelowThem) {
    auto& mask = Engine::GameObject::Create<RectTransform>("Mask", root);
    // The mask covers pixels 22..42 on both axes, while the image below it would cover 2..62
    // unclipped.
    RectTransform::Of(mask)->SetSizeDelta({20, 20});
    mask.AddComponent<RectMask2D>();
    MakeImage("Big", *RectTransform::Of(mask), {60, 60}, {0, 0});
    auto pixels = Draw();
    EXPECT_TRUE(NearColor(pixels->GetPixel32(32, 32), kRed));
    // Pixel 23 is just inside the mask's left edge; 20 and 44 are outside the mask but well inside
    // the image.
    EXPECT_TRUE(NearColor(pixels->GetPixel32(23, 32), kRed));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(20, 32), kBlack));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(32, 44), kBlack));
    // The triangles left after clipping still share texture, material and properties, so they stay
    // in one batch.
    EXPECT_EQ(canvas->lastDrawCalls(), 1);
}

TEST_F(UiRendererTest, SlicedImagesKeepTheirBorders) {
    // An 8 x 8 sprite with a 2-pixel red border around a green centre.
    auto texture = std::make_shared<Gfx::Texture2D>(8, 8);
    // Point filtering keeps red and green texels from blending where the border meets the
    // stretched centre.
    texture->SetFilterMode(Gfx::FilterMode::Point);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            texture->SetPixel32(x, y, (x < 2 || y < 2 || x > 5 || y > 5) ? kRed : kGreen);
    auto sprite =
        std::make_shared<Gfx::Sprite>(texture, Engine::Rect{0, 0, 8, 8}, Vector2{0.5f, 0.5f}, 100,
                                      "frame", Engine::Vector4{2, 2, 2, 2});
    Image& image = MakeImage("Frame", *root, {40, 40}, {0, 0}, Color::white());
    image.SetSprite(sprite);
    image.SetType(Image::Type::Sliced);
    auto pixels = Draw();
    // The rect covers pixels 12..52; the border stays 2 pixels wide.
    EXPECT_TRUE(NearColor(pixels->GetPixel32(12, 32), kRed));
    // The left border fills pixels 12 and 13, so 14 is the first green one. On the right, 49 is
    // the last green pixel and the border fills 50 and 51. Stretching the whole sprite would have
    // made the border 2 * 40 / 8 = 10 pixels wide.
    EXPECT_TRUE(NearColor(pixels->GetPixel32(13, 32), kRed));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(14, 32), kGreen));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(49, 32), kGreen));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(51, 32), kRed));
    // Without its centre the image leaves the black background visible there, while the border is
    // still drawn.
    image.SetFillCenter(false);
    pixels = Draw();
    EXPECT_TRUE(NearColor(pixels->GetPixel32(32, 32), kBlack));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(12, 32), kRed));
}

TEST_F(UiRendererTest, FilledImagesShowTheirFillAmount) {
    Image& bar = MakeImage("Bar", *root, {40, 10}, {0, 0});
    bar.SetType(Image::Type::Filled);
    bar.SetFillMethod(Image::FillMethod::Horizontal);
    // The bar covers x 12..52, so a quarter is 10 pixels: 12..22 from the left. From the right
    // origin it is 42..52, which is why the later samples are 50 and 40.
    bar.SetFillAmount(0.25f);
    auto pixels = Draw();
    EXPECT_TRUE(NearColor(pixels->GetPixel32(13, 32), kRed));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(23, 32), kBlack));
    bar.SetFillOrigin(int(Image::OriginHorizontal::Right));
    pixels = Draw();
    EXPECT_TRUE(NearColor(pixels->GetPixel32(50, 32), kRed));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(40, 32), kBlack));
    // An amount above the range is held at 1.
    bar.SetFillAmount(2);
    EXPECT_EQ(bar.fillAmount(), 1);

    // A radial quarter from the top, clockwise: the upper right quarter.
    Image& dial = MakeImage("Dial", *root, {40, 40}, {0, 0}, Color::green());
    // Leaves the dial as the one graphic being drawn.
    bar.SetEnabled(false);
    dial.SetType(Image::Type::Filled);
    dial.SetFillMethod(Image::FillMethod::Radial360);
    dial.SetFillOrigin(int(Image::Origin360::Top));
    dial.SetFillAmount(0.25f);
    pixels = Draw();
    // The samples are 10 pixels from the centre (32, 32) on both axes: upper right is filled,
    // upper left and lower right are not.
    EXPECT_TRUE(NearColor(pixels->GetPixel32(42, 42), kGreen));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(22, 42), kBlack));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(42, 22), kBlack));
}

TEST_F(UiRendererTest, RoundedCornersCutTheCornersAndDrawAlone) {
    Image& card = MakeImage("Card", *root, {40, 40}, {0, 0});
    // The card covers 12..52, so the lower left corner's arc is centred at (22, 22). The middle of
    // pixel (13, 13) is 8.5 away on both axes, about 12.0 in all, which is beyond the radius of
    // 10.
    card.gameObject().AddComponent<RoundedCorners>().SetRadius(10);
    MakeImage("Plain", *root, {4, 4}, {25, 25});
    auto pixels = Draw();
    EXPECT_TRUE(NearColor(pixels->GetPixel32(32, 32), kRed));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(12, 32), kRed)) << "edges stay";
    EXPECT_TRUE(NearColor(pixels->GetPixel32(13, 13), kBlack)) << "corners go";
    EXPECT_TRUE(NearColor(pixels->GetPixel32(50, 50), kBlack));
    // The plain image uses another built-in material and has no property block, so it cannot join
    // the card's batch.
    EXPECT_EQ(canvas->lastDrawCalls(), 2);
}

TEST_F(UiRendererTest, CanvasesSeenThroughACameraDrawIntoItsTarget) {
    // A camera 10 world units high over the 64 x 64 target.
    auto& cameraObject = Engine::GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Gfx::Camera>();
    // The orthographic size is half the height, so 10 units span 64 pixels, 6.4 pixels per unit.
    camera.SetOrthographicSize(5);
    camera.SetTargetTexture(target);
    // The canvas gives up its own target so that its picture reaches the texture through the
    // camera.
    canvas->SetTargetTexture(nullptr);
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(&camera);
    // Centred 16 to the right and 32 wide, the image covers x 32..64.
    MakeImage("Right half", *root, {32, 64}, {16, 0});
    auto pixels = Draw();
    EXPECT_TRUE(NearColor(pixels->GetPixel32(40, 10), kRed));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(24, 10), kBlack));

    // A world-space sign 5 units wide in the middle of the view: 32 pixels.
    canvas->SetRenderMode(RenderMode::WorldSpace);
    // In world space the canvas is placed by its transform, so its whole pose and size are set
    // here. A width of 100 at scale 0.05 is 5 units, or 32 pixels: 16..48 around the centre.
    root->SetLocalPosition({0, 0, 0});
    root->SetLocalRotation(Engine::Quaternion::identity());
    root->SetLocalScale({0.05f, 0.05f, 1});
    root->SetSizeDelta({100, 100});
    // Removes the image of the first half at once, so the next draw no longer contains it.
    Engine::Object::DestroyImmediate(&root->GetChild(0).gameObject());
    MakeImage("Sign", *root, {100, 100}, {0, 0}, Color::green());
    pixels = Draw();
    EXPECT_TRUE(NearColor(pixels->GetPixel32(17, 32), kGreen));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(46, 46), kGreen));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(14, 32), kBlack));
    EXPECT_TRUE(NearColor(pixels->GetPixel32(32, 50), kBlack));
}

TEST_F(UiRendererTest, BadInputDrawsWhatItCanAndSaysSoOnce) {
    Image& sliced = MakeImage("Sliced", *root, {20, 20}, {-20, 0});
    sliced.SetType(Image::Type::Sliced);
    Image& inverted = MakeImage("Inverted", *root, {20, 20}, {20, 0});
    // Anchors from 0 to 1 stretch the height over the parent's 64, and the size delta then gives
    // 64 - 100 = -36. The width has both anchors at 0.5 and stays 20.
    inverted.rectTransform()->SetAnchors({0.5f, 0}, {0.5f, 1});
    inverted.rectTransform()->SetSizeDelta({20, -100});
    auto pixels = Draw();
    // The second draw is there for the count below: two problems over two frames must still give
    // two warnings.
    Draw();
    EXPECT_TRUE(NearColor(pixels->GetPixel32(12, 32), kRed)) << "sliced without a sprite: simple";
    EXPECT_TRUE(NearColor(pixels->GetPixel32(52, 32), kBlack)) << "a negative rect: nothing";
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "is sliced but has no sprite"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "a negative size"));
}

TEST_F(UiRendererTest, TextDrawsGlyphsFromItsFontsAtlas) {
    auto font = Text::TestFonts::NotoSans();
    // The test needs a real font and is skipped where none is available.
    if (!font) GTEST_SKIP();
    auto& go = Engine::GameObject::Create<RectTransform>("Label", root);
    RectTransform::Of(go)->SetSizeDelta({64, 64});
    auto& text = go.AddComponent<TextComponent>();
    text.SetFont(font);
    text.SetFontSize(40);
    text.SetColor(Color::white());
    text.SetAlignment(TextAlignment::MiddleCenter);
    text.SetText(u"H");
    auto pixels = Draw();
    int lit = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (pixels->GetPixel32(x, y).r > 200) ++lit;
    // The bounds do not depend on exact glyph shapes: more than 40 bright pixels shows that
    // something was drawn, and less than half of the 4096 shows that it is not a solid block.
    EXPECT_GT(lit, 40);
    EXPECT_LT(lit, 64 * 64 / 2);
    // Drawing the label must have created a texture for at least one glyph page.
    EXPECT_GE(UiSystem::Current().glyphTextureCount(), 1u);
    EXPECT_EQ(canvas->lastDrawCalls(), 1);
}

TEST_F(UiRendererTest, TheFrameDrawsOverlayCanvasesOntoTheScreen) {
    UiSystem::Current().ClearScreenSizeOverride();  // the Device's 64 x 128 screen
    canvas->SetTargetTexture(nullptr);
    // The screen's centre is (32, 64), so the image is centred at (5, 5) and covers 0..10 on both
    // axes.
    MakeImage("Corner", *root, {10, 10}, {-27, -59});
    // Runs a whole frame, so the drawing comes from the render hook and not from the fixture's
    // Draw.
    runtime.loop().Frame(0.016);
    auto pixels = device().CaptureScreen();
    EXPECT_TRUE(NearColor(pixels->GetPixel32(1, 1), kRed));
    // Checks for not red instead of black, as this test does not clear the screen itself.
    EXPECT_FALSE(NearColor(pixels->GetPixel32(20, 20), kRed));
}

}  // namespace
}  // namespace UiKit
