// The snapshot share camera: it opens 0.2 s after it is asked with the island
// camera in capture mode; a capture flashes, frames the viewfinder with the
// capture camera, writes a 1029 x 978 JPEG and sends the island share whose
// payload is checked whole; the view closes when the host answers, whatever
// the answer, and stays open while it has not. Also the day count of the
// share's subhead and the throttled capture button.
#include "island/screens/island_share_ui_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/utility/time_stamp_util.h"
#include "island/screens/island_popups_test_fixture.h"
#include "island/world/island_camera_controller.h"
#include "platform/engine/transform.h"
#include "platform/gfx/scene/camera.h"
#include "platform/gfx/image_codec.h"
#include "platform/gfx/texture_2d.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/ui_system.h"

namespace Mirelo::IslandScene {
namespace {

using ::testing::ElementsAre;

// Hands out blank pictures of the size asked for, from a camera of its own.
class FakeCamera : public ScreenshotCameraController {
  public:
    // The sizes asked for, in call order; their count is also the number of captures made.
    std::vector<Engine::Vector2Int> sizes;
    std::shared_ptr<Gfx::Texture2D> TakeScreenshot(Engine::Vector2Int size) override {
        sizes.push_back(size);
        return std::make_shared<Gfx::Texture2D>(size.x, size.y);
    }
};

// Puts the share view of the popup fixture into a scene with a real island camera and a fake
// capture camera, so that the tests can check framing and sizes without rendering a world.
struct ShareCamera : Testing::PopupFixture {
    IslandCameraController* islandCamera = nullptr;
    FakeCamera* capture = nullptr;

