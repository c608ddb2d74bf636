/*
 * Scripts raw touches, mouse, wheel and key input frame by frame and checks the fingers, flags and
 * events that come out. Input pushed into the source shows no effect until the next Frame(), so a
 * step here is a push, one frame, then a check. A test reads results from a subscribed handler,
 * from the finger Stroke returns, or through FindFinger after the frame. With 0.02 s frames and
 * the fixture's scaling factor of 1, ages and distances can be worked out by hand, and the table
 * cases sit on or just beside the thresholds. Event order is compared through EventLog, whose
 * Take() also empties it, so each check covers just the frames since the last one.
 */
#include "platform/input/touch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/engine/log.h"
#include "platform/input/finger_filter.h"
#include "platform/input/touch_test_fixture.h"

namespace Input {
namespace {

using Engine::Vector2;
using Testing::EventLog;
using Testing::TouchFixture;
using Strings = std::vector<std::string>;

// ---- tap, hold and swipe

struct ReleaseCase {
    // Becomes the test's name as well as the failure message, so two cases must still differ after
    // punctuation and spaces turn into underscores.
    const char* name;
    float dpi;         // screen DPI; reference DPI is 200
    int frames;        // frames of 0.02 s from down to release
    Vector2 movement;  // moved evenly over those frames
    // Both false is a valid outcome: a release too late for a tap and too slow for a swipe.
    bool tap, swipe;
};

class ReleaseClassTest : public TouchFixture, public ::testing::WithParamInterface<ReleaseCase> {};

// The down frame has age 0, so a release after n more frames comes at n * 0.02 s: 5 frames give
// 0.1 s, 10 give exactly the 0.2 s tap limit and 11 give 0.22 s.
TEST_P(ReleaseClassTest, ReleaseIsClassedByTimeAndScaledDistance) {
    const ReleaseCase& c = GetParam();
    // Replaces the fixture's screen before the stroke, since the scaling factor has to be in
    // effect when the release is classed.
    touch.source().SetScreen({1000, 2000, c.dpi});
    Vector2 from{300, 300};
    Finger f = Stroke(1, from, from + c.movement, c.frames);
    EXPECT_TRUE(f.up());
    EXPECT_EQ(f.tap(), c.tap) << c.name;
    EXPECT_EQ(f.swipe(), c.swipe) << c.name;
}

// Both limits are inclusive: 0.2 s is still a tap, and (30, 40) is 50 px long and already a swipe.
// In the 1 s drags just the last 0.2 s, 10 frames, counts: 300 px is 6 a frame, so 60 passes,
// while 200 px is 4 a frame, so 40 fails. The factor is 200 / DPI: 80 px at 400 become 40, 30 px
// at 100 become 60, and with no DPI 200 / 160 turns 44 px into 55.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, ReleaseClassTest,
    ::testing::Values(
        ReleaseCase{"quick still press", 200, 5, {0, 0}, true, false},
        ReleaseCase{"press of exactly the tap time", 200, 10, {0, 0}, true, false},
        ReleaseCase{"press just past the tap time", 200, 11, {0, 0}, false, false},
        ReleaseCase{"quick short move", 200, 5, {49, 0}, true, false},
        ReleaseCase{"quick move of the swipe distance", 200, 5, {30, 40}, false, true},
        ReleaseCase{"slow drag still moving at release", 200, 50, {300, 0}, false, true},
        ReleaseCase{"slow drag too slow at release", 200, 50, {200, 0}, false, false},
        ReleaseCase{"high DPI halves the distance", 400, 5, {80, 0}, true, false},
        ReleaseCase{"low DPI doubles the distance", 100, 5, {30, 0}, false, true},
        ReleaseCase{"unknown DPI uses the default", 0, 5, {44, 0}, false, true}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in a parameter name, so "quick still
        // press" is registered as quick_still_press.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The finger covers 300 px in 0.1 s, then rests longer than the 0.2 s swipe span, so its recent
// movement is zero at release. At 0.42 s it is also too old for a tap.
TEST_F(TouchFixture, FingerThatRestsBeforeLiftingIsNeitherTapNorSwipe) {
    Down(1, {100, 100});
    Frame();
    for (int i = 1; i <= 5; ++i) {
        Move(1, {100.0f + 60.0f * float(i), 100});
        Frame();
    }
    Frames(15);  // 0.3 s still
    Finger released;
    auto sub = touch.OnFingerUp.Subscribe([&](const Finger& f) { released = f; });
    Up(1, {400, 100});
    Frame();
    EXPECT_FALSE(released.tap());
    EXPECT_FALSE(released.swipe());
    // The total since the down survives the rest; a large total delta alone does not make a swipe.
    EXPECT_EQ(released.SwipeScreenDelta(), Vector2(300, 0));
}

TEST_F(TouchFixture, ReferenceDpiScalesTheThresholds) {
    touch.source().SetScreen({1080, 1920, 480.0f});
    touch.SetReferenceDpi(2.75f * 160.0f);
    EXPECT_FLOAT_EQ(touch.ScalingFactor(), 440.0f / 480.0f);
    // 52 px at a factor of 0.9167 is 47.7 scaled: under the swipe distance.
    EXPECT_TRUE(Stroke(1, {0, 0}, {52, 0}, 3).tap());
    // With reference and screen DPI equal the factor is 1, so the same 52 px now reach the 50 px
    // limit.
    touch.SetReferenceDpi(480.0f);
    EXPECT_TRUE(Stroke(2, {0, 0}, {52, 0}, 3).swipe());
}

// With a time scale of 0, game time stands still. The second press lasts 0.4 s of unscaled time
// and must fail as a tap; measured on scaled time its age would stay 0 and it would pass.
TEST_F(TouchFixture, TapsAreClassedOnUnscaledTime) {
    rt.loop().SetTimeScale(0.0f);
    EXPECT_TRUE(Stroke(1, {10, 10}, {10, 10}, 5).tap());
    EXPECT_FALSE(Stroke(2, {10, 10}, {10, 10}, 20).tap());
}

// ---- multi-tap

struct MultiTapCase {
    const char* name;
    int gapFrames;  // frames between the first release and the second down
    Vector2 secondAt;
    // 1 means the count started again, 2 that the second tap continued the first.
    int secondCount;
};

class MultiTapTest : public TouchFixture, public ::testing::WithParamInterface<MultiTapCase> {};

// The two strokes use different ids, so the count follows time and place, not the finger id.
TEST_P(MultiTapTest, SecondTapCountsOnOnlyWhenCloseInTimeAndPlace) {
    const MultiTapCase& c = GetParam();
    EXPECT_EQ(Stroke(1, {500, 500}, {500, 500}, 3).tapCount(), 1);
    Frames(c.gapFrames);
    EXPECT_EQ(Stroke(2, c.secondAt, c.secondAt, 3).tapCount(), c.secondCount) << c.name;
}

// Distance and interval are inclusive too: (530, 540) is 50 px away and counts, (560, 500) is 60
// px away and does not. The interval runs from release to release: a gap of 21 gives 25 frames,
// 0.5 s, and 22 gives 0.52 s.
INSTANTIATE_TEST_SUITE_P(
    Window, MultiTapTest,
    ::testing::Values(MultiTapCase{"same place soon", 2, {500, 500}, 2},
                      MultiTapCase{"near place soon", 2, {530, 540}, 2},
                      MultiTapCase{"far place soon", 2, {560, 500}, 1},
                      // The second release comes 0.02 * (gap + 4) s after the first.
                      MultiTapCase{"release at the interval", 21, {500, 500}, 2},
                      MultiTapCase{"release after the interval", 22, {500, 500}, 1}));

TEST_F(TouchFixture, QuickTapsKeepCountingAndAWaitStartsAgain) {
    std::vector<int> counts;
    auto sub =
        touch.OnFingerTap.Subscribe([&](const Finger& f) { counts.push_back(f.tapCount()); });
    for (int i = 0; i < 3; ++i)
        Stroke(i + 1, {200, 200}, {200, 200}, 2);
    // With the next stroke's own 3 frames this puts 0.86 s between releases, past the 0.5 s
    // interval, so the count returns to 1.
    Frames(40);
    Stroke(9, {200, 200}, {200, 200}, 2);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1}));
}

