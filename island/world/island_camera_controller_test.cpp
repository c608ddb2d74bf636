// The island camera driven by fake touches on the frame loop's manual clock:
// the first view and zoom ranges, pan bounds, pinch limits with the spring
// back and the snap, fingers over the UI, capture mode, lock and scripted
// moves.
#include "island/world/island_camera_controller.h"

#include <gtest/gtest.h>

#include "core/container/di_container.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/world.h"
#include "platform/gfx/scene/camera.h"
#include "platform/input/touch.h"
#include "platform/tween/tween.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo::IslandScene {
namespace {

using Engine::Vector2;
using Engine::Vector3;

constexpr double kDt = 0.02;

struct IslandCameraTest : ::testing::Test {
    Engine::ManualClock clock;
    Engine::Runtime rt{{.clock = &clock}};
    Input::Touch& touch = Input::Touch::Current();
    DIContainer container;
    Gfx::Camera* camera = nullptr;
    IslandCameraController* controller = nullptr;

    IslandCameraTest() { ScreenAspectManager::Register(container); }

    IslandCameraController& Make(float aspect) {
        Engine::GameObject& object = Engine::World::Current().CreateGameObject("IslandCamera");
        object.transform().SetPosition({0, 0, -10});
        camera = &object.AddComponent<Gfx::Camera>();
        camera->SetAspect(aspect);
        controller = &object.AddComponent<IslandCameraController>(container);
        Frame();
        return *controller;
    }

