// ZtText drawn with the real GL backend: the host's font draws glyphs inside
// the text's rectangle and nothing outside it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gfx/device.h"
#include "platform/gfx/render_context.h"
#include "platform/gfx/render_texture.h"
#include "platform/gfx/scene/camera.h"
#include "platform/gfx/texture_2d.h"
#include "platform/gfx/view_params.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_test_support.h"

namespace Mirelo {
namespace {

// Draws the canvas into a small off-screen target and tells lit pixels from dark ones by position.
// One device serves the suite, and each test gets its own target.
class ZtTextRenderTest : public Testing::TextFixture {
  protected:
    static void SetUpTestSuite() {
        s_device = std::make_unique<Gfx::Device>(
            Gfx::DeviceOptions{.screenWidth = 128, .screenHeight = 64});
    }
    static void TearDownTestSuite() { s_device.reset(); }

    void SetUp() override {
        // Without the font no glyphs could be drawn, so the tests are skipped rather than failed.
        if (!Text::TestFonts::NotoSans()) GTEST_SKIP();
        UiKit::UiSystem::Current().SetScreenSize(128, 64);
        target = std::make_shared<Gfx::RenderTexture>(128, 64);
        canvas->gameObject().GetComponent<UiKit::Canvas>()->SetTargetTexture(target);
    }

    // Clears the target to black through a short-lived context, then updates and renders the
    // canvases into it. It does not advance a frame, so a text that has not started stays empty.
    std::shared_ptr<Gfx::Texture2D> Draw() {
        {
            Gfx::RenderContext context;
            Gfx::ViewParams view = Gfx::Ortho::MakeView({0, 0, -10}, 1, 128, 64);
            view.target = target.get();
            view.backgroundColor = Engine::Color::black();
            context.BeginView(view);
        }
        UiKit::UiSystem::Current().UpdateCanvases();
        UiKit::UiSystem::Current().Render();
        return target->ToTexture2D();
    }

    // Lit pixels inside and outside x0..x1, y0..y1.
    static std::pair<int, int> Lit(const Gfx::Texture2D& pixels, int x0, int y0, int x1, int y1) {
        int inside = 0, outside = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) {
                const Gfx::Color32 c = pixels.GetPixel32(x, y);
                // The black background sums to 0. A grey of 31 per channel sums to 93 and is
                // passed over, while 32 gives 96 and counts, so the faintest glyph edges are
                // ignored.
                if (c.r + c.g + c.b < 96) continue;
                (x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside)++;
            }
        return {inside, outside};
    }

    static inline std::unique_ptr<Gfx::Device> s_device;
    std::shared_ptr<Gfx::RenderTexture> target;
};

// Draws before and after the first frame, so the lit pixels of the second picture can come only
// from the text that Start fetched.
TEST_F(ZtTextRenderTest, TheHostsTextDrawsGlyphsInsideItsRectangle) {
    texts["title"] = "Hello";
    // 96 x 40 at the centre: pixels 16..112 by 12..52.
    ZtText& text = MakeText("title", {96, 40});
    text.textComponent()->SetFontSize(28);
    text.SetColor(Engine::Color::white());
    text.textComponent()->SetAlignment(UiKit::TextAlignment::MiddleCenter);

    auto blank = Draw();
    // The rectangle is the whole target here, so the inside count covers all pixels.
    EXPECT_EQ(Lit(*blank, 0, 0, 128, 64).first, 0) << "nothing before the text arrives";

    Frame();
    // These are assertions because the pixel counts below mean nothing without the text and its
    // font.
    ASSERT_EQ(text.text(), "Hello");
    ASSERT_TRUE(text.textComponent()->font()) << "the host's font";
    auto drawn = Draw();
    const auto [inside, outside] = Lit(*drawn, 16, 12, 112, 52);
    EXPECT_GT(inside, 150) << "glyph pixels";
    // Half the rectangle is 1920 pixels; solid boxes in place of letters would tend to exceed it.
    EXPECT_LT(inside, 96 * 40 / 2) << "glyphs, not a filled box";
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace Mirelo