// ---- swipe and drag

TEST_F(TouchFixture, SwipeEventCarriesTheDeltaSinceDownBeforeUp) {
    // The delta runs from the down at (100, 100) to the release point, including the 150 px that
    // arrive with the release itself.
    EventLog log(touch);
    std::vector<Vector2> swipes;
    auto sub = touch.OnFingerSwipe.Subscribe(
        [&](const Finger& f) { swipes.push_back(f.SwipeScreenDelta()); });
    Down(4, {100, 100});
    Frame();
    Move(4, {250, 130});
    Frame();
    // Discards the down and move frames so that the comparison below sees the release frame alone.
    log.Take();
    Up(4, {400, 160});
    Frame();
    EXPECT_EQ(log.Take(), (Strings{"Update:4", "Swipe:4", "Up:4"}));
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0], Vector2(300, 60));
}

// The frame deltas must add up to the total: 10 + 0 + 20 + 5 = 35 in x. That holds because the
// release frame also sends an update carrying its last 5 px.
TEST_F(TouchFixture, DragReportsFrameDeltasAndTotalDeltaEveryHeldFrame) {
    std::vector<Vector2> deltas, totals;
    std::vector<bool> ups;
    auto sub = touch.OnFingerUpdate.Subscribe([&](const Finger& f) {
        deltas.push_back(f.ScreenDelta());
        totals.push_back(f.SwipeScreenDelta());
        ups.push_back(f.up());
    });
    Down(1, {0, 0});
    Frame();
    Move(1, {10, 0});
    Frame();
    Frame();  // held still
    Move(1, {30, 5});
    Frame();
    Up(1, {35, 5});
    Frame();
    // The released finger is dropped at the start of this frame, so no sixth update is recorded.
    Frame();  // gone
    EXPECT_EQ(deltas, (std::vector<Vector2>{{0, 0}, {10, 0}, {0, 0}, {20, 5}, {5, 0}}));
    EXPECT_EQ(totals, (std::vector<Vector2>{{0, 0}, {10, 0}, {10, 0}, {30, 5}, {35, 5}}));
    EXPECT_EQ(ups, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(touch.FingerCount(), 0u);
}

// The delta is measured from the previous frame's position, not from the move before: (9, 3) from
// (0, 0), where the step from (5, 0) would give (4, 3).
TEST_F(TouchFixture, SeveralMovesInOneFrameGiveOneDeltaToTheLast) {
    Down(1, {0, 0});
    Frame();
    Move(1, {5, 0});
    Move(1, {9, 3});
    Frame();
    const Finger* f = touch.FindFinger(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ScreenDelta(), Vector2(9, 3));
    EXPECT_EQ(f->lastScreenPosition(), Vector2(0, 0));
}

TEST_F(TouchFixture, SnapshotsGiveMovementOverARecentSpan) {
    Down(1, {0, 0});
    Frame();
    for (int i = 1; i <= 20; ++i) {
        Move(1, {10.0f * float(i), 0});
        Frame();
    }
    const Finger* f = touch.FindFinger(1);
    ASSERT_NE(f, nullptr);
    // 10 px per 0.02 s frame: 50 px in the last 0.1 s.
    EXPECT_NEAR(f->GetSnapshotScreenDelta(0.1f).x, 50.0f, 1e-3f);
    // The argument here is an age counted from the down, not a span back from now. Age 0.05 s lies
    // halfway between the snapshots at 0.04 s (20 px) and 0.06 s (30 px), hence 25.
    EXPECT_NEAR(f->GetSnapshotScreenPosition(0.05f).x, 25.0f, 1e-3f);
    // Before the finger went down: its start.
    EXPECT_EQ(f->GetSnapshotScreenDelta(5.0f), Vector2(200, 0));
}

// The finger is held for 4 s, four times the default snapshotDuration, so old snapshots must have
// been trimmed while recent queries stay exact.
TEST_F(TouchFixture, SnapshotsKeepOnlyTheConfiguredSpan) {
    Down(1, {0, 0});
    Frame();
    for (int i = 1; i <= 200; ++i) {
        Move(1, {float(i), 0});
        Frame();
    }
    const Finger* f = touch.FindFinger(1);
    ASSERT_NE(f, nullptr);
    // 1 s at 0.02 s a frame, plus the one just older than the span.
    EXPECT_LE(f->snapshots().size(), 52u);
    EXPECT_NEAR(f->GetSnapshotScreenDelta(0.5f).x, 25.0f, 1e-3f);
}

// ---- begin and end within one frame

TEST_F(TouchFixture, FingerThatBeganAndEndedBetweenFramesIsDownAndUpInOneFrame) {
    // Down and up are both applied in the same Input phase, so one finger carries both flags. It
    // still gets an update, and its age of 0 is within the tap time.
    EventLog log(touch);
    Finger seen;
    auto sub = touch.OnFingerUp.Subscribe([&](const Finger& f) { seen = f; });
    Down(3, {50, 60});
    Up(3, {50, 60});
    Frame();
    EXPECT_EQ(log.Take(), (Strings{"Down:3", "Update:3", "Tap:3", "Up:3"}));
    EXPECT_TRUE(seen.down());
    EXPECT_TRUE(seen.up());
    EXPECT_EQ(seen.age(), 0.0f);
    Frame();
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(touch.FingerCount(), 0u);
}

// The start position comes from the down event even though the finger has moved by the end of that
// frame, so the 100 px count in full towards the swipe.
TEST_F(TouchFixture, FlickWithinOneFrameIsASwipeFromWhereItBegan) {
    Finger seen;
    auto sub = touch.OnFingerUp.Subscribe([&](const Finger& f) { seen = f; });
    Down(3, {50, 60});
    Up(3, {150, 60});
    Frame();
    EXPECT_TRUE(seen.swipe());
    EXPECT_EQ(seen.SwipeScreenDelta(), Vector2(100, 0));
}

// One id cannot be both a released finger and a new one in the same frame. The second down is held
// back, and the next frame first drops the old finger, then starts a new one at (80, 80).
TEST_F(TouchFixture, IdPressedAgainInItsReleaseFrameStartsOnTheNextFrame) {
    EventLog log(touch);
    Down(1, {10, 10});
    Up(1, {10, 10});
    Down(1, {80, 80});
    Frame();
    EXPECT_EQ(log.Take(), (Strings{"Down:1", "Update:1", "Tap:1", "Up:1"}));
    Frame();
    EXPECT_EQ(log.Take(), (Strings{"Down:1", "Update:1"}));
    const Finger* f = touch.FindFinger(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->startScreenPosition(), Vector2(80, 80));
    EXPECT_TRUE(f->set());
}

// ---- events

TEST_F(TouchFixture, EventsFireDownsThenUpdatesThenReleases) {
    EventLog log(touch);
    Down(1, {0, 0});
    Frame();
    Down(2, {100, 0});
    // Pushed after finger 2's down, yet its tap and up come last: each kind of event runs over the
    // fingers before the next kind starts, and updates follow the order in which fingers went
    // down.
    Up(1, {0, 0});
    Frame();
    EXPECT_EQ(log.Take(),
              (Strings{"Down:1", "Update:1", "Down:2", "Update:1", "Update:2", "Tap:1", "Up:1"}));
}

TEST_F(TouchFixture, HeldFingerBecomesOldOnceAtTheHeldThreshold) {
    std::vector<float> ages;
    auto sub = touch.OnFingerOld.Subscribe([&](const Finger& f) { ages.push_back(f.age()); });
    Down(1, {0, 0});
    Frames(25);  // the down frame, then 24 more: age 0.48
    EXPECT_TRUE(ages.empty());
    Frame();
    // Keeps holding for another 0.6 s to show that the event does not repeat.
    Frames(30);
    ASSERT_EQ(ages.size(), 1u);
    EXPECT_NEAR(ages[0], 0.5f, 1e-4f);
}

// At 0.02 s without movement this would be a tap if it had ended normally. OnFingerUp still fires,
// so a listener that pairs downs with ups stays balanced.
TEST_F(TouchFixture, CancelledTouchComesUpWithoutTap) {
    EventLog log(touch);
    Finger seen;
    auto sub = touch.OnFingerUp.Subscribe([&](const Finger& f) { seen = f; });
    Down(1, {0, 0});
    Frame();
    touch.source().PushTouch(1, TouchPhase::Cancelled, {0, 0});
    Frame();
    EXPECT_EQ(log.Take(), (Strings{"Down:1", "Update:1", "Update:1", "Up:1"}));
    EXPECT_TRUE(seen.cancelled());
    EXPECT_FALSE(seen.tap());
}

TEST_F(TouchFixture, ThrowingHandlerIsLoggedAndOthersStillRun) {
    Engine::LogCapture capture;
    int reached = 0;
    // Subscribed before the counting handler, so an exception that escaped the dispatch would keep
    // that one from running.
    auto a = touch.OnFingerTap.Subscribe([](const Finger&) { throw std::runtime_error("boom"); });
    auto b = touch.OnFingerTap.Subscribe([&](const Finger&) { ++reached; });
    Stroke(1, {0, 0}, {0, 0}, 2);
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(capture.Contains(Engine::LogType::Exception, "boom"));
}

TEST_F(TouchFixture, HandlerRemovedDuringDispatchIsNotCalledAgain) {
    int second = 0;
    // Declared ahead of the first handler, which captures it by reference, and filled in
    // afterwards. The first handler runs first and ends this subscription before its turn in the
    // same dispatch.
    Subscription b;
    auto a = touch.OnFingerDown.Subscribe([&](const Finger&) { b.Reset(); });
    b = touch.OnFingerDown.Subscribe([&](const Finger&) { ++second; });
    Down(1, {0, 0});
    Frame();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(touch.OnFingerDown.SubscriberCount(), 1u);
}

// Leaving the inner scope destroys the handle, so the second stroke goes uncounted.
TEST_F(TouchFixture, SubscriptionEndsWithItsHandle) {
    int taps = 0;
    {
        auto sub = touch.OnFingerTap.Subscribe([&](const Finger&) { ++taps; });
        Stroke(1, {0, 0}, {0, 0}, 2);
    }
    Stroke(2, {0, 0}, {0, 0}, 2);
    EXPECT_EQ(taps, 1);
}

// Disposing the observable's subscription must also remove the handler from the event, which the
// final HasSubscribers check confirms.
TEST_F(TouchFixture, ObservableFormDeliversUntilDisposed) {
    std::vector<int> tapped;
    Rx::Disposable d = touch.OnFingerTap.AsObservable().Subscribe(
        [&](const Finger& f) { tapped.push_back(f.index()); });
    Stroke(5, {0, 0}, {0, 0}, 2);
    d.Dispose();
    Stroke(6, {0, 0}, {0, 0}, 2);
    EXPECT_EQ(tapped, (std::vector<int>{5}));
    EXPECT_FALSE(touch.OnFingerTap.HasSubscribers());
}

// ---- mouse

TEST_F(TouchFixture, MouseIsOneFingerWhileAnyButtonIsHeld) {
    // The buttons share one finger: pressing the right one sends no second down, and letting go of
    // the left one sends no up while the right is held. The press lasts 0.06 s and moves 30 px, so
    // it ends as a tap.
    EventLog log(touch);
    InputSource& src = touch.source();
    src.SetMousePosition({100, 100});
    src.SetMouseButton(MouseButton::Left, true);
    Frame();
    src.SetMouseButton(MouseButton::Right, true);
    src.SetMousePosition({130, 100});
    Frame();
    src.SetMouseButton(MouseButton::Left, false);
    Frame();
    const Finger* f = touch.FindFinger(InputSource::kMouseFingerId);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isMouse());
    EXPECT_TRUE(f->set());
    EXPECT_EQ(f->SwipeScreenDelta(), Vector2(30, 0));
    src.SetMouseButton(MouseButton::Right, false);
    Frame();
    EXPECT_EQ(log.Take(), (Strings{"Down:-1", "Update:-1", "Update:-1", "Update:-1", "Update:-1",
                                   "Tap:-1", "Up:-1"}));
}

