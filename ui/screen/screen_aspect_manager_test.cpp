// Screen metrics: the camera values and their streams, the host binding, and
// the values derived from the screen and the device record.
#include "ui/screen/screen_aspect_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/mesh.h"
#include "ui/screen/screen_test_fixture.h"

namespace Mirelo {
namespace {

using Bridge::Client::DeviceInfo;
using Bridge::Client::StoreType;

struct ScreenAspectManagerTest : Testing::ScreenFixture {};

TEST_F(ScreenAspectManagerTest, SetCameraGivesCameraSizeAndPreferScale) {
    struct Case {
        float size, aspect;
        Engine::Vector2 cameraSize, preferScale;
    };
    // In the last case size 10 at aspect 0.5 is a 10 x 20 view; measured against 5.625 x 10 that
    // is 1.7778 reference views wide and 2 high.
    const Case cases[] = {
        {5, 0.5625f, {5.625f, 10}, {1, 1}},
        {5, 0.75f, {7.5f, 10}, {1.3333333f, 1}},
        {10, 0.5f, {10, 20}, {1.7777778f, 2}},
    };
    for (const Case& c : cases) {
        // One manager serves all cases, so each pass also checks that a new camera fully replaces
        // the previous values.
        screen().SetCamera(MakeCamera(c.size, c.aspect));
        EXPECT_FLOAT_EQ(screen().CurrentCameraSize().x, c.cameraSize.x) << c.aspect;
        EXPECT_FLOAT_EQ(screen().CurrentCameraSize().y, c.cameraSize.y) << c.aspect;
        EXPECT_FLOAT_EQ(screen().PreferScale().x, c.preferScale.x) << c.aspect;
        EXPECT_FLOAT_EQ(screen().PreferScale().y, c.preferScale.y) << c.aspect;
        EXPECT_FLOAT_EQ(screen().Aspect(), c.aspect);
        EXPECT_FLOAT_EQ(screen().OrthographicSize(), c.size);
    }
}

TEST_F(ScreenAspectManagerTest, CameraStreamsReplayAndHearEveryPushAspectFirst) {
    std::vector<std::string> heard;
    auto a = screen().AspectDidChange().Subscribe(
        [&](float v) { heard.push_back("aspect " + std::to_string(v)); });
    auto s = screen().OrthographicSizeDidChange().Subscribe(
        [&](float v) { heard.push_back("size " + std::to_string(v)); });
    // No camera has been set yet, so each subscription replays its initial zero at once.
    ASSERT_EQ(heard, (std::vector<std::string>{"aspect 0.000000", "size 0.000000"}));
    heard.clear();

    Gfx::Camera& camera = MakeCamera(5, 0.5f);
    screen().SetCamera(camera);
    // The same camera is set twice on purpose: a property that drops equal values would push only
    // the first pair.
    screen().SetCamera(camera);
    EXPECT_EQ(heard, (std::vector<std::string>{"aspect 0.500000", "size 5.000000",
                                               "aspect 0.500000", "size 5.000000"}));
    // The callbacks write to the local vector through a reference, and the manager belongs to the
    // fixture, so they are detached before the vector goes away.
    a.Dispose();
    s.Dispose();
}

// The expected values follow from a 1080 x 2340 screen: divided by 3 it is 360 x 780 points, 2340
// / 10 is 234 pixels per unit, 234 / 3 is 78 points per unit, and 1 / 78 is the canvas scale.
TEST_F(ScreenAspectManagerTest, DerivedValuesOnAPhoneWithHostScaleThree) {
    SendDeviceInfo({3, 0, 0, StoreType::GooglePlay});
    EXPECT_FLOAT_EQ(screen().ScaleFactor(), 3);
    EXPECT_EQ(screen().UnscaledScreenSize(), (Engine::Vector2Int{360, 780}));
    EXPECT_FLOAT_EQ(screen().PixelPerUnit(), 234);
    EXPECT_FLOAT_EQ(screen().UnscaledPixelPerUnit(), 78);
    EXPECT_NEAR(screen().PerferedWorldSpaceCanvasScale().x, 0.0128205f, 1e-6);
    EXPECT_NEAR(screen().PerferedWorldSpaceCanvasScale().y, 0.0128205f, 1e-6);
}

TEST_F(ScreenAspectManagerTest, ScaleFactorFallsBackToDensityThenOne) {
    struct Case {
        float hostScale, dpi, expected;
    };
    // The 2.75 case shows that the host wins, since 160 DPI alone would give 1. A host value of 0
    // or -1 falls through to the density, so 320 DPI gives 2, and a density of 0 or -5 falls
    // through to 1.
    const Case cases[] = {
        {3, 480, 3}, {2.75f, 160, 2.75f}, {0, 480, 3}, {-1, 320, 2}, {0, 0, 1}, {0, -5, 1},
    };
    for (const Case& c : cases) {
        SetScreen(1080, 2340, c.dpi);
        SendDeviceInfo({c.hostScale, 0, 0, {}});
        EXPECT_FLOAT_EQ(screen().ScaleFactor(), c.expected) << c.hostScale << " @ " << c.dpi;
    }
    // On a screen of unknown density a zero record still gives finite sizes.
    SetScreen(1080, 2340, 0);
    SendDeviceInfo({0, 0, 0, {}});
    EXPECT_EQ(screen().UnscaledScreenSize(), (Engine::Vector2Int{1080, 2340}));
}

// Leaves the binding to the test, so that the state before BindCallbacks can be observed.
struct ScreenAspectManagerUnbound : Testing::ScreenFixture {
    ScreenAspectManagerUnbound() : ScreenFixture(/*bind=*/false) {}
};

TEST_F(ScreenAspectManagerUnbound, HoldsZerosUntilTheHostValueReachesTheMainThread) {
    auto& f = *this;
    EXPECT_EQ(f.screen().GetDeviceInfo(), (DeviceInfo{0, 0, 0, {}}));
    EXPECT_FLOAT_EQ(f.screen().ScaleFactor(), 3) << "480 DPI stands in for the missing factor";

    f.screen().BindCallbacks();
    EXPECT_EQ(f.screen().GetDeviceInfo(), (DeviceInfo{0, 0, 0, {}}))
        << "the replayed host value waits for the main-thread queue";
    // Running a frame drains the main-thread queue, and only then does the replayed record reach
    // the manager.
    f.Frame();
    EXPECT_EQ(f.screen().GetDeviceInfo(), DeviceInfo::Initial());

    // A value sent from the host's thread must not show up until the next frame, otherwise the
    // record would be written off the main thread.
    f.OnHostThread([&] { f.client().SetDeviceInfo({2.5f, 44, 34, StoreType::China}); });
    EXPECT_EQ(f.screen().GetDeviceInfo(), DeviceInfo::Initial());
    f.Frame();
    EXPECT_EQ(f.screen().GetDeviceInfo(), (DeviceInfo{2.5f, 44, 34, StoreType::China}));
}

TEST_F(ScreenAspectManagerTest, DeviceStreamGivesCurrentThenChangesOnly) {
    // Lets the record replayed by the binding arrive first, so the stream starts at the initial
    // scale of 1 instead of the zero record.
    Frame();
    std::vector<float> heard;
    auto sub = screen().DeviceInfoDidChange().Subscribe(
        [&](const DeviceInfo& info) { heard.push_back(info.scaleFactor); });
    SendDeviceInfo({2, 10, 0, {}});
    // An identical record is dropped, which is why 2 is heard once. The camera streams differ
    // here, as they repeat equal values.
    SendDeviceInfo({2, 10, 0, {}});
    SendDeviceInfo({3, 10, 0, {}});
    EXPECT_EQ(heard, (std::vector<float>{1, 2, 3}));
    sub.Dispose();
}

TEST_F(ScreenAspectManagerTest, UnbindStopsFollowingAndRebindTakesTheLatestValue) {
    SendDeviceInfo({2, 0, 0, {}});
    screen().UnbindCallbacks();
    // Sent while unbound, this record does not reach the manager, but the host side remembers it
    // and replays it to the next binding.
    SendDeviceInfo({3, 0, 0, {}});
    EXPECT_FLOAT_EQ(screen().GetDeviceInfo().scaleFactor, 2);

    int heard = 0;
    // Subscribing here starts the count with the stored scale of 2; the rebind then adds the
    // change to 3.
    auto sub = screen().DeviceInfoDidChange().Subscribe([&](const DeviceInfo&) { ++heard; });
    screen().BindCallbacks();
    Frame();
    EXPECT_FLOAT_EQ(screen().GetDeviceInfo().scaleFactor, 3) << "the host's latest value";
    EXPECT_EQ(heard, 2) << "replay, then one change";
    sub.Dispose();
}

TEST_F(ScreenAspectManagerTest, FullscreenMeshCoversTheCameraAtDepthFifteen) {
    screen().SetCamera(MakeCamera(5, 0.75f));
    auto mesh = screen().FullscreenMesh();
    // Size 5 at aspect 0.75 is a 7.5 x 10 view centred on the origin, hence ±3.75 and ±5. UVs and
    // indices depend on this vertex order, so the three lists have to change together.
    const std::vector<Engine::Vector3> vertices = {
        {-3.75f, -5, 15}, {-3.75f, 5, 15}, {3.75f, -5, 15}, {3.75f, 5, 15}};
    EXPECT_EQ(mesh->vertices(), vertices);
    EXPECT_EQ(mesh->uv(), (std::vector<Engine::Vector2>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(mesh->triangles(), (std::vector<uint32_t>{0, 1, 2, 2, 3, 1}));
}

TEST_F(ScreenAspectManagerTest, ContainerHandsOutOneInstanceUnderBothKeys) {
    // Compares addresses: a second manager behind the interface key would have its own camera and
    // device state, and callers of the two keys would disagree.
    EXPECT_EQ(static_cast<IScreenAspectManager*>(&screen()),
              container.GetObject<IScreenAspectManager>());
}

}  // namespace
}  // namespace Mirelo