    // The 800 high screen is what the framing test divides by the window's height. The cameras can
    // be assigned only after Enter, since share() reads the view from the fixture's popups.
    ShareCamera() {
        UiKit::UiSystem::Current().SetScreenSize(400, 800);
        Enter(Record({}));
        auto& cameraObject = scene.CreateGameObject("IslandCamera");
        // An off-centre position, so that a capture camera left at the origin would fail the
        // position checks.
        cameraObject.transform().SetPosition({1, 2, -10});
        cameraObject.AddComponent<Gfx::Camera>();
        islandCamera = &cameraObject.AddComponent<IslandCameraController>(container);
        auto& captureObject = scene.CreateGameObject("Capture");
        captureObject.AddComponent<Gfx::Camera>().SetEnabled(false);
        capture = &captureObject.AddComponent<FakeCamera>();
        share().islandCameraController = islandCamera;
        share().screenshotCameraController = capture;
        Frames(2);
    }
    IslandShareUIView& share() { return *popups.share; }
    // Take(1) ends the subscription after the first value. The result is read right after
    // subscribing, so it relies on the stream giving its present value at once; without one it
    // reads false.
    bool CaptureMode() {
        bool on = false;
        islandCamera->CaptureMode().Take(1).Subscribe([&on](bool value) { on = value; });
        return on;
    }
    // Runs 0.5 s, well past the 0.2 s opening delay. The ASSERT leaves only this helper, and the
    // calling test goes on.
    void OpenCamera() {
        view->islandShareUIViewModel->TryShowShareCamera();
        RunFor(0.5);
        ASSERT_TRUE(share().isViewOpened());
    }
    std::string CachePath() const { return folder + "/cache/share.jpg"; }
};

// Goes through both replies with one view, which also shows that the camera can be opened again
// after a share.
TEST_F(ShareCamera, TheViewWaitsForTheHostAndClosesOnAnyAnswer) {
    // Holds back the fixture's automatic answer, so that the test decides when the host replies.
    answerShares = false;
    struct Case {
        const char* name;
        std::string reply;
    };
    const Case cases[] = {{"declined", R"({"confirm":false})"}, {"unreadable", "not json"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps shares[0] and the size check about this case alone.
        shares.clear();
        OpenCamera();
        share().Capture();
        RunFor(1);
        ASSERT_EQ(shares.size(), 1u);
        // A long wait without a reply: a view that closed on a timer would be caught here.
        RunFor(5);
        EXPECT_TRUE(share().isViewOpened()) << "no answer yet";
        // The reply carries the guid of the recorded request, which ties it to this share.
        api.Call("receiveResponse", shares[0].guid, c.reply);
        RunFor(0.5);
        EXPECT_FALSE(share().isViewOpened());
    }
}

// Follows one capture from framing to file to payload. It calls Capture directly, so the button's
// throttle plays no part.
TEST_F(ShareCamera, ACaptureFramesTheWindowWritesTheJpegAndSendsTheIslandShare) {
    MakeUser({1}, {});
    // A known size for the zoom check below.
    islandCamera->GetComponent<Gfx::Camera>()->SetOrthographicSize(8);
    OpenCamera();
    EXPECT_TRUE(CaptureMode());
    auto* window = share().cameraWindow.Get();
    ASSERT_NE(window, nullptr);
    // Screen height over window height. A window 400 high would give 2, and the capture camera
    // would then need size 8 / 2 = 4 to show just what the window frames.
    const float scale = 800.0f / window->sizeDelta().y;
    share().Capture();
    RunFor(1);

    ASSERT_THAT(capture->sizes, ElementsAre(Engine::Vector2Int{1029, 978}));
    // The capture camera stands just below the island camera, wherever the
    // player panned it.
    const Engine::Vector3 from = islandCamera->transform().position();
    const Engine::Vector3 at = capture->transform().position();
    EXPECT_FLOAT_EQ(at.x, from.x);
    // The offset is kCaptureOffsetY; the tolerance allows for float rounding.
    EXPECT_NEAR(at.y, from.y - 0.06, 1e-5);
    EXPECT_NEAR(capture->GetComponent<Gfx::Camera>()->orthographicSize(), 8 / scale, 1e-4);

    std::ifstream file(CachePath(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    // Guards the byte reads below, which would run past the end of a missing or empty file.
    ASSERT_GT(bytes.size(), 3u);
    // FF D8 is the start marker of a JPEG, so a file in another format fails even if it can be
    // decoded.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    auto picture = Gfx::DecodeImage(bytes, "share.jpg");
    EXPECT_EQ(picture.width, 1029);
    EXPECT_EQ(picture.height, 978);

    ASSERT_EQ(shares.size(), 1u);
    const Json::Value& payload = shares[0].payload;
    EXPECT_EQ(payload.value("type", std::string()), "island");
    EXPECT_EQ(payload.value("imageUri", std::string()), CachePath());
    // The host's text for a key, with the island's own name filled in.
    EXPECT_EQ(payload.value("title", std::string()),
              R"(text:island_sharepic_title_1line["text:island_1_name"])");
    EXPECT_EQ(payload.value("titleTwoLine", std::string()),
              R"(text:island_sharepic_title_2line["text:island_1_name"])");
    // The argument in brackets is the day count: 0 for an island unlocked today.
    EXPECT_EQ(payload.value("subhead", std::string()), "text:island_sharepic_subtitle[0]");
    EXPECT_EQ(payload.value("description", std::string()), "text:island_sharepic_default_content");
    // Only the prefix is compared, because the date changes with the day the test runs.
    EXPECT_EQ(payload.value("footer", std::string()).rfind("date:", 0), 0u);
    RunFor(0.5);
    EXPECT_FALSE(share().isViewOpened());
    EXPECT_FALSE(CaptureMode());
}

// Differs from the test above in the second MakeUser list, which marks island 1 as completed and
// so switches the description key.
TEST_F(ShareCamera, ACompletedIslandSharesItsConclusion) {
    MakeUser({1}, {1});
    OpenCamera();
    share().Capture();
    RunFor(1);
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].payload.value("description", std::string()), "text:island_1_conclusion");
}

// Taps through the event system, because the throttle sits on the button's click and a direct
// Capture call would bypass it.
TEST_F(ShareCamera, TwoCaptureTapsWithinHalfASecondMakeOneCapture) {
    OpenCamera();
    Frames(2);
    // Corners 0 and 2 lie opposite each other, so their average is the middle of the button.
    const auto corners = UiKit::RectTransform::Of(share().btnCapture->gameObject())->GetWorldCorners();
    const Engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    auto tap = [&centre] {
        UiKit::EventSystem::Current().PointerDown(0, centre);
        UiKit::EventSystem::Current().PointerUp(0, centre);
    };
    tap();
    RunFor(0.25);
    tap();
    // Long enough for a wrongly accepted second tap to finish its capture and be counted.
    RunFor(2);
    EXPECT_EQ(capture->sizes.size(), 1u);
    EXPECT_EQ(shares.size(), 1u);
}

TEST(IslandShareDays, ADayCountsFromTheNextLocalMidnight) {
    using Utility::TimeStampUtil;
    // Derives a local midnight from a fixed moment, so the cases follow the time zone of the
    // machine and not its clock.
    const int64_t midnight = TimeStampUtil::GetDateTimeStamp(1714521600 + 12 * 3600);
    const int64_t hour = 3600;
    struct Case {
        const char* name;
        int64_t created, now, days;
    };
    // Elapsed time and day count differ on purpose: one second across midnight is 1 day, and the
    // week case spans only 6 days and 17 hours but counts 7.
    const Case cases[] = {
        {"unlocked today at midnight", midnight, midnight + 10 * hour, 0},
        {"unlocked late today", midnight + 23 * hour + 59 * 60, midnight + 23 * hour + 59 * 60 + 30, 0},
        {"the next midnight", midnight + 23 * hour + 59 * 60, midnight + 24 * hour, 1},
        {"a second before midnight, then the next day", midnight - 1, midnight, 1},
        {"a week", midnight + 8 * hour, midnight + 7 * 24 * hour + hour, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IslandShareUIViewModel::DaysSinceCreated(c.created, c.now), c.days) << c.name;
}

}  // namespace
}  // namespace Mirelo::IslandScene