TEST_F(TouchFixture, MouseClickIsATap) {
    int taps = 0;
    auto sub = touch.OnFingerTap.Subscribe([&](const Finger& f) { taps += f.isMouse() ? 1 : 0; });
    touch.source().SetMousePosition({40, 40});
    touch.source().SetMouseButton(MouseButton::Left, true);
    Frame();
    touch.source().SetMouseButton(MouseButton::Left, false);
    Frame();
    EXPECT_EQ(taps, 1);
}

// Steps within a frame add up to 1.5, yet the ratio is 0.9 and not 0.85: the direction of the
// wheel sets the pinch, not the amount. With no fingers the base pinch is 1, and a sensitivity of
// 0 leaves it there.
TEST_F(TouchFixture, WheelIsAPinchForOneFrame) {
    touch.source().AddMouseWheel(1.0f);
    touch.source().AddMouseWheel(0.5f);
    Frame();
    EXPECT_FLOAT_EQ(touch.wheelDelta(), 1.5f);
    EXPECT_FLOAT_EQ(touch.GetPinchRatio({}, 0.1f), 0.9f);
    EXPECT_FLOAT_EQ(touch.GetPinchScale({}, 0.1f), 1.1f);
    EXPECT_FLOAT_EQ(touch.GetPinchRatio({}), 1.0f);
    // No wheel input arrives before this frame, so the delta of the last one is gone and the ratio
    // is back at 1.
    Frame();
    EXPECT_FLOAT_EQ(touch.GetPinchRatio({}, 0.1f), 1.0f);
    touch.source().AddMouseWheel(-1.0f);
    Frame();
    EXPECT_FLOAT_EQ(touch.GetPinchRatio({}, 0.1f), 1.1f);
    EXPECT_FLOAT_EQ(touch.GetPinchScale({}, 0.1f), 0.9f);
}

