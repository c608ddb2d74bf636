// The History field drawn with the real GL backend: a completed task shows
// as a round ball of its tag colour where the layout puts it.
#include <gtest/gtest.h>

#include <memory>

#include "home/history/history_ui_view.h"
#include "home/home_scenes.h"
#include "platform/engine/world.h"
#include "platform/gfx/device.h"
#include "platform/gfx/scene/screen_capture.h"
#include "platform/gfx/texture_2d.h"
#include "platform/input/touch.h"
#include "platform/json/record.h"
#include "platform/uikit/ui_system.h"
#include "ui/scenes/scene_switch_test_fixture.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo::HistoryScene {
namespace {

class HistoryRenderTest : public Testing::SceneSwitchFixture {
  protected:
    static constexpr int kWidth = 320, kHeight = 640;

    static void SetUpTestSuite() {
        s_device = std::make_unique<Gfx::Device>(
            Gfx::DeviceOptions{.screenWidth = kWidth, .screenHeight = kHeight});
    }
    static void TearDownTestSuite() { s_device.reset(); }

    HistoryRenderTest() {
        UiKit::UiSystem::Current().SetScreenSize(kWidth, kHeight);
        Input::Touch::Current().source().SetScreen({kWidth, kHeight, 160});
        Engine::World::Current().CreateScene("Main");
        ScreenAspectManager::Register(container);
        HomeScene::HomeScenes::Register(&container);
    }
    ~HistoryRenderTest() override { HomeScene::HomeScenes::Unregister(); }

    static int Distance(Gfx::Color32 a, Gfx::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    static inline std::unique_ptr<Gfx::Device> s_device;
};

TEST_F(HistoryRenderTest, ACompletedTaskIsARoundBallOfItsTagColour) {
    Json::Value tasks = Json::Value::array();
    tasks.push_back({{"id", 1},
                     {"title", ""},
                     {"tagColor", static_cast<int32_t>(0xFFE02020u)},
                     {"tagTextColor", -1}});
    bridge->Answer("getCompletedTasksInRange", tasks.dump());
    Switch(MireloScene::History);
    Frames(20);  // laid out, grown, cover faded
    auto shot = Gfx::ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(shot);
    const Gfx::Color32 red{224, 32, 32, 255};
    const Gfx::Color32 backdrop{255, 244, 214, 255};
    // The ball's centre: r/2 right of and r above the field's centre, at the
    // start zoom of 1.3 (its hover moves it by at most 6.5 px).
    const float z = HistoryUIView::kStartZoom, r = HistoryUIView::kWaterballRadius;
    const int cx = static_cast<int>(kWidth / 2 + z * r / 2);
    const int cy = static_cast<int>(kHeight / 2 + z * r);
    EXPECT_LE(Distance(shot->GetPixel32(cx, cy), red), 12);
    EXPECT_LE(Distance(shot->GetPixel32(cx + 50, cy), red), 12);
    // Its square's corner is cut round; far from it lies the backdrop.
    const int corner = static_cast<int>(z * r) - 3;
    EXPECT_LE(Distance(shot->GetPixel32(cx + corner, cy + corner), backdrop), 12);
    EXPECT_LE(Distance(shot->GetPixel32(20, 40), backdrop), 12);
}

}  // namespace
}  // namespace Mirelo::HistoryScene
