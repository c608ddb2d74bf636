// The Home and History scenes drawn with the real GL backend: History fills
// the screen with its colour and writes its name in the middle; Home shows
// the host's open tasks as water balls and the mascot below them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/outfits/outfit_manager.h"
#include "core/preferences/player_prefs_manager.h"
#include "home/board/board_test_support.h"
#include "home/board/water_ball_view_link.h"
#include "home/home_scenes.h"
#include "home/home_services.h"
#include "home/mascot/mascot.h"
#include "home/mascot/mascot_view.h"
#include "home/scenes/home_ui_view.h"
#include "home/water_ball/water_ball_view.h"
#include "host_link/tasks/task_store.h"
#include "platform/assets/catalog.h"
#include "platform/engine/world.h"
#include "platform/gfx/device.h"
#include "platform/gfx/scene/camera.h"
#include "platform/gfx/scene/screen_capture.h"
#include "platform/gfx/texture_2d.h"
#include "platform/text/test_fonts.h"
#include "platform/uikit/ui_system.h"
#include "ui/scenes/scene_switch_test_fixture.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo::HomeScene {
namespace {

namespace fs = std::filesystem;

fs::path ShippedContent() {
    if (const char* source = std::getenv("MIRELO_SOURCE_DIR")) return fs::path(source) / "content";
    for (fs::path at = fs::current_path(); !at.empty(); at = at.parent_path()) {
        if (fs::exists(at / "content/general_ui/index.json")) return at / "content";
        if (at == at.parent_path()) break;
    }
    return "content";
}

class HomeScenesRenderTest : public Mirelo::Testing::SceneSwitchFixture {
  protected:
    static constexpr int kWidth = 180, kHeight = 360;

    static void SetUpTestSuite() {
        s_device = std::make_unique<Gfx::Device>(
            Gfx::DeviceOptions{.screenWidth = kWidth, .screenHeight = kHeight});
    }
    static void TearDownTestSuite() { s_device.reset(); }

    HomeScenesRenderTest() {
        UiKit::UiSystem::Current().SetScreenSize(kWidth, kHeight);
        Assets::Catalog::Current().SetRoot(ShippedContent());
        ScreenAspectManager::Register(container);
        container.Register<TaskStore>([this] { return std::make_shared<TaskStore>(client()); });
        container.Register<PlayerPrefsManager>(
            [] { return std::make_shared<PlayerPrefsManager>(); });
        container.Register<OutfitManager>([] { return std::make_shared<OutfitManager>(); });
        container.Add<IGameManager>(gameManager);
        HomeServices::RegisterDailyReviewManager(container);
        HomeServices::RegisterCaptureIdeaManager(container);
        container.GetObject<TaskStore>();
        bridge->Answer("getText", std::string("Hello"));
        Engine::World::Current().CreateScene("Main");
        HomeScenes::Register(&container);
    }
    ~HomeScenesRenderTest() override { HomeScenes::Unregister(); }

    static int Distance(Gfx::Color32 a, Gfx::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    // The screen pixel under a world point, seen through the scene's camera.
    static Gfx::Color32 PixelAt(const Gfx::Texture2D& shot, const Gfx::Camera& camera,
                                Engine::Vector3 world) {
        const Engine::Vector3 p = camera.WorldToScreenPoint(world);
        return shot.GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    std::shared_ptr<Testing::FakeGameManager> gameManager =
        std::make_shared<Testing::FakeGameManager>();
    static inline std::unique_ptr<Gfx::Device> s_device;
};

TEST_F(HomeScenesRenderTest, HistoryShowsItsColourAndItsName) {
    const Gfx::Color32 colour{255, 244, 214, 255};  // its own colour without a palette
    Switch(MireloScene::History);
    Frames(12);  // past the fade-in
    auto shot = Gfx::ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(shot);
    EXPECT_LE(Distance(shot->GetPixel32(4, 4), colour), 6);
    EXPECT_LE(Distance(shot->GetPixel32(kWidth - 5, kHeight - 5), colour), 6);
    if (!Text::TestFonts::NotoSans()) return;
    // Dark glyphs across the middle band, none near the edges.
    auto darkIn = [&](int y0, int y1) {
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kWidth; ++x)
                dark += Distance(shot->GetPixel32(x, y), colour) > 200;
        return dark;
    };
    EXPECT_GT(darkIn(kHeight / 2 - 30, kHeight / 2 + 30), 40) << "the scene's name";
    EXPECT_EQ(darkIn(0, 40), 0);
}

TEST_F(HomeScenesRenderTest, HomeShowsTheHostsTasksAsBallsAndTheMascotBelowThem) {
    // Green: without a palette the top bar's missing colours are red.
    constexpr int32_t kTagColor = static_cast<int32_t>(0xFF20A060);
    const Gfx::Color32 tag{0x20, 0xA0, 0x60, 255};
    std::vector<Task> tasks = Testing::MakeTasks(1, 3);
    for (Task& task : tasks)
        task.tagColor = kTagColor;
    Switch(MireloScene::Home);
    OnHostThread([&] { client().SetTasks(tasks, false, 1); });
    Frames(60);  // the refresh, the balls' grow, the mascot's transition

    HomeUIView* home = Engine::FindObjectOfType<HomeUIView>();
    ASSERT_TRUE(home);
    WaterBallContainerView* board = home->containerView.Get();
    ASSERT_TRUE(board);
    ASSERT_TRUE(board->waterBallCamera.Get());
    const Gfx::Camera& camera = *board->waterBallCamera;
    auto shot = Gfx::ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(shot);

    // Each ball is drawn in its task's colour at its place (below the
    // caption in its middle).
    for (const Task& task : tasks) {
        SCOPED_TRACE(task.title);
        auto* link = dynamic_cast<WaterBallViewLink*>(board->GetBallViewByTitle(task.title));
        ASSERT_TRUE(link && link->view());
        const Engine::Vector3 centre = link->view()->transform().position();
        const float r = link->view()->Radius();
        EXPECT_LE(Distance(PixelAt(*shot, camera, {centre.x, centre.y - 0.4f * r, centre.z}), tag),
                  60);
    }
    // Three balls' worth of the colour in all, nothing like a fourth.
    int tagged = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            tagged += Distance(shot->GetPixel32(x, y), tag) <= 60;
    EXPECT_GT(tagged, 3 * 500);
    EXPECT_LT(tagged, 3 * 2500);

    // The mascot sits at the bottom with tasks open, drawn over the
    // background, and no ball colour stands there.
    MascotView* mascot = Engine::FindObjectOfType<MascotView>();
    ASSERT_TRUE(mascot);
    ASSERT_TRUE(mascot->currentMascot());
    const Engine::Vector3 feet = mascot->currentMascot()->transform().position();
    const Engine::Vector3 body = camera.WorldToScreenPoint({feet.x, feet.y + 0.6f, feet.z});
    EXPECT_LT(body.y, kHeight / 2.0f);
    const Gfx::Color32 bodyPixel =
        shot->GetPixel32(static_cast<int>(body.x), static_cast<int>(body.y));
    const Gfx::Color32 background = shot->GetPixel32(4, kHeight / 2);
    EXPECT_GT(Distance(bodyPixel, background), 80);
    EXPECT_GT(Distance(bodyPixel, tag), 80);
}

}  // namespace
}  // namespace Mirelo::HomeScene