// Turning the mouse off mid-press ends the finger on the next frame as cancelled, so it cannot
// turn into a tap, and the wheel step queued beside it is dropped.
TEST_F(TouchFixture, MouseTurnedOffIsIgnoredAndAHeldMouseFingerLifts) {
    touch.source().SetMouseButton(MouseButton::Left, true);
    Frame();
    ASSERT_NE(touch.FindFinger(InputSource::kMouseFingerId), nullptr);
    TouchSettings s = touch.settings();
    s.useMouse = false;
    touch.SetSettings(s);
    touch.source().AddMouseWheel(1.0f);
    Frame();
    const Finger* f = touch.FindFinger(InputSource::kMouseFingerId);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->up());
    EXPECT_TRUE(f->cancelled());
    EXPECT_EQ(touch.wheelDelta(), 0.0f);
    // A fresh press, not just the old held state, must be ignored as well; the cancelled finger
    // has been dropped by then, leaving none.
    touch.source().SetMouseButton(MouseButton::Left, false);
    touch.source().SetMouseButton(MouseButton::Left, true);
    Frame();
    EXPECT_EQ(touch.FingerCount(), 0u);
}

// ---- over the UI

class OverGuiTest : public TouchFixture {
  protected:
    // The UI covers the left strip x < 100.
    Subscription gui = touch.SetOverGuiTest([](Vector2 p) { return p.x < 100; });
};

