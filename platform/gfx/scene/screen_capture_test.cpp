/*
 * Checks the size, colours and file formats of captures, and that a camera gets its own target
 * back. Each test builds ScreenScene, red on the left and blue on the right, so one sampled pixel
 * tells which part of the view was read. Tests that read the screen run Frame() first because the
 * capture takes what the last frame left there; camera captures draw for themselves.
 */
#include "platform/gfx/scene/screen_capture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/file_util.h"
#include "platform/gfx/image_codec.h"
#include "platform/gfx/scene/scene_test_support.h"

namespace Gfx {
namespace {

using Engine::Color;
using namespace Testing;

class ScreenCaptureTest : public SceneTest {
  protected:
    // A camera that draws onto the screen: red on the left half, blue on the right.
    Camera& ScreenScene() {
        Camera& camera = MakeCamera(8, 8, 1.0f, Color::black());
        // Drops the 8 x 8 target that MakeCamera attached; with a null target the camera draws to
        // the screen.
        camera.SetTargetTexture(nullptr);
        // The screen's shape, kept also when a capture draws into another size.
        camera.SetAspect(0.5f);
        // An orthographic size of 1 shows 1 unit above and below the centre, so an aspect of 0.5
        // shows 0.5 units to each side.
        const float halfWidth = camera.aspect();
        auto& left = MakeSprite(SolidSprite(kRed, 2.0f), {-halfWidth / 2, 0, 0});
        auto& right = MakeSprite(SolidSprite(kBlue, 2.0f), {halfWidth / 2, 0, 0});
        // The sprite is 2 units wide; scaled by 0.25 it covers 0.5 units around x = -0.25, which
        // is exactly the left half from -0.5 to 0. Its height of 2 fills the view.
        left.transform().SetLocalScale({halfWidth / 2, 1, 1});
        right.transform().SetLocalScale({halfWidth / 2, 1, 1});
        return camera;
    }
};

TEST_F(ScreenCaptureTest, ACameraCaptureHasTheAskedSizeAndEncodesToJpegAndPngOfThatSize) {
    Camera& camera = ScreenScene();
    auto own = std::make_shared<RenderTexture>(4, 4);
    camera.SetTargetTexture(own);

    auto picture = ScreenCapture::CaptureCamera(camera, 37, 23);
    ASSERT_EQ(picture->width(), 37);
    ASSERT_EQ(picture->height(), 23);
    EXPECT_EQ(camera.targetTexture(), own);
    // The colours meet near column 18 of 37, so columns 4 and 32 lie well inside their halves; row
    // 11 is the middle of 23.
    EXPECT_TRUE(NearColor(picture->GetPixel32(4, 11), kRed));
    EXPECT_TRUE(NearColor(picture->GetPixel32(32, 11), kBlue));

    DecodedImage png = DecodeImage(picture->EncodeToPNG(), "capture.png");
    EXPECT_EQ(png.width, 37);
    EXPECT_EQ(png.height, 23);
    // PNG is lossless, so the bytes must match exactly. JPEG is not, hence the tolerance of 12
    // further down.
    EXPECT_EQ(png.pixels, picture->pixelData());

    DecodedImage jpeg = DecodeImage(picture->EncodeToJPG(90), "capture.jpg");
    EXPECT_EQ(jpeg.width, 37);
    EXPECT_EQ(jpeg.height, 23);
    Texture2D decoded(37, 23);
    decoded.SetPixelData(jpeg.pixels);
    EXPECT_TRUE(NearColor(decoded.GetPixel32(4, 11), kRed, 12));
    EXPECT_TRUE(NearColor(decoded.GetPixel32(32, 11), kBlue, 12));
}

TEST_F(ScreenCaptureTest, TheScreenCaptureHoldsTheLastFrame) {
    ScreenScene();
    Frame();
    auto screen = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_EQ(screen->width(), device().screenWidth());
    ASSERT_EQ(screen->height(), device().screenHeight());
    EXPECT_TRUE(NearColor(screen->GetPixel32(4, 64), kRed));
    EXPECT_TRUE(NearColor(screen->GetPixel32(60, 64), kBlue));
}

TEST_F(ScreenCaptureTest, ARectCaptureReadsThatPartOfTheScreenSizedView) {
    Camera& camera = ScreenScene();
    // Straddles the middle: the left 8 columns red, the right 8 blue.
    auto part = ScreenCapture::CaptureCameraRect(camera, {24, 10, 16, 5});
    ASSERT_EQ(part->width(), 16);
    ASSERT_EQ(part->height(), 5);
    // Columns 2 and 13 of the part are screen columns 26 and 37, on either side of the middle at
    // 32.
    EXPECT_TRUE(NearColor(part->GetPixel32(2, 2), kRed));
    EXPECT_TRUE(NearColor(part->GetPixel32(13, 2), kBlue));

    // Past the screen's edge stays transparent.
    auto edge = ScreenCapture::CaptureCameraRect(camera, {60, 0, 8, 2});
    // The rect starts at column 60, so these two pixels are screen columns 61, still inside, and
    // 66, beyond the edge.
    EXPECT_TRUE(NearColor(edge->GetPixel32(1, 0), kBlue));
    EXPECT_TRUE(NearColor(edge->GetPixel32(6, 0), kClear));
    // The camera had no target of its own, so null must come back after the captures.
    EXPECT_EQ(camera.targetTexture(), nullptr);
}

TEST_F(ScreenCaptureTest, ScreenshotFilesTakeTheirFormatFromTheName) {
    ScreenScene();
    Frame();
    const std::string folder = Engine::MakeTempDirectory("gfx_scene_capture");
    for (const char* name : {"shot.png", "shot.jpg"}) {
        const std::string path = folder + "/" + name;
        ASSERT_TRUE(ScreenCapture::CaptureScreenshot(path));
        auto bytes = Engine::ReadFileBytes(path);
        ASSERT_TRUE(bytes.has_value());
        // The type is detected from the bytes, which shows that the encoding and not just the name
        // follows the extension.
        EXPECT_EQ(DetectImageType(*bytes),
                  std::string(name).ends_with(".png") ? ImageFileType::Png : ImageFileType::Jpeg);
        DecodedImage image = DecodeImage(*bytes, name);
        EXPECT_EQ(image.width, device().screenWidth());
        EXPECT_EQ(image.height, device().screenHeight());
    }
    // Under a file, where no folder can be made.
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot(folder + "/shot.png/inner.png"));
    // The log must name the full path, since the caller otherwise gets only false.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "shot.png/inner.png"));
    std::filesystem::remove_all(folder);
}

TEST_F(ScreenCaptureTest, AnEmptySizeIsRefused) {
    Camera& camera = ScreenScene();
    // One zero side is enough to be refused, even when the other is valid.
    EXPECT_THROW(ScreenCapture::CaptureCamera(camera, 0, 10), std::invalid_argument);
    EXPECT_THROW(ScreenCapture::CaptureCameraRect(camera, {0, 0, 4, 0}), std::invalid_argument);
}

}  // namespace
}  // namespace Gfx
