// A ZtTextButton drawn with the real GL backend: its background fills its
// rectangle, its label's glyphs lie on it, and a press shows the pressed
// look (the setting's scale) until the release, which clicks.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gfx/device.h"
#include "platform/gfx/render_context.h"
#include "platform/gfx/render_texture.h"
#include "platform/gfx/texture_2d.h"
#include "platform/gfx/view_params.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/image.h"
#include "ui/buttons/zt_button_animator.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"
#include "ui/text/zt_text_test_support.h"

namespace Mirelo {
namespace {

// The device, screen, canvas, target and view share this size, which lets the tests work out pixel
// positions from canvas units.
constexpr int kWidth = 160, kHeight = 80;

// Renders the fixture's canvas into an off-screen target and counts pixels by colour. The device
// lives for the whole suite, while the target is new for each test and is handed to the canvas in
// SetUp.
class ZtTextButtonRenderTest : public Testing::TextFixture {
  protected:
    static void SetUpTestSuite() {
        s_device = std::make_unique<Gfx::Device>(
            Gfx::DeviceOptions{.screenWidth = kWidth, .screenHeight = kHeight});
    }
    static void TearDownTestSuite() { s_device.reset(); }

    void SetUp() override {
        // Skipping here leaves target null, which is fine because the test body does not run
        // either.
        if (!Text::TestFonts::NotoSans()) GTEST_SKIP();
        UiKit::UiSystem::Current().SetScreenSize(kWidth, kHeight);
        canvas->SetSizeDelta({kWidth, kHeight});
        // Runs after the size change so that the root rectangle takes up the new size before
        // anything is placed on it.
        canvas->gameObject().GetComponent<UiKit::Canvas>()->UpdateRootRect();
        target = std::make_shared<Gfx::RenderTexture>(kWidth, kHeight);
        canvas->gameObject().GetComponent<UiKit::Canvas>()->SetTargetTexture(target);
    }

    // Draws one picture and returns it as a texture whose pixels can be read. The inner scope ends
    // the context that began the black view before the UI system draws into the same target;
    // canvases are updated before they are rendered.
    std::shared_ptr<Gfx::Texture2D> Draw() {
        {
            Gfx::RenderContext context;
            Gfx::ViewParams view = Gfx::Ortho::MakeView({0, 0, -10}, 1, kWidth, kHeight);
            view.target = target.get();
            view.backgroundColor = Engine::Color::black();
            context.BeginView(view);
        }
        UiKit::UiSystem::Current().UpdateCanvases();
        UiKit::UiSystem::Current().Render();
        return target->ToTexture2D();
    }

    struct Counts {
        int blue = 0, white = 0, whiteOffButton = 0;
    };
    // Background-blue pixels, and label-white pixels in and out of the
    // button's rectangle x0..x1, y0..y1.
    static Counts Count(const Gfx::Texture2D& pixels, int x0, int y0, int x1, int y1) {
        Counts counts;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) {
                const Gfx::Color32 c = pixels.GetPixel32(x, y);
                // Blended glyph edges fall in neither count: a half mix of blue and white, about
                // (128, 128, 255), is too bright in red and green for blue and too dark for white.
                if (c.b > 200 && c.r < 60 && c.g < 60) ++counts.blue;
                if (c.r > 200 && c.g > 200 && c.b > 200) {
                    // The upper bounds are exclusive, so 20 to 140 covers exactly 120 columns.
                    const bool on = x >= x0 && x < x1 && y >= y0 && y < y1;
                    (on ? counts.white : counts.whiteOffButton)++;
                }
            }
        return counts;
    }

    static inline std::unique_ptr<Gfx::Device> s_device;
    std::shared_ptr<Gfx::RenderTexture> target;
};

// Takes three pictures of one button, idle, pressed and released, and compares their blue areas.
// The click count is checked beside them, because a press alone must not click.
TEST_F(ZtTextButtonRenderTest, DrawsItsBackgroundAndLabelAndShowsThePressedLook) {
    texts["ok"] = "OK";
    // 120 x 48 at the centre: pixels 20..140 by 16..64.
    UiKit::RectTransform& rect = MakeRect("Button", canvas, {120, 48});
    rect.gameObject().AddComponent<UiKit::Image>().SetColor(Engine::Color::blue());
    auto& button = rect.gameObject().AddComponent<ZtTextButton>(container);
    auto& animator = rect.gameObject().AddComponent<ZtButtonAnimator>();
    // pressedAlpha stays 1 so that the blue keeps its strength when pressed and its pixel count
    // reflects the scale alone.
    animator.setting = std::make_shared<ButtonAnimationSetting>(
        ButtonAnimationSetting{.pressedScale = 0.5f, .pressedAlpha = 1, .duration = 0.1f});
    ZtText& label = MakeText("ok", {120, 48}, &rect);
    label.textComponent()->SetFontSize(28);
    label.textComponent()->SetAlignment(UiKit::TextAlignment::MiddleCenter);
    label.SetColor(Engine::Color::white());
    int clicks = 0;
    auto subscription = button.ButtonDidClick().Subscribe([&](auto) { ++clicks; });
    // The label's Start runs in this frame and fetches the text for its key.
    Frame();
    ASSERT_EQ(button.text(), "OK");

    const Counts idle = Count(*Draw(), 20, 16, 140, 64);
    // The full area is 5760 pixels. The glyphs cover some of the blue, so at least three quarters,
    // 4320, is asked for.
    EXPECT_GT(idle.blue, 120 * 48 * 3 / 4) << "the background fills the button";
    EXPECT_LE(idle.blue, 120 * 48);
    EXPECT_GT(idle.white, 100) << "the label's glyphs";
    EXPECT_EQ(idle.whiteOffButton, 0);

    UiKit::EventSystem::Current().PointerDown(0, {kWidth / 2.0f, kHeight / 2.0f});
    // Several frames let the 0.1 s press animation run before the pixels are counted.
    for (int i = 0; i < 12; ++i) Frame();
    const Counts pressed = Count(*Draw(), 20, 16, 140, 64);
    // Half scale on both axes leaves a quarter of the area, about 1440 of 5760 pixels. The limits
    // of a half and an eighth enclose that quarter with room for edges and glyphs.
    EXPECT_LT(pressed.blue, idle.blue / 2) << "pressed at half scale";
    EXPECT_GT(pressed.blue, idle.blue / 8);
    EXPECT_EQ(clicks, 0);

    UiKit::EventSystem::Current().PointerUp(0, {kWidth / 2.0f, kHeight / 2.0f});
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(clicks, 1);
    const Counts released = Count(*Draw(), 20, 16, 140, 64);
    // A twentieth of the idle count is allowed as tolerance.
    EXPECT_NEAR(released.blue, idle.blue, idle.blue / 20) << "back to its size";
}

}  // namespace
}  // namespace Mirelo