TEST_F(OverGuiTest, StartedOverGuiIsFixedAtDownAndIsOverGuiFollowsTheFinger) {
    Down(1, {50, 50});
    Down(2, {200, 50});
    Frame();
    // These pointers stay usable across the next frame because Touch owns each finger on the heap
    // and keeps it until the frame after its release.
    const Finger* a = touch.FindFinger(1);
    const Finger* b = touch.FindFinger(2);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->StartedOverGui());
    EXPECT_TRUE(a->IsOverGui());
    EXPECT_FALSE(b->StartedOverGui());
    EXPECT_FALSE(b->IsOverGui());
    Move(1, {300, 50});
    Move(2, {60, 50});
    Frame();
    EXPECT_TRUE(a->StartedOverGui());
    EXPECT_FALSE(a->IsOverGui());
    EXPECT_FALSE(b->StartedOverGui());
    EXPECT_TRUE(b->IsOverGui());

    // After the moves, finger 1 started over the UI but has left it, and finger 2 is the reverse.
    // Each filter therefore keeps a different one, and both conditions together keep none.
    FingerFilter use;  // default: ignore fingers that started over the UI
    EXPECT_EQ(use.GetFingers(touch), (FingerList{b}));
    FingerFilter overNow{.ignoreStartedOverGui = false, .ignoreIsOverGui = true};
    EXPECT_EQ(overNow.GetFingers(touch), (FingerList{a}));
    EXPECT_EQ(touch.GetFingers(true, true), FingerList{});
    EXPECT_EQ(touch.GetFingers().size(), 2u);
}

