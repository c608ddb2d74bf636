// The Home and History scenes drawn with the real GL backend: each fills the
// screen with its own colour and writes its name in the middle.
#include <gtest/gtest.h>

#include <memory>

#include "home/home_scenes.h"
#include "platform/engine/world.h"
#include "platform/gfx/device.h"
#include "platform/gfx/scene/screen_capture.h"
#include "platform/gfx/texture_2d.h"
#include "platform/text/test_fonts.h"
#include "platform/uikit/ui_system.h"
#include "ui/scenes/scene_switch_test_fixture.h"

namespace Mirelo::HomeScene {
namespace {

class HomeScenesRenderTest : public Testing::SceneSwitchFixture {
  protected:
    static constexpr int kWidth = 160, kHeight = 320;

    static void SetUpTestSuite() {
        s_device = std::make_unique<Gfx::Device>(
            Gfx::DeviceOptions{.screenWidth = kWidth, .screenHeight = kHeight});
    }
    static void TearDownTestSuite() { s_device.reset(); }

    HomeScenesRenderTest() {
        UiKit::UiSystem::Current().SetScreenSize(kWidth, kHeight);
        Engine::World::Current().CreateScene("Main");
        HomeScenes::Register(&container);
    }
    ~HomeScenesRenderTest() override { HomeScenes::Unregister(); }

    static int Distance(Gfx::Color32 a, Gfx::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    static inline std::unique_ptr<Gfx::Device> s_device;
};

TEST_F(HomeScenesRenderTest, EachSceneShowsItsColourAndItsName) {
    struct Case {
        MireloScene scene;
        Gfx::Color32 colour;  // the scenes' own colour without a palette
    };
    const Case cases[] = {{MireloScene::Home, {214, 236, 255, 255}},
                          {MireloScene::History, {255, 244, 214, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(MireloScenes::Name(c.scene)));
        Switch(c.scene);
        Frames(12);  // past the fade-in
        auto shot = Gfx::ScreenCapture::CaptureScreenshotAsTexture();
        ASSERT_TRUE(shot);
        EXPECT_LE(Distance(shot->GetPixel32(4, 4), c.colour), 6);
        EXPECT_LE(Distance(shot->GetPixel32(kWidth - 5, kHeight - 5), c.colour), 6);
        if (!Text::TestFonts::NotoSans()) continue;
        // Dark glyphs across the middle band, none near the edges.
        auto darkIn = [&](int y0, int y1) {
            int dark = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < kWidth; ++x)
                    dark += Distance(shot->GetPixel32(x, y), c.colour) > 200;
            return dark;
        };
        EXPECT_GT(darkIn(kHeight / 2 - 30, kHeight / 2 + 30), 40) << "the scene's name";
        EXPECT_EQ(darkIn(0, 40), 0);
    }
}

}  // namespace
}  // namespace Mirelo::HomeScene
