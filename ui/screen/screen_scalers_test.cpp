// The scene components that apply the screen metrics: canvas scale and touch
// DPI from the device record, sprite and camera sizing from the camera view,
// the per-platform image, and (with a GL device) the gradient background and
// camera screenshots.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/transform.h"
#include "platform/gfx/device.h"
#include "platform/gfx/scene/mesh_filter.h"
#include "platform/gfx/scene/mesh_renderer.h"
#include "platform/gfx/scene/sprite_renderer.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"
#include "platform/input/touch.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_scaler.h"
#include "platform/uikit/rect_transform.h"
#include "ui/screen/camera_resizer.h"
#include "ui/screen/full_screen_scaler.h"
#include "ui/screen/gradient_background.h"
#include "ui/screen/image_by_platform.h"
#include "ui/screen/responsive_canvas_scaler.h"
#include "ui/screen/screen_test_fixture.h"
#include "ui/screen/screenshot_camera_controller.h"
#include "ui/screen/touch_dpi_updater.h"

namespace Mirelo {
namespace {

using Bridge::Client::DeviceInfo;

struct ScreenScalersTest : Testing::ScreenFixture {};

// A positive host scale wins; otherwise the scale is the screen density over 160, or 1 when the
// density is unknown. The reference DPI is that scale times 160, so 2.75 gives 440 although the
// screen reports 160, and a host scale of 0 at 480 dpi gives 480 / 160 = 3.
TEST_F(ScreenScalersTest, CanvasScaleAndTouchDpiFollowTheEffectiveScaleFactor) {
    struct Case {
        float hostScale, dpi;
        float canvasScale, referenceDpi;
    };
    const Case cases[] = {
        {3, 480, 3, 480},
        {2.75f, 160, 2.75f, 440},
        {0, 480, 3, 480},
        {-1, 0, 1, 160},
    };
    Engine::GameObject& go = Engine::GameObject::Create("Canvas");
    auto& scaler = go.AddComponent<UiKit::CanvasScaler>();
    auto& responsive = go.AddComponent<ResponsiveCanvasScaler>(container);
    responsive.canvasScaler = &scaler;
    go.AddComponent<TouchDpiUpdater>(container);
    // The flag turns true only once a scale has been applied, so code that needs the final canvas
    // scale can wait for it.
    EXPECT_FALSE(responsive.isCanvasScalerSetComplete);

    for (const Case& c : cases) {
        // The density is set before the record is sent, so the fallback has it when the record
        // arrives.
        SetScreen(1080, 2340, c.dpi);
        SendDeviceInfo({c.hostScale, 0, 0, {}});
        Frame();  // the components observe on the main thread too
        EXPECT_TRUE(responsive.isCanvasScalerSetComplete);
        EXPECT_FLOAT_EQ(scaler.scaleFactor(), c.canvasScale) << c.hostScale << " @ " << c.dpi;
        EXPECT_FLOAT_EQ(Input::Touch::Current().settings().referenceDpi, c.referenceDpi)
            << c.hostScale << " @ " << c.dpi;
    }
}

// The camera shows 2 * 5 * 0.75 = 7.5 by 10 units, and scale 1 stands for 5.625 by 10. The width
// ratio is 7.5 / 5.625 = 4/3 and the height ratio 1. FitWidth uses the width ratio on both axes,
// FitWidthAndHeight one ratio for each.
TEST_F(ScreenScalersTest, FullScreenScalerFitsTheCameraViewByType) {
    using Type = FullScreenScaler::FullScreenType;
    struct Case {
        Type type;
        Engine::Vector3 scale;
    };
    const Case cases[] = {
        {Type::FitWidth, {4.0f / 3, 4.0f / 3, 1}},
        {Type::FitHeight, {1, 1, 1}},
        {Type::FitWidthAndHeight, {4.0f / 3, 1, 1}},
        {Type::None, {1, 1, 1}},
    };
    screen().SetCamera(MakeCamera(5, 0.75f));
    for (const Case& c : cases) {
        Engine::GameObject& go = Engine::GameObject::Create("Backdrop");
        // A starting scale that no case expects shows that the scaler replaces the old scale, even
        // for None, and does not multiply it.
        go.transform().SetLocalScale({7, 7, 7});
        go.AddComponent<Gfx::SpriteRenderer>();
        go.AddComponent<FullScreenScaler>(container)._fullScreenType = c.type;
        Frame();  // start
        Frame();  // the replayed camera values arrive
        const Engine::Vector3 s = go.transform().localScale();
        EXPECT_NEAR(s.x, c.scale.x, 1e-5) << int(c.type);
        EXPECT_NEAR(s.y, c.scale.y, 1e-5) << int(c.type);
        EXPECT_NEAR(s.z, c.scale.z, 1e-5) << int(c.type);
    }
}

// The scaler is added before any camera is set, with its type left at the default. Doubling the
// orthographic size doubles the view width from 5.625 to 11.25, hence the scale of 2; one frame is
// enough once the component has started.
TEST_F(ScreenScalersTest, FullScreenScalerFollowsALaterCamera) {
    Engine::GameObject& go = Engine::GameObject::Create("Backdrop");
    go.AddComponent<FullScreenScaler>(container);
    screen().SetCamera(MakeCamera(5, 0.5625f));
    Frame();
    Frame();
    EXPECT_NEAR(go.transform().localScale().x, 1, 1e-5);
    screen().SetCamera(MakeCamera(10, 0.5625f));
    Frame();
    EXPECT_NEAR(go.transform().localScale().x, 2, 1e-5);
}

// The size is derived from the aspect so that 2 * size * aspect stays 5.625. At aspect 0.75 that
// is 5.625 / 1.5 = 3.75; the initial size of 1 plays no part.
TEST_F(ScreenScalersTest, CameraResizerKeepsTheVisibleWidth) {
    struct Case {
        float aspect, size;
    };
    for (const Case& c : {Case{0.5f, 5.625f}, Case{0.5625f, 5}, Case{0.75f, 3.75f}}) {
        Gfx::Camera& camera = MakeCamera(1, c.aspect);
        camera.gameObject().AddComponent<CameraResizer>();
        Frame();
        EXPECT_FLOAT_EQ(camera.orthographicSize(), c.size) << c.aspect;
        EXPECT_FLOAT_EQ(2 * camera.orthographicSize() * camera.aspect(), 5.625f);
    }
}

// The iOS sprite acts as the switch: the Android sprite is set in both cases, yet without an iOS
// one the image keeps the sprite from the scene.
TEST_F(ScreenScalersTest, ImageByPlatformShowsTheAndroidSpriteOnlyWhenAnIosOneIsSet) {
    auto texture = std::make_shared<Gfx::Texture2D>(4, 4);
    // Each call makes a separate sprite on the same texture, so the check tells them apart by
    // pointer and not by content.
    auto sprite = [&] {
        return std::make_shared<Gfx::Sprite>(texture, Engine::Rect(0, 0, 4, 4),
                                             Engine::Vector2{0.5f, 0.5f}, 100.0f);
    };
    auto scene = sprite(), android = sprite(), ios = sprite();
    struct Case {
        bool withIos;
        std::shared_ptr<Gfx::Sprite> shown;
    };
    for (const Case& c : {Case{false, scene}, Case{true, android}}) {
        Engine::GameObject& go = Engine::GameObject::Create<UiKit::RectTransform>("Image");
        auto& image = go.AddComponent<ImageByPlatform>();
        image.SetSprite(scene);
        image.androidSprite = android;
        if (c.withIos) image.iosSprite = ios;
        Frame();
        EXPECT_EQ(image.sprite(), c.shown) << c.withIos;
    }
}

// Rendering, on one GL device shared by the suite.
struct ScreenRenderTest : Testing::ScreenFixture {
    // Created once before the suite's first test and released after its last, so the device is
    // gone before static objects are destroyed at exit.
    static void SetUpTestSuite() {
        s_device = std::make_unique<Gfx::Device>(
            Gfx::DeviceOptions{.screenWidth = 90, .screenHeight = 160});
    }
    static void TearDownTestSuite() { s_device.reset(); }