// The over-UI test runs on the release position before the events fire, so a tap handler can rely
// on IsOverGui to ignore taps meant for the UI.
TEST_F(OverGuiTest, TapReleasedOverTheUiReportsIt) {
    bool over = false;
    auto sub = touch.OnFingerTap.Subscribe([&](const Finger& f) { over = f.IsOverGui(); });
    Stroke(1, {20, 20}, {20, 20}, 2);
    EXPECT_TRUE(over);
}

// The points tell the two tests apart: (10, 500) is inside the older strip alone, (500, 10) inside
// the newer one alone. At the end (10, 10) lies in both areas yet reads false, so ending the newer
// registration does not bring the older back.
TEST_F(OverGuiTest, EndingARegistrationClearsOnlyItsOwnTest) {
    EXPECT_TRUE(touch.PointOverGui({10, 10}));
    Subscription later = touch.SetOverGuiTest([](Vector2 p) { return p.y < 100; });
    gui.Reset();  // the older one: must not undo the newer
    EXPECT_FALSE(touch.PointOverGui({10, 500}));
    EXPECT_TRUE(touch.PointOverGui({500, 10}));
    later.Reset();
    EXPECT_FALSE(touch.PointOverGui({10, 10}));
}

TEST_F(OverGuiTest, ThrowingTestIsLoggedAndReadsAsNotOver) {
    Engine::LogCapture capture;
    // The new test is registered before the old handle is overwritten, which works because an
    // earlier registration ending leaves a later one in place.
    gui = touch.SetOverGuiTest([](Vector2) -> bool { throw std::runtime_error("raycast failed"); });
    Down(1, {10, 10});
    Frame();
    EXPECT_FALSE(touch.FindFinger(1)->StartedOverGui());
    EXPECT_TRUE(capture.Contains(Engine::LogType::Exception, "raycast failed"));
}

