/*
 * Checks the geometry of multi-finger gestures against hand-computed values, with touches played
 * through the fixture rather than built by hand. Positions given with Down and Move reach the
 * finger list at the next Frame, which first keeps the old positions as the last ones. The gesture
 * functions then compare last and current positions of the fingers in the list. The wheel cases go
 * through the touch service instead, as it holds the wheel delta of the frame.
 */
#include "platform/input/gesture.h"

#include <gtest/gtest.h>

#include "platform/input/touch_test_fixture.h"

namespace Input {
namespace {

using Engine::Vector2;
using Testing::TouchFixture;

class TwoFingerTest : public TouchFixture {
  protected:
    // Two fingers down at a and b, then moved to c and d in the next frame.
    FingerList Pinch(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
        Down(1, a);
        Down(2, b);
        Frame();
        Move(1, c);
        Move(2, d);
        // This frame first copies a and b into the last positions and then applies the moves, so
        // the returned fingers hold both ends of the motion.
        Frame();
        return touch.GetFingers();
    }
};

TEST_F(TwoFingerTest, SpreadingFingersGiveRatioBelowOneAndScaleAboveOne) {
    FingerList f = Pinch({400, 500}, {600, 500}, {300, 500}, {700, 500});
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(Gesture::GetScreenCenter(f), Vector2(500, 500));
    EXPECT_EQ(Gesture::GetLastScreenCenter(f), Vector2(500, 500));
    // Distance is the mean from finger to centre, not between fingers: 300 and 700 both lie 200
    // from 500. Before the move it was 100, so the ratio, last over current, is 100 / 200.
    EXPECT_FLOAT_EQ(Gesture::GetScreenDistance(f), 200.0f);
    EXPECT_FLOAT_EQ(Gesture::GetLastScreenDistance(f), 100.0f);
    EXPECT_FLOAT_EQ(Gesture::GetPinchRatio(f), 0.5f);
    EXPECT_FLOAT_EQ(Gesture::GetPinchScale(f), 2.0f);
    EXPECT_EQ(Gesture::GetScreenDelta(f), Vector2(0, 0));
}

TEST_F(TwoFingerTest, PinchingInWhileMovingGivesRatioAboveOneAndTheCentres) {
    FingerList f = Pinch({300, 500}, {700, 500}, {420, 560}, {620, 560});
    EXPECT_EQ(Gesture::GetLastScreenCenter(f), Vector2(500, 500));
    EXPECT_EQ(Gesture::GetScreenCenter(f), Vector2(520, 560));
    // The fingers move by (120, 60) and (-80, 60), whose mean is (20, 60).
    EXPECT_EQ(Gesture::GetScreenDelta(f), Vector2(20, 60));
    EXPECT_FLOAT_EQ(Gesture::GetPinchRatio(f), 2.0f);
    EXPECT_FLOAT_EQ(Gesture::GetPinchScale(f), 0.5f);
    EXPECT_NEAR(Gesture::GetTwistDegrees(f), 0.0f, 1e-4f);
}

TEST_F(TwoFingerTest, WheelFoldsIntoTheFingersPinch) {
    touch.source().AddMouseWheel(1.0f);
    FingerList f = Pinch({400, 500}, {600, 500}, {450, 500}, {550, 500});
    // Without a sensitivity the wheel leaves the fingers' ratio alone.
    EXPECT_FLOAT_EQ(touch.GetPinchRatio(f), 2.0f);
    // The step must be queued before the Frame that drains it. The resting fingers give a ratio of
    // 1, and the forward wheel multiplies it by 1 - 0.1.
    touch.source().AddMouseWheel(1.0f);
    Frame();
    // No finger movement this frame: only the wheel.
    EXPECT_FLOAT_EQ(touch.GetPinchRatio(touch.GetFingers(), 0.1f), 0.9f);
}

TEST_F(TwoFingerTest, QuarterTurnIsNinetyDegreesCounterClockwise) {
    // Finger 1 goes from left of the centre to below it, 180 to 270 degrees with y up. Both stay
    // 100 px from the centre, so the ratio is 1.
    FingerList f = Pinch({400, 500}, {600, 500}, {500, 400}, {500, 600});
    EXPECT_NEAR(Gesture::GetTwistDegrees(f), 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Gesture::GetPinchRatio(f), 1.0f);
}

TEST_F(TouchFixture, FingerJoiningMovesTheCentreButNotTheDelta) {
    Down(1, {100, 100});
    Frame();
    Move(1, {110, 100});
    Down(2, {900, 100});
    Frame();
    FingerList f = touch.GetFingers();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(Gesture::GetScreenCenter(f), Vector2(505, 100));
    // Mean of (10, 0) and the new finger's (0, 0); the centre jumped 400.
    EXPECT_EQ(Gesture::GetScreenDelta(f), Vector2(5, 0));
    // A new finger's last position is its landing point, so the last centre is (100 + 900) / 2 =
    // 500 and the difference to 505 is also 5.
    EXPECT_EQ(Gesture::GetScreenCenter(f) - Gesture::GetLastScreenCenter(f),
              Gesture::GetScreenDelta(f));
}

TEST(GestureTest, FewFingersGiveNeutralValues) {
    FingerList none;
    EXPECT_EQ(Gesture::GetScreenCenter(none), Vector2(0, 0));
    EXPECT_EQ(Gesture::GetScreenDelta(none), Vector2(0, 0));
    EXPECT_FLOAT_EQ(Gesture::GetPinchRatio(none), 1.0f);
    EXPECT_FLOAT_EQ(Gesture::GetPinchScale(none), 1.0f);
    EXPECT_FLOAT_EQ(Gesture::GetTwistDegrees(none), 0.0f);
    FingerList nulls{nullptr, nullptr};
    EXPECT_FLOAT_EQ(Gesture::GetPinchRatio(nulls), 1.0f);
}

TEST_F(TouchFixture, TwoFingersOnOnePointGiveNoPinch) {
    Down(1, {300, 300});
    Down(2, {300, 300});
    Frame();
    // The spread grows from 0 to 50. Last over current would be 0 and its inverse infinite, so the
    // neutral 1 is expected.
    Move(1, {200, 300});
    Frame();
    // Last spread was 0: no ratio can be formed.
    EXPECT_FLOAT_EQ(Gesture::GetPinchRatio(touch.GetFingers()), 1.0f);
}

}  // namespace
}  // namespace Input
