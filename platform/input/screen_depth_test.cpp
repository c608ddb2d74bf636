/*
 * Compares screen-to-plane conversion with world points worked out by hand, and with the
 * renderer's own view for the same camera. Orthographic cameras cover position, zoom, aspect and
 * viewport offset, while a hand-built projection covers lines that spread with distance. The last
 * test pins down what callers get when a camera cannot be converted.
 */
#include "platform/input/screen_depth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/view_params.h"

namespace Input {
namespace {

using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

// Compares per axis with a tolerance, as the results pass through a float matrix inverse.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// One camera position, a pixel and the world point it should give; size, aspect and screen are
// fixed by the test that uses it.
struct OrthoCase {
    Vector3 cameraPosition;
    Vector2 screenPoint;
    Vector3 world;
};

class OrthographicDepthTest : public ::testing::TestWithParam<OrthoCase> {};

// A 1080 x 1920 screen and a camera of size 5: 5.625 world units wide.
TEST_P(OrthographicDepthTest, ScreenPointLandsOnPlaneZero) {
    const OrthoCase& c = GetParam();
    ScreenCamera cam =
        ScreenCamera::Orthographic(c.cameraPosition, 5.0f, 0.5625f, {0, 0, 1080, 1920});
    ExpectNear(ScreenDepth{}.Convert(c.screenPoint, cam), c.world);
}

// The screen centre gives the camera's own x and y, and the corners lie 2.8125 and 5 units from
// it. In the last case 810 / 1080 is halfway from centre to right edge, so x = 1 + 0.5 * 2.8125;
// 480 / 1920 is halfway down, so y = 2 - 2.5. The camera's z has no influence.
INSTANTIATE_TEST_SUITE_P(Points, OrthographicDepthTest,
                         ::testing::Values(OrthoCase{{0, 0, -10}, {540, 960}, {0, 0, 0}},
                                           OrthoCase{{0, 0, -10}, {1080, 1920}, {2.8125f, 5, 0}},
                                           OrthoCase{{0, 0, -10}, {0, 0}, {-2.8125f, -5, 0}},
                                           OrthoCase{{1, 2, -10}, {540, 960}, {1, 2, 0}},
                                           OrthoCase{
                                               {1, 2, -3}, {810, 480}, {2.40625f, -0.5f, 0}}));

TEST(ScreenDepthTest, DragBecomesWorldMovementScaledByTheView) {
    // The view is 10 units high, so 192 of 1920 px are 1 unit. The camera's offset of (3, 3) is in
    // both converted points and cancels out.
    ScreenCamera cam = ScreenCamera::Orthographic({3, 3, -10}, 5.0f, 0.5625f, {0, 0, 1080, 1920});
    ScreenDepth depth;
    // 108 px is a tenth of the screen width.
    ExpectNear(depth.ConvertDelta({500, 500}, {608, 692}, cam), {0.5625f, 1.0f, 0});
    // Zoomed in twice as close: half the world movement.
    ScreenCamera closer =
        ScreenCamera::Orthographic({3, 3, -10}, 2.5f, 0.5625f, {0, 0, 1080, 1920});
    ExpectNear(depth.ConvertDelta({500, 500}, {608, 692}, closer), {0.28125f, 0.5f, 0});
}

TEST(ScreenDepthTest, AspectFromThePixelRectAndOffsetViewport) {
    // Aspect 0 makes the camera take 1080 / 1920 from the rect. The viewport's centre is then (100
    // + 540, 200 + 960) and its top right corner (1180, 2120).
    ScreenCamera cam = ScreenCamera::Orthographic({0, 0, -10}, 5.0f, 0.0f, {100, 200, 1080, 1920});
    ExpectNear(ScreenDepth{}.Convert({640, 1160}, cam), {0, 0, 0});
    ExpectNear(ScreenDepth{}.Convert({1180, 2120}, cam), {2.8125f, 5, 0});
}

TEST(ScreenDepthTest, AgreesWithTheRenderersOrthographicView) {
    Gfx::ViewParams view = Gfx::Ortho::MakeView({1.5f, -2, -10}, 4.0f, 720, 1280);
    Rect pixels{0, 0, 720, 1280};
    ScreenCamera ours = ScreenCamera::Orthographic({1.5f, -2, -10}, 4.0f, 0.5625f, pixels);
    ScreenCamera theirs = ScreenCamera::FromMatrix(view.viewProjection(), pixels);
    for (Vector2 p : {Vector2{0, 0}, Vector2{360, 640}, Vector2{700, 100}}) {
        // The 10 is the distance from the camera at z = -10 to the plane z = 0, the default depth
        // of ScreenDepth.
        Vector3 expected = view.ScreenToWorldPoint({p.x, p.y, 10.0f}, 720, 1280);
        ExpectNear(ScreenDepth{}.Convert(p, ours), expected);
        ExpectNear(ScreenDepth{}.Convert(p, theirs), expected);
    }
}

TEST(ScreenDepthTest, PerspectiveCameraHitsThePlaneAlongItsRay) {
    // 90 degrees of view, square, near 1, far 100, at z = -10 looking along +z.
    Engine::Matrix4x4 projection;
    float n = 1, f = 100;
    projection.at(0, 0) = 1;
    projection.at(1, 1) = 1;
    // These two entries send view z -1 to clip depth -1 and view z -100 to 1, after the division
    // by w.
    projection.at(2, 2) = -(f + n) / (f - n);
    projection.at(2, 3) = -2 * f * n / (f - n);
    // Makes w the distance in front of the camera, which gives the perspective. The matrix starts
    // as identity, so the 1 at (3, 3) has to be cleared as well.
    projection.at(3, 2) = -1;
    projection.at(3, 3) = 0;
    Engine::Matrix4x4 view;
    view.at(2, 2) = -1;
    view.at(2, 3) = -10;
    ScreenCamera cam = ScreenCamera::FromMatrix(projection * view, {0, 0, 500, 500});
    ExpectNear(ScreenDepth{}.Convert({250, 250}, cam), {0, 0, 0});
    // At 90 degrees the half width equals the distance: 10 units to z = 0, so the corner is at
    // (10, 10), and 20 units to z = 10 below.
    ExpectNear(ScreenDepth{}.Convert({500, 500}, cam), {10, 10, 0});
    // A plane farther away spreads the same screen point wider.
    ExpectNear(ScreenDepth{.depth = 10}.Convert({500, 500}, cam), {20, 20, 10});
}

TEST(ScreenDepthTest, DegenerateCameraFallsBack) {
    ScreenDepth depth{.depth = 2};
    // Starts at a value no fallback yields, so the check can tell an untouched result from a zero
    // one.
    Vector3 out{7, 7, 7};
    ScreenCamera flat = ScreenCamera::Orthographic({0, 0, -10}, 0.0f, 0.5625f, {0, 0, 1080, 1920});
    EXPECT_FALSE(depth.TryConvert({10, 10}, flat, out));
    EXPECT_EQ(out, Vector3(7, 7, 7));
    EXPECT_EQ(depth.Convert({10, 10}, flat), Vector3(0, 0, 2));
    ScreenCamera empty = ScreenCamera::Orthographic({0, 0, -10}, 5.0f, 0.5625f, {0, 0, 0, 0});
    EXPECT_FALSE(depth.TryConvert({10, 10}, empty, out));
    ScreenCamera ok = ScreenCamera::Orthographic({0, 0, -10}, 5.0f, 0.5625f, {0, 0, 1080, 1920});
    EXPECT_EQ(depth.ConvertDelta({0, 0}, {10, 10}, empty), Vector3::zero());
    // The screen centre lies on the camera's axis, so x and y are 0 and z is the depth of 2.
    EXPECT_TRUE(depth.TryConvert({540, 960}, ok, out));
    ExpectNear(out, {0, 0, 2});
}

}  // namespace
}  // namespace Input