// With too few fingers the filter gives an empty list, not a partial one, so a two-finger gesture
// need not check the count itself.
TEST_F(TouchFixture, RequiredFingerCountFilter) {
    FingerFilter two{.requiredFingerCount = 2};
    Down(1, {0, 0});
    Frame();
    EXPECT_TRUE(two.GetFingers(touch).empty());
    Down(2, {10, 0});
    Frame();
    EXPECT_EQ(two.GetFingers(touch).size(), 2u);
    // Finger 1 is still in the frame's list when it lifts; this option removes it for callers that
    // want held fingers.
    FingerFilter held{.ignoreUpFingers = true};
    Up(1, {0, 0});
    Frame();
    EXPECT_EQ(held.GetFingers(touch), (FingerList{touch.FindFinger(2)}));
}

// ---- bad input

TEST_F(TouchFixture, MalformedTouchStreamsAreLoggedAndRepaired) {
    // Five faults are fed in, and each must log at least one warning: an up without a down, a move
    // without a begin, a begin while down, a position that is not a number, and a touch using the
    // id reserved for the mouse.
    Engine::LogCapture capture;
    EventLog log(touch);
    Up(7, {0, 0});  // never went down
    Frame();
    EXPECT_TRUE(log.Take().empty());
    Move(8, {5, 5});  // no begin: taken as a new finger
    Frame();
    EXPECT_EQ(log.Take(), (Strings{"Down:8", "Update:8"}));
    Down(8, {9, 9});  // begin while down: a move
    Frame();
    EXPECT_EQ(touch.FindFinger(8)->ScreenDelta(), Vector2(4, 4));
    touch.source().PushTouch(9, TouchPhase::Began, {std::nanf(""), 0});
    touch.source().PushTouch(InputSource::kMouseFingerId, TouchPhase::Began, {0, 0});
    Frame();
    EXPECT_EQ(touch.FindFinger(9), nullptr);
    EXPECT_EQ(touch.FindFinger(InputSource::kMouseFingerId), nullptr);
    EXPECT_GE(capture.Count(Engine::LogType::Warning), 5u);
}

