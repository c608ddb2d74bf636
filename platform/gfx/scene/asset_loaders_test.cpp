/*
 * Runs the gfx loaders through the asset catalog on real files. The fixture writes a small folder
 * of sheets and images and makes it the catalog's root; each test then requests assets by key,
 * runs one frame and checks the status and content of the handles.
 */
#include "platform/gfx/scene/asset_loaders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/assets/catalog.h"
#include "platform/engine/file_util.h"
#include "platform/gfx/scene/scene_test_support.h"
#include "platform/gfx/sprite_sheet.h"

namespace Gfx {
namespace {

using namespace Testing;

class AssetLoadersTest : public SceneTest {
  protected:
    AssetLoadersTest() : folder(Engine::MakeTempDirectory("gfx_scene_assets")) {
        // Registers explicitly, so the tests do not depend on the registration done at static
        // initialisation.
        RegisterAssetLoaders();
        // 8 x 4 pixels: "ball" takes the left 4 x 4 and "cloud" 4 x 2 of the right half.
        Texture2D image(8, 4);
        image.Fill(kRed);
        std::filesystem::create_directories(folder + "/ui");
        Engine::WriteFileAtomically(folder + "/ui/sheet.png", image.EncodeToPNG());
        Engine::WriteFileAtomically(folder + "/ui/index.json",
                                    std::string(R"({"image": "sheet.png", "sprites": [
                {"name": "ball", "x": 0, "y": 0, "width": 4, "height": 4},
                {"name": "cloud", "x": 4, "y": 0, "width": 4, "height": 2}]})"));
        std::filesystem::create_directories(folder + "/broken");
        // Valid JSON without an image name, so the load fails on the missing name and not in the
        // parser.
        Engine::WriteFileAtomically(folder + "/broken/index.json",
                                    std::string(R"({"sprites": []})"));
        Engine::WriteFileAtomically(folder + "/photo.png", image.EncodeToPNG());
        Assets::Catalog::Current().SetRoot(folder);
    }
    ~AssetLoadersTest() override { std::filesystem::remove_all(folder); }

    std::string folder;
};

TEST_F(AssetLoadersTest, SheetsSpritesAndTexturesLoadByKey) {
    auto sheet = Assets::LoadAssetAsync<SpriteSheet>("ui");
    auto cloud = Assets::LoadAssetAsync<Sprite>("ui[cloud]");
    auto photo = Assets::LoadAssetAsync<Texture2D>("photo.png");
    // All three requests are open at this point, and one frame has to complete them.
    Frame();
    // ASSERT, because the handle is dereferenced next.
    ASSERT_EQ(sheet.Status(), Assets::AssetStatus::Succeeded);
    EXPECT_EQ(sheet->name(), "ui");
    EXPECT_EQ(sheet->sprites().size(), 2u);
    ASSERT_EQ(cloud.Status(), Assets::AssetStatus::Succeeded);
    EXPECT_EQ(cloud->name(), "cloud");
    EXPECT_EQ(cloud->rect().width, 4);
    // One sheet behind both loads, so its sprites batch.
    EXPECT_EQ(cloud->texture(), sheet->texture());
    ASSERT_EQ(photo.Status(), Assets::AssetStatus::Succeeded);
    EXPECT_EQ(photo->width(), 8);
    EXPECT_EQ(photo->GetPixel32(0, 0), kRed);
}

TEST_F(AssetLoadersTest, AMissingSpriteOrBrokenSheetFailsNamingItAndTheFrameGoesOn) {
    // The "ui" sheet itself loads; only the sprite lookup in it fails.
    auto missing = Assets::LoadAssetAsync<Sprite>("ui[rainbow]");
    auto broken = Assets::LoadAssetAsync<SpriteSheet>("broken");
    // Comes from the same sheet as the missing sprite, so it shows that a failed lookup leaves the
    // sheet usable.
    auto fine = Assets::LoadAssetAsync<Sprite>("ui[ball]");
    Frame();
    ASSERT_EQ(missing.Status(), Assets::AssetStatus::Failed);
    const std::string why = Engine::Log::Describe(missing.Error());
    EXPECT_NE(why.find("rainbow"), std::string::npos) << why;
    EXPECT_NE(why.find("ui"), std::string::npos) << why;
    ASSERT_EQ(broken.Status(), Assets::AssetStatus::Failed);
    EXPECT_NE(Engine::Log::Describe(broken.Error()).find("image"), std::string::npos);
    EXPECT_EQ(fine.Status(), Assets::AssetStatus::Succeeded);
}

}  // namespace
}  // namespace Gfx
