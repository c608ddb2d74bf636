// The Island scene drawn with the real GL backend: the island the screen
// places shows through the screen's canvas, its ground in the middle and its
// water to the edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "core/state/store_test_fixture.h"
#include "foundation/save_system/user_save_data.h"
#include "island/island_scenes.h"
#include "island/screens/island_ui_view.h"
#include "platform/engine/world.h"
#include "foundation/save_system/persistence_paths.h"
#include "platform/gfx/device.h"
#include "platform/gfx/image_codec.h"
#include "platform/gfx/scene/screen_capture.h"
#include "platform/gfx/texture_2d.h"
#include "platform/uikit/ui_system.h"
#include "ui/scenes/scene_manager.h"
#include "ui/scenes/scene_services.h"
#include "ui/text/font_manager.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::IslandScene {
namespace {

namespace fs = std::filesystem;

// The GL device is made once for the suite and shared, while each test gets its own container
// registrations, stored user and "Main" scene.
class IslandScenesRenderTest : public Testing::StoreFixture {
  protected:
    // The device and the UI system must agree on this size, since the tests sample the captured
    // screen by these coordinates.
    static constexpr int kWidth = 180, kHeight = 320;

    static void SetUpTestSuite() {
        s_device = std::make_unique<Gfx::Device>(
            Gfx::DeviceOptions{.screenWidth = kWidth, .screenHeight = kHeight});
    }
    static void TearDownTestSuite() { s_device.reset(); }

    IslandScenesRenderTest() {
        UiKit::UiSystem::Current().SetScreenSize(kWidth, kHeight);
        // Island 1 as shipped: its template and its sheet.
        const char* source = std::getenv("MIRELO_SOURCE_DIR");
        // Without MIRELO_SOURCE_DIR the content is looked for in "../content", relative to the
        // working directory. A missing folder makes fs::copy throw, so the test fails here and not
        // later on a blank picture.
        const fs::path shipped = fs::path(source ? source : "..") / "content";
        for (const char* key : {"island_1_island", "island_1_ui"})
            fs::copy(shipped / key, fs::path(contentFolder) / key,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        WritePlaceholder(1);
        SceneServices::Register(container);
        LocalizationManager::Register(container);
        Utility::FontManager::Register(container);
        IslandScenes::Register(&container);
        // Island 1 seen before: no introduction holds up the enter sequence.
        auto user = std::make_shared<SaveSystem::UserSaveData>(kUserId);
        user->unlockedIslandIds = {1};
        user->seenIslandIds = {1};
        // The ASSERT macros contain a return statement and cannot stand in a constructor, so a
        // failed save is reported here and the setup goes on.
        EXPECT_TRUE(Run(users().Update(user)).completed);
        Engine::World::Current().CreateScene("Main");
    }
    // Runs before the StoreFixture part is destroyed, so the container is still alive while the
    // scene's objects go away. The unload is asynchronous; the one frame lets it go through before
    // the scene builder is unregistered.
    ~IslandScenesRenderTest() override {
        for (Engine::Scene* scene : Engine::World::Current().GetLoadedScenes())
            Engine::World::Current().UnloadSceneAsync(*scene);
        Frame();
        IslandScenes::Unregister();
    }

    static inline std::unique_ptr<Gfx::Device> s_device;
};

// Runs 40 frames of 0.05 s, two simulated seconds, then counts pixels by colour in three strips of
// the captured screen.
TEST_F(IslandScenesRenderTest, TheIslandShowsThroughTheScreensCanvas) {
    Async::Task<> toIsland = container.GetObject<SceneManager>()->SwitchScene(MireloScene::Island);
    for (int i = 0; i < 40; ++i)
        Frame(0.05);
    IslandUIView* view = Engine::FindObjectOfType<IslandUIView>();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->isReady());
    ASSERT_TRUE(view->CurrentIslandTheme());

    auto shot = Gfx::ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(shot);
    // Compares channels with a margin, not with exact colours, so shading does not matter: (90,
    // 160, 70) passes, as 160 > 130 and 160 > 120.
    auto grass = [](Gfx::Color32 c) { return c.g > c.r + 40 && c.g > c.b + 50; };
    auto water = [](Gfx::Color32 c) { return c.b > c.r + 50 && c.b > 150; };
    // Counts over a half-open rectangle: x1 and y1 are left out, so full width and height may be
    // passed. Each true result adds 1.
    auto count = [&](auto test, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(shot->GetPixel32(x, y));
        return n;
    };
    // The island's ground fills most of the middle band; the water lies
    // above and below it, edge to edge.
    const int band = kHeight / 2;
    // The strip is rows 140 to 179, 40 x 180 = 7200 pixels, of which more than 3600 must be
    // ground.
    EXPECT_GT(count(grass, 0, band - 20, kWidth, band + 20), kWidth * 40 / 2) << "ground";
    // Each edge strip has 20 x 180 = 3600 pixels and needs more than 3240 of water. Both edges
    // have the same limit, so it does not matter which one is row 0.
    EXPECT_GT(count(water, 0, 0, kWidth, 20), kWidth * 20 * 9 / 10) << "water at one edge";
    EXPECT_GT(count(water, 0, kHeight - 20, kWidth, kHeight), kWidth * 20 * 9 / 10)
        << "water at the other";
}

}  // namespace
}  // namespace Mirelo::IslandScene

namespace Mirelo::IslandScene {
namespace {

// No test code asks for the picture: entering the island must write it by itself, before the
// screen reports ready.
TEST_F(IslandScenesRenderTest, EnteringIslandOneSavesItsPicture) {
    Async::Task<> toIsland = container.GetObject<SceneManager>()->SwitchScene(MireloScene::Island);
    for (int i = 0; i < 40; ++i)
        Frame(0.05);
    IslandUIView* view = Engine::FindObjectOfType<IslandUIView>();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->isReady());

    const fs::path file = fs::path(SaveSystem::PersistencePaths::PersistentDataPath()) /
                          "screenshots" / "island" / "1.jpg";
    ASSERT_TRUE(fs::exists(file));
    std::ifstream in(file, std::ios::binary);
    // The streambuf iterator takes every byte as it is; a formatted istream_iterator would skip
    // bytes that look like white space.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const Gfx::DecodedImage picture = Gfx::DecodeImage(bytes, file.string());
    EXPECT_EQ(picture.width, IslandUIView::kScreenshotSize);
    EXPECT_EQ(picture.height, IslandUIView::kScreenshotSize);
    // Pixels lie row by row, four bytes each. In a picture 100 wide, pixel (4, 4) starts at byte
    // (4 * 100 + 4) * 4 = 1616.
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
        return Gfx::Color32{p[0], p[1], p[2], p[3]};
    };
    // The island's ground in the middle of the picture, its water in a corner.
    const Gfx::Color32 middle = pixel(picture.width / 2, picture.height / 2);
    // JPEG is lossy, so the colours are again checked by the distance between channels and not by
    // exact values.
    EXPECT_GT(middle.g, middle.r + 40) << "ground";
    const Gfx::Color32 corner = pixel(4, 4);
    EXPECT_GT(corner.b, corner.r + 50) << "water";
}

}  // namespace
}  // namespace Mirelo::IslandScene