// Fields are checked one by one: three bad values give three warnings and keep the old settings,
// while the valid heldThreshold in the same call is still applied.
TEST_F(TouchFixture, InvalidSettingsKeepTheirPreviousValues) {
    Engine::LogCapture capture;
    TouchSettings s = touch.settings();
    s.tapThreshold = -1;
    s.swipeThreshold = std::numeric_limits<float>::infinity();
    s.referenceDpi = 0;
    s.heldThreshold = 2;
    touch.SetSettings(s);
    EXPECT_FLOAT_EQ(touch.settings().tapThreshold, 0.2f);
    EXPECT_FLOAT_EQ(touch.settings().swipeThreshold, 50.0f);
    EXPECT_FLOAT_EQ(touch.settings().referenceDpi, 200.0f);
    EXPECT_FLOAT_EQ(touch.settings().heldThreshold, 2.0f);
    EXPECT_EQ(capture.Count(Engine::LogType::Warning), 3u);
}

// A width of 0 rejects the whole call, so the fixture's width of 1000 remains.
TEST_F(TouchFixture, EmptyScreenIsRefused) {
    Engine::LogCapture capture;
    touch.source().SetScreen({0, 100, 300});
    EXPECT_EQ(touch.screen().width, 1000);
    EXPECT_TRUE(capture.Contains(Engine::LogType::Warning, "screen size"));
}

}  // namespace
}  // namespace Input

namespace Input::Testing {

// A key press is queued like a touch: not visible until the next frame has run, true for that
// frame, and cleared by the one after without any key-up.
TEST_F(TouchFixture, AKeyIsDownForTheOneFrameAfterItsPress) {
    touch.source().PushKeyDown('a');
    EXPECT_FALSE(touch.GetKeyDown('a'));
    Frame();
    EXPECT_TRUE(touch.GetKeyDown('a'));
    EXPECT_FALSE(touch.GetKeyDown('b'));
    Frame();
    EXPECT_FALSE(touch.GetKeyDown('a'));
}

}  // namespace Input::Testing
