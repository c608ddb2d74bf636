/*
 * Checks the camera conversions against hand-worked points, then renders to confirm that a
 * viewport limits the clear. The OrthoTest cases are pure arithmetic and need no device, while
 * ViewportTest uses the graphics fixture.
 */
#include "platform/gfx/view_params.h"

#include <gtest/gtest.h>

#include "platform/gfx/gfx_test_support.h"
#include "platform/gfx/render_context.h"

namespace Gfx {
namespace {

using Engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(OrthoTest, TheViewSpansSizeUnitsUpAndSizeTimesAspectAcross) {
    // A portrait phone screen, camera 10 units before the plane z = 0.
    ViewParams view = Ortho::MakeView({3, 2, -10}, 5, 1080, 2340);
    const float halfWidth = 5.0f * 1080.0f / 2340.0f;

    ExpectNear(view.WorldToViewportPoint({3, 2, 0}), {0.5f, 0.5f, 10});
    ExpectNear(view.WorldToViewportPoint({3 + halfWidth, 7, 0}), {1, 1, 10});
    // The bottom-left corner: 2 - 5 = -3 in y, and z = 4 lies 14 units from the camera at -10. The
    // depth does not shift x or y, as the view is orthographic.
    ExpectNear(view.WorldToViewportPoint({3 - halfWidth, -3, 4}), {0, 0, 14});
    ExpectNear(view.WorldToScreenPoint({3 + halfWidth, 7, 0}, 1080, 2340), {1080, 2340, 10});
}

TEST(OrthoTest, ScreenPointsMapBackToTheWorldPointsTheyCameFrom) {
    ViewParams view = Ortho::MakeView({-1, 4, -10}, 2.5f, 400, 300);
    // The viewport is the middle half of the target, so the conversions must add its 100-pixel
    // offset: the camera's centre lands on x = 100 + 0.5 * 200 = 200.
    view.viewport = {0.25f, 0, 0.5f, 1};
    for (Vector3 world : {Vector3{-1, 4, 0}, Vector3{0.5f, 3, 2}, Vector3{-3, 5.5f, -1}}) {
        Vector3 screen = view.WorldToScreenPoint(world, 400, 300);
        ExpectNear(view.ScreenToWorldPoint(screen, 400, 300), world);
    }
    EXPECT_EQ(view.PixelRect(400, 300), (RectInt{100, 0, 200, 300}));
}

TEST(OrthoTest, ARotatedCameraTurnsTheView) {
    ViewParams view;
    view.view = Ortho::View({0, 0, -10}, Engine::Quaternion::Euler(0, 0, 90));
    // Size 1 and aspect 1 make the view reach one unit each way, so a point one unit up lands
    // exactly on the right edge.
    view.projection = Ortho::Projection(1, 1, 0.3f, 1000);
    // Turned a quarter anticlockwise, the camera's right is world up.
    ExpectNear(view.WorldToViewportPoint({0, 1, 0}), {1, 0.5f, 10});
}

class ViewportTest : public Testing::GfxTest {};

TEST_F(ViewportTest, AViewClearsAndDrawsOnlyInsideItsViewport) {
    RenderTexture target(16, 8);
    {
        RenderContext context;
        context.BeginView(Testing::ViewOver(target, 1, Engine::Color::blue()));
        ViewParams left = Testing::ViewOver(target, 1, Engine::Color::red());
        left.viewport = {0, 0, 0.5f, 1};
        // This second clear covers columns 0 to 7 only. Were it to ignore the viewport, column 12
        // would turn red as well.
        context.BeginView(left);
    }
    auto pixels = target.ToTexture2D();
    EXPECT_EQ(pixels->GetPixel32(3, 4), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(pixels->GetPixel32(12, 4), (Color32{0, 0, 255, 255}));
}

}  // namespace
}  // namespace Gfx
