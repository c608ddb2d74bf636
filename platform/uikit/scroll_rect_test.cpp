// Scroll views: normalised positions, drags, elastic edges and inertia.
#include "platform/uikit/scroll_rect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/uikit/event_system.h"
#include "platform/uikit/rect_mask_2d.h"
#include "platform/uikit/ui_test_support.h"

namespace UiKit {
namespace {

using Engine::Vector2;

// Each test drives pointer 0 through the EventSystem and reads the result back from the content's
// anchored position.
class ScrollRectTest : public Testing::UiTest {
  protected:
    // A 200 x 200 view in the screen's centre (200, 400) over a 200 x 600
    // content hung from its top edge, scrolling vertically.
    ScrollRectTest() {
        RectTransform& viewport = Make("Viewport", &rectOf(MakeCanvas()), {200, 200});
        viewport.gameObject().AddComponent<Image>();
        viewport.gameObject().AddComponent<RectMask2D>();
        scroll = &viewport.gameObject().AddComponent<ScrollRect>();
        content = &Make("Content", &viewport);
        // Both anchors lie on the viewport's top edge, so the width stretches with the viewport
        // while the size delta's 600 is the whole height.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 600});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
    }

    // It is 0 with the content's top at the view's top and grows as the content moves up, reaching
    // 400 (600 of content less 200 of view) at the bottom.
    float y() const { return content->anchoredPosition().y; }
    void Frames(int count, double dt = 1.0 / 60) { runtime.loop().RunFrames(count, dt); }

    EventSystem& events = EventSystem::Current();
    ScrollRect* scroll;
    RectTransform* content;
};

TEST_F(ScrollRectTest, NormalisedPositionsMapToContentPositions) {
    struct Case {
        float normalised;
        float anchoredY;
    };
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f) << "top edge at the top";
    // The position runs against the normalised value: y = (1 - n) * 400, so 0.25 gives 0.75 * 400
    // = 300.
    for (const Case& c : {Case{0, 400}, Case{0.5f, 200}, Case{1, 0}, Case{0.25f, 300}}) {
        SCOPED_TRACE(c.normalised);
        scroll->SetVerticalNormalizedPosition(c.normalised);
        EXPECT_NEAR(y(), c.anchoredY, 1e-3f);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.normalised, 1e-4f);
    }
}

TEST_F(ScrollRectTest, ContentFollowsTheFingerFromThePress) {
    events.PointerDown(0, {200, 400});
    events.PointerMove(0, {200, 405});
    EXPECT_EQ(y(), 0) << "below the drag threshold";
    // The finger is now 50 above the press at 400, and the content moves the full 50: the distance
    // spent under the threshold is not lost.
    events.PointerMove(0, {230, 450});
    EXPECT_TRUE(scroll->dragging());
    EXPECT_NEAR(y(), 50, 1e-3f);
    EXPECT_EQ(content->anchoredPosition().x, 0) << "horizontal scrolling is off";
    events.PointerUp(0, {230, 450});
    EXPECT_FALSE(scroll->dragging());
}

TEST_F(ScrollRectTest, AnElasticEdgeGivesWayLessAndSpringsBack) {
    events.PointerDown(0, {200, 400});
    // With the numbers put in, 1 - 1 / 1.275 is about 0.216, so a pull of 100 moves the content
    // only about 43, downwards and hence negative.
    events.PointerMove(0, {200, 300});
    // Pulled 100 past the top, it goes (1 - 1 / (100 * 0.55 / 200 + 1)) * 200.
    EXPECT_NEAR(y(), -(1 - 1 / 1.275f) * 200, 1e-2f);
    events.PointerUp(0, {200, 300});
    Frames(60);
    EXPECT_NEAR(y(), 0, 0.5f);
}

TEST_F(ScrollRectTest, AClampedViewStopsAtTheEdges) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    events.PointerDown(0, {200, 400});
    events.PointerMove(0, {200, 300});
    EXPECT_EQ(y(), 0);
    // The finger is 600 above the press, but only 400 of the content is hidden, so the move ends
    // there.
    events.PointerMove(0, {200, 1000});
    EXPECT_NEAR(y(), 400, 1e-3f);
}

TEST_F(ScrollRectTest, ReleasedContentCoastsAndSlowsDown) {
    events.PointerDown(0, {200, 300});
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
        // Moving 20 units in each frame of 1/60 s is a finger speed of 1200 units per second, far
        // above the 100 expected below.
        events.PointerMove(0, {200, 300.0f + 20 * i});
        Frames(1);
    }
    events.PointerUp(0, {200, 400});
    const float released = y();
    const float speed = scroll->velocity().y;
    EXPECT_GT(speed, 100);
    Frames(10);
    EXPECT_GT(y(), released);
    EXPECT_LT(scroll->velocity().y, speed);
    // Ten seconds of frames leave time both to coast to the edge and to settle there.
    Frames(600);
    EXPECT_EQ(scroll->velocity().y, 0) << "stops once slower than one unit per second";
    EXPECT_NEAR(y(), 400, 0.5f) << "comes to rest at the bottom edge";
}

TEST_F(ScrollRectTest, ADisabledScrollViewIgnoresDrags) {
    scroll->SetEnabled(false);
    events.PointerDown(0, {200, 400});
    events.PointerMove(0, {200, 480});
    events.PointerUp(0, {200, 480});
    EXPECT_EQ(y(), 0);
    scroll->SetEnabled(true);
    // A fresh press is needed for a new drag; the result of exactly 80 shows that nothing of the
    // ignored drag was kept.
    events.PointerDown(0, {200, 400});
    events.PointerMove(0, {200, 480});
    EXPECT_NEAR(y(), 80, 1e-3f);
}

}  // namespace
}  // namespace UiKit
