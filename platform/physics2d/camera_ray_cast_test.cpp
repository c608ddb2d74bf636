/*
 * Checks that casts and the pointer dispatcher follow a scene camera through moving, disabling and
 * destruction. Boxes stand at z = 0 and cameras at z = -10. Screen points come from projecting
 * world points through a camera, so the tests depend on no fixed pixel values. In the dispatcher
 * tests a pointer is set first, then a frame is run, and only then is the hovered object read.
 */
#include "platform/physics2d/camera_ray_cast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/gfx/scene/camera.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/physics2d/pointer_collider_dispatcher.h"

namespace Physics2D {
namespace {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

class CameraRayCastTest : public ::testing::Test {
  protected:
    // Disabled cameras are still read by the casts, and never draw, so no
    // Device is needed.
    Gfx::Camera& MakeCamera(Vector3 position, bool enabled = false) {
        GameObject& go = GameObject::Create("camera");
        go.transform().SetPosition(position);
        Gfx::Camera& camera = go.AddComponent<Gfx::Camera>();
        camera.SetEnabled(enabled);
        return camera;
    }
    // The collider keeps its default 1 x 1 size, so a box at x = 1 covers x from 0.5 to 1.5.
    BoxCollider2D& Box(const std::string& name, Vector3 position, int layer = Layers::Default) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        go.SetLayer(layer);
        return go.AddComponent<BoxCollider2D>();
    }
    static Vector2 ScreenOf(const Gfx::Camera& camera, Vector3 world) {
        Vector3 s = camera.WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // The runtime is given this clock's address, so the clock must be declared first to outlive
    // it.
    Engine::ManualClock clock;
    Engine::Runtime rt{{.clock = &clock}};
};

TEST_F(CameraRayCastTest, CastsThroughTheScreenPointFromTheCameraAsItIsNow) {
    Gfx::Camera& camera = MakeCamera({0, 0, -10});
    Box("ball", {1, 0, 0}, Layers::WaterBall);
    Box("other", {-1, 0, 0});
    Vector2 overBall = ScreenOf(camera, {1, 0, 0});

    // 512 is 1 << 9, a mask with a single layer bit. The ball's layer is expected to pass it, and
    // the box left on the default layer is not.
    RaycastHit2D hit = GetRayIntersection(camera, overBall, 20, 512);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "ball");
    // Camera and box are 10 apart in z, and the ray starts on the near plane, so that part is not
    // counted. The ball is off the camera's axis at x = 1, so the figure holds only for a ray
    // parallel to z.
    EXPECT_NEAR(hit.distance, 10 - camera.nearClipPlane(), 1e-3);
    EXPECT_FALSE(GetRayIntersection(camera, ScreenOf(camera, {-1, 0, 0}), 20, 512));

    // The camera's own ray gives the same hit.
    RaycastHit2D viaRay =
        GetRayIntersection(camera.ScreenPointToRay({overBall.x, overBall.y, 0}), 20, 512);
    EXPECT_EQ(viaRay.collider, hit.collider);
    EXPECT_NEAR(viaRay.distance, hit.distance, 1e-3);

    camera.transform().SetPosition({2, 0, -10});
    // The point showed x = 1 from a camera at x = 0, so it shows x = 3 from x = 2, clear of both
    // boxes. No mask is passed from here on, which lets the default-layer box be hit below.
    std::vector<RaycastHit2D> all = GetRayIntersectionAll(camera, overBall);
    ASSERT_EQ(all.size(), 0u) << "the same screen point now shows world x = 3";
    all = GetRayIntersectionAll(camera, ScreenOf(camera, {-1, 0, 0}));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].collider->name(), "other");
}

TEST_F(CameraRayCastTest, DispatcherFollowsItsCameraUntilTheCameraIsDestroyed) {
    Gfx::Camera& camera = MakeCamera({0, 0, -10});
    Box("box", {0, 0, 0});
    Vector2 over = ScreenOf(camera, {0, 0, 0});
    PointerColliderDispatcher& dispatcher = PointerColliderDispatcher::Current();
    dispatcher.SetCamera(camera);

    dispatcher.SetPointer(PointerState{over, false, false});
    rt.loop().Frame(0.02);
    ASSERT_NE(dispatcher.hoveredObject(), nullptr);
    EXPECT_EQ(dispatcher.hoveredObject()->name(), "box");

    Engine::World::Current().DestroyImmediate(&camera.gameObject());
    // The pointer and the box are unchanged, so the hover can be lost only through the missing
    // camera.
    rt.loop().Frame(0.02);
    EXPECT_EQ(dispatcher.hoveredObject(), nullptr);
}

TEST_F(CameraRayCastTest, DispatcherOnTheMainCameraCastsFromTheOneMarkedMain) {
    // Both cameras are enabled here, unlike the helper's default, so that this one can take over
    // once the marked one is disabled.
    Gfx::Camera& other = MakeCamera({-5, 0, -10}, true);
    Gfx::Camera& main = MakeCamera({5, 0, -10}, true);
    main.SetMainCamera(true);
    main.SetDepth(1);
    Box("left", {-5, 0, 0});
    Box("right", {5, 0, 0});
    PointerColliderDispatcher& dispatcher = PointerColliderDispatcher::Current();
    dispatcher.UseMainCamera();

    // The point is the centre of this camera's view, over "left". The marked camera stands at x =
    // 5 and shows "right" at the same point, so the name tells which camera did the cast.
    dispatcher.SetPointer(PointerState{ScreenOf(other, {-5, 0, 0}), false, false});
    rt.loop().Frame(0.02);
    ASSERT_NE(dispatcher.hoveredObject(), nullptr);
    EXPECT_EQ(dispatcher.hoveredObject()->name(), "right");

    main.SetEnabled(false);
    // No new pointer is set: the same screen point gives "left" because the cast now goes through
    // the remaining enabled camera.
    rt.loop().Frame(0.02);
    ASSERT_NE(dispatcher.hoveredObject(), nullptr);
    EXPECT_EQ(dispatcher.hoveredObject()->name(), "left");
}

}  // namespace
}  // namespace Physics2D