    void Frame(double dt = kDt) { rt.loop().Frame(dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Down(int id, Vector2 p) { touch.source().PushTouch(id, Input::TouchPhase::Began, p); }
    void Move(int id, Vector2 p) { touch.source().PushTouch(id, Input::TouchPhase::Moved, p); }
    void Up(int id, Vector2 p) { touch.source().PushTouch(id, Input::TouchPhase::Ended, p); }

    // One finger from `from` to `to` over `frames` frames, released there.
    void Drag(Vector2 from, Vector2 to, int frames = 5) {
        Down(1, from);
        Frame();
        for (int i = 1; i <= frames; ++i) {
            Vector2 p = Vector2::LerpUnclamped(from, to, float(i) / float(frames));
            i == frames ? Up(1, p) : Move(1, p);
            Frame();
        }
    }
    // Two fingers about the screen centre, their spread going from `from` to
    // `to` pixels over `frames` frames; held at the end.
    void Pinch(float from, float to, int frames = 5, bool begin = true) {
        const Vector2 c{540, 960};
        if (begin) {
            Down(1, c + Vector2{-from / 2, 0});
            Down(2, c + Vector2{from / 2, 0});
            Frame();
        }
        for (int i = 1; i <= frames; ++i) {
            float d = from + (to - from) * float(i) / float(frames);
            Move(1, c + Vector2{-d / 2, 0});
            Move(2, c + Vector2{d / 2, 0});
            Frame();
        }
    }
    void Release(float spread) {
        const Vector2 c{540, 960};
        Up(1, c + Vector2{-spread / 2, 0});
        Up(2, c + Vector2{spread / 2, 0});
        Frame();
    }
    Vector3 Position() const { return controller->transform().position(); }
};

struct FirstView {
    float aspect, size, minZoom, softMin;
};

TEST_F(IslandCameraTest, FirstViewFixesTheZoomRangesAndPanBounds) {
    for (const FirstView& c :
         {FirstView{0.5625f, 5, 3, 2.5f}, FirstView{0.45f, 6.25f, 4.25f, 4.25f / 1.2f}}) {
        SCOPED_TRACE(c.aspect);
        IslandCameraController& cam = Make(c.aspect);
        EXPECT_FLOAT_EQ(camera->orthographicSize(), c.size);
        EXPECT_FLOAT_EQ(cam.zoomValue(), c.size);
        EXPECT_FLOAT_EQ(cam.minZoom, c.minZoom);
        EXPECT_FLOAT_EQ(cam.maxZoom, c.size);
        EXPECT_FLOAT_EQ(cam.softMinZoom, c.softMin);
        // The view is 5.625 units wide whatever the screen's shape.
        EXPECT_FLOAT_EQ(cam.constraint().x, 2.8125f);
        EXPECT_FLOAT_EQ(cam.constraint().y, c.size);

        cam.ToggleCaptureMode(true);
        EXPECT_FLOAT_EQ(cam.minZoom, 2.2f);
        EXPECT_FLOAT_EQ(cam.maxZoom, c.size);
        EXPECT_FLOAT_EQ(cam.softMinZoom, 2.2f / 1.2f);
        Engine::Object::Destroy(controller->gameObject());
        Frame();
    }
}

TEST_F(IslandCameraTest, WidestViewDoesNotPan) {
    Make(0.5625f);
    Drag({300, 600}, {900, 1500});
    EXPECT_EQ(Position(), (Vector3{0, 0, -10}));
}

TEST_F(IslandCameraTest, PanRangeAtSizeThreeStaysInsideTheFirstView) {
    IslandCameraController& cam = Make(0.5625f);
    cam.DOZoom(3, 0);
    Frame();
    ASSERT_FLOAT_EQ(cam.zoomValue(), 3);

    // A small drag moves the camera against the finger by the world distance.
    const Vector3 a = camera->ScreenToWorldPoint({500, 900, 10});
    const Vector3 b = camera->ScreenToWorldPoint({540, 960, 10});
    Drag({500, 900}, {540, 960});
    EXPECT_NEAR(Position().x, -(b.x - a.x), 1e-4);
    EXPECT_NEAR(Position().y, -(b.y - a.y), 1e-4);

    struct Case {
        Vector2 to;
        Vector2 expected;
    };
    for (const Case& c : {Case{{2000, 960}, {-1.125f, 0}}, Case{{-1000, 960}, {1.125f, 0}},
                          Case{{540, 4000}, {0, -2}}, Case{{540, -3000}, {0, 2}}}) {
        Drag({540, 960}, {540, 960}, 1);
        cam.transform().SetPosition({0, 0, -10});
        Drag({540, 960}, c.to);
        EXPECT_NEAR(Position().x, c.expected.x, 1e-4) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(Position().y, c.expected.y, 1e-4) << c.to.x << "," << c.to.y;
    }
}

TEST_F(IslandCameraTest, PinchBelowTheRangeSpringsBackOnRelease) {
    IslandCameraController& cam = Make(0.5625f);
    Pinch(100, 1000);  // ten times closer: held at the pinch limit
    EXPECT_FLOAT_EQ(cam.zoomValue(), 2.5f);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 2.5f);
    Release(1000);
    ASSERT_TRUE(cam.scaleTweener().IsActive());
    Frames(8);
    EXPECT_GT(cam.zoomValue(), 2.5f);
    EXPECT_LT(cam.zoomValue(), 3.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(cam.zoomValue(), 3.0f);
    EXPECT_FALSE(cam.scaleTweener().IsActive());

    // Released inside the range: nothing starts.
    Pinch(550, 500);
    const float held = cam.zoomValue();
    ASSERT_GT(held, 3.0f);
    Release(500);
    Frames(5);
    EXPECT_FALSE(cam.scaleTweener().IsActive());
    EXPECT_FLOAT_EQ(cam.zoomValue(), held);
}

TEST_F(IslandCameraTest, PinchOutNearTheWidestViewSnapsAndPinchInCancels) {
    IslandCameraController& cam = Make(0.5625f);
    Pinch(600, 1000, 5);  // to 3
    ASSERT_NEAR(cam.zoomValue(), 3.0f, 1e-4);
    // Out to 4.55: within half a unit of 5, so the snap starts.
    Pinch(1000, 1000 * 3 / 4.55f, 1, false);
    ASSERT_TRUE(cam.scaleTweener().IsActive());
    const float snapStart = cam.zoomValue();
    // Pinching further out while it runs changes nothing but the tween.
    Pinch(659, 400, 1, false);
    EXPECT_TRUE(cam.scaleTweener().IsActive());
    EXPECT_GE(cam.zoomValue(), snapStart);
    // Pinching in cancels it and the pinch sets the zoom.
    const float before = cam.zoomValue();
    Pinch(400, 440, 1, false);
    EXPECT_FALSE(cam.scaleTweener().IsActive());
    const float pinched = cam.zoomValue();
    EXPECT_LT(pinched, before);
    Frames(5);
    EXPECT_FLOAT_EQ(cam.zoomValue(), pinched);
    Release(440);

    // Left alone, a snap ends at the widest view after 0.6 s.
    Pinch(1000, 500, 1);
    ASSERT_TRUE(cam.scaleTweener().IsActive());
    Release(500);
    Frames(31);
    EXPECT_FLOAT_EQ(cam.zoomValue(), 5.0f);
    EXPECT_FALSE(cam.scaleTweener().IsActive());
}

TEST_F(IslandCameraTest, FingersOverTheUiDoNotDriveTheCamera) {
    IslandCameraController& cam = Make(0.5625f);
    cam.DOZoom(3, 0);
    Frame();
    auto gui = touch.SetOverGuiTest([](Vector2 p) { return p.y < 200; });

    // Started over the UI: not a camera finger.
    Drag({540, 100}, {900, 1500});
    EXPECT_EQ(Position(), (Vector3{0, 0, -10}));

    // A camera finger drags while a second finger moves over the UI: frozen.
    Down(1, {540, 960});
    Frame();
    Move(1, {600, 1000});
    Frame();
    const Vector3 moved = Position();
    ASSERT_NE(moved, (Vector3{0, 0, -10}));
    Move(1, {700, 1100});
    Frame();
    const Vector3 afterFirst = Position();
    Down(2, {900, 900});
    Frame();
    Move(1, {800, 1200});
    Move(2, {900, 150});
    Frame();
    EXPECT_EQ(Position(), afterFirst);
    EXPECT_FALSE(cam.isHolding());
}

TEST_F(IslandCameraTest, LeavingCaptureModeEndsAtTheWidestView) {
    IslandCameraController& cam = Make(0.5625f);
    bool capture = false;
    auto sub = cam.CaptureMode().Subscribe([&](bool on) { capture = on; });
    cam.ToggleCaptureMode(true);
    EXPECT_TRUE(capture);
    Pinch(200, 500);
    EXPECT_NEAR(cam.zoomValue(), 2.0f, 1e-4);  // below the capture range, above its pinch limit
    Release(500);
    ASSERT_TRUE(cam.scaleTweener().IsActive());  // springing back to 2.2
    cam.ToggleCaptureMode(false);
    EXPECT_FALSE(capture);
    EXPECT_FLOAT_EQ(cam.minZoom, 3.0f);
    Frames(31);
    EXPECT_FLOAT_EQ(cam.zoomValue(), 5.0f);
    sub.Dispose();
}

TEST_F(IslandCameraTest, LockStopsInputButNotScriptedMoves) {
    IslandCameraController& cam = Make(0.5625f);
    cam.DOZoom(3, 0);
    Frame();
    cam.Lock();
    Drag({540, 960}, {900, 1500});
    EXPECT_EQ(Position(), (Vector3{0, 0, -10}));

    int completed = 0;
    cam.InspectPoint(
        InspectConfig({1, 2, 7}, Tween::Ease::Linear, 0.5f, 0.8f, true, [&] { ++completed; }));
    Frames(10);
    EXPECT_EQ(completed, 0);
    EXPECT_GT(Position().x, 0);
    EXPECT_LT(Position().x, 1);
    Frames(20);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(Position().x, 1, 1e-4);
    EXPECT_NEAR(Position().y, 2, 1e-4);
    EXPECT_FLOAT_EQ(Position().z, -10);
    EXPECT_FLOAT_EQ(cam.zoomValue(), 4.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 4.0f);

    // A jump is at once; the zoom value is left as it was.
    cam.InspectPoint(
        InspectConfig({-1, 0.5f, 0}, Tween::Ease::Linear, 1, 0.5f, false, [&] { ++completed; }));
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(Position(), (Vector3{-1, 0.5f, -10}));
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 2.5f);
    EXPECT_FLOAT_EQ(cam.zoomValue(), 4.0f);

    cam.Unlock();
    EXPECT_EQ(cam.state(), IslandCameraController::CameraState::Normal);
}

}  // namespace
}  // namespace Mirelo::IslandScene