    // The camera sits at z = -10, in front of the gradient's quad at z = 0. Its aspect 0.5625
    // equals 9 / 16, so a 9 x 16 picture shows the view undistorted.
    Gfx::Camera& MakeScreenshotCamera() {
        Gfx::Camera& camera = MakeCamera(5, 0.5625f, "ScreenshotCamera");
        camera.transform().SetPosition({0, 0, -10});
        camera.gameObject().AddComponent<ScreenshotCameraController>();
        return camera;
    }

    static inline std::unique_ptr<Gfx::Device> s_device;
};

TEST_F(ScreenRenderTest, GradientBackgroundDrawsBottomToTopOverTheCameraView) {
    Gfx::Camera& camera = MakeScreenshotCamera();
    screen().SetCamera(camera);
    Engine::GameObject& go = Engine::GameObject::Create("Gradient");
    go.AddComponent<Gfx::MeshFilter>();
    auto& renderer = go.AddComponent<Gfx::MeshRenderer>();
    auto& gradient = go.AddComponent<GradientBackground>(container);
    gradient._topColor = Engine::Color(1, 0, 0, 1);
    gradient._bottomColor = Engine::Color(0, 0, 1, 1);
    // The colours are assigned after the component was added, so the gradient is rebuilt by hand
    // to pick them up.
    gradient.UpdateGradient();
    Frame();
    Frame();

    EXPECT_EQ(renderer.sortingLayerName(), "Background");
    ASSERT_TRUE(gradient.gradientMaterial());
    // Half the view is 5 * 0.5625 = 2.8125 wide and 5 high. The corners run bottom left, bottom
    // right, top left, top right.
    const std::vector<Engine::Vector3> quad = {
        {-2.8125f, -5, 0}, {2.8125f, -5, 0}, {-2.8125f, 5, 0}, {2.8125f, 5, 0}};
    EXPECT_EQ(go.GetComponent<Gfx::MeshFilter>()->mesh()->vertices(), quad);

    auto picture = camera.GetComponent<ScreenshotCameraController>()->TakeScreenshot({9, 16});
    ASSERT_TRUE(picture);
    // Row 0 is the bottom of the picture. Pixels are sampled at their centres, so the top row lies
    // at 15.5 / 16 of the height and its red is near 247, not 255; row 8 lies at 8.5 / 16, near
    // 135. The limits leave room for that.
    const Gfx::Color32 top = picture->GetPixel32(4, 15), bottom = picture->GetPixel32(4, 0),
                       middle = picture->GetPixel32(4, 8);
    EXPECT_GT(top.r, 220);
    EXPECT_LT(top.b, 35);
    EXPECT_GT(bottom.b, 220);
    EXPECT_LT(bottom.r, 35);
    EXPECT_NEAR(middle.r, 128, 20);
    EXPECT_NEAR(middle.b, 128, 20);
}

// The second camera shows 10 by 20 units. Scaled by 2 and 0.5 this becomes 20 by 10, so the
// corners lie at x = -10 and 10, y = -5 and 5.
TEST_F(ScreenRenderTest, GradientMeshFollowsTheCameraAndItsScales) {
    screen().SetCamera(MakeCamera(5, 0.5625f));
    Engine::GameObject& go = Engine::GameObject::Create("Gradient");
    auto& filter = go.AddComponent<Gfx::MeshFilter>();
    go.AddComponent<Gfx::MeshRenderer>();
    auto& gradient = go.AddComponent<GradientBackground>(container);
    gradient.widthScale = 2;
    gradient.heightScale = 0.5f;
    Frame();
    screen().SetCamera(MakeCamera(10, 0.5f));
    Frame();
    const std::vector<Engine::Vector3> quad = {{-10, -5, 0}, {10, -5, 0}, {-10, 5, 0}, {10, 5, 0}};
    EXPECT_EQ(filter.mesh()->vertices(), quad);
    // Both triangles run clockwise with x to the right and y up, and share the edge between
    // corners 1 and 2. Changing the corner order means changing these indices too.
    EXPECT_EQ(filter.mesh()->triangles(), (std::vector<uint32_t>{0, 2, 1, 2, 3, 1}));
}

// The background has alpha 0, yet the picture must come back with alpha 255, which shows that the
// controller overwrites the alpha it reads.
TEST_F(ScreenRenderTest, ScreenshotLeavesTheCameraDisabledWithoutTargetAndIsOpaque) {
    Gfx::Camera& camera = MakeScreenshotCamera();
    camera.SetBackgroundColor(Engine::Color(0, 1, 0, 0));
    auto& controller = *camera.GetComponent<ScreenshotCameraController>();
    controller.SetCameraSize(2.5f);
    EXPECT_FLOAT_EQ(camera.orthographicSize(), 2.5f);

    auto picture = controller.TakeScreenshot({12, 20});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 12);
    EXPECT_EQ(picture->height(), 20);
    EXPECT_EQ(picture->GetPixel32(6, 10), (Gfx::Color32{0, 255, 0, 255}));
    EXPECT_FALSE(camera.enabled());
    EXPECT_FALSE(camera.targetTexture());

    // One dimension below 1 is enough for a refusal, and the log names the size asked for.
    EXPECT_FALSE(controller.TakeScreenshot({0, 20}));
    EXPECT_TRUE(log.Contains("refused a screenshot of 0 x 20"));
}

}  // namespace
}  // namespace Mirelo
