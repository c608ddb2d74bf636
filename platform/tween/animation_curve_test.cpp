/*
 * Pins down how AnimationCurve evaluates and edits its keys: Hermite segments between keys, wrap
 * modes outside them, sorted insertion and moves, and the results for empty, single-key and NaN
 * cases. Expected values are short enough to work out by hand, and most tests build a small curve
 * and sample it directly.
 */
#include "platform/engine/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Engine {
namespace {

// Arguments run start time, start value, end time, end value. Time 1.5 is a quarter of the way
// from 1 to 3, so the line gives 10 + 0.25 * 10 = 12.5.
TEST(AnimationCurve, LinearAndEaseInOutConstructors) {
    auto line = AnimationCurve::Linear(1, 10, 3, 20);
    EXPECT_FLOAT_EQ(line.Evaluate(1), 10);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 12.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(2), 15);
    EXPECT_FLOAT_EQ(line.Evaluate(3), 20);

    // Flat ends: 3u^2 - 2u^3.
    auto smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.75f), 0.84375f);

    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 2, 7).Evaluate(1.3f), 7);
}

TEST(AnimationCurve, HermiteUsesTangentsScaledByTheSegmentLength) {
    // Out-tangent 2 at the start only: h10(0.5) * 2 + h01(0.5) * 1 = 0.75.
    AnimationCurve steep{{0, 0, 0, 2}, {1, 1, 0, 0}};
    EXPECT_FLOAT_EQ(steep.Evaluate(0.5f), 0.75f);
    // Slope-1 tangents over a 2 s segment stay a straight line.
    AnimationCurve line{{0, 0, 1, 1}, {2, 2, 1, 1}};
    // Guards the scaling of tangents by segment length: at u = 0.25, unscaled tangents would give
    // 0.40625 instead of 0.5.
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(1.0f), 1.0f);
    // Three keys: each segment is its own curve.
    AnimationCurve tri{{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}};
    EXPECT_FLOAT_EQ(tri.Evaluate(1), 1);
    EXPECT_FLOAT_EQ(tri.Evaluate(1.5f), 0.5f);
}

TEST(AnimationCurve, InfiniteTangentMakesAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    // The infinite out-tangent must hold the first value right up to the next key's time, where
    // the second value takes over.
    AnimationCurve step{{0, 1, 0, inf}, {1, 5, 0, 0}};
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 5);
}

struct WrapCase {
    CurveWrapMode mode;
    float time;
    float expected;
};

class CurveWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(CurveWrap, MapsTimeOutsideTheKeys) {
    const auto& c = GetParam();
    auto curve = AnimationCurve::Linear(0, 0, 2, 1);
    curve.preWrapMode = curve.postWrapMode = c.mode;
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-6f) << "time " << c.time;
}

INSTANTIATE_TEST_SUITE_P(Table, CurveWrap,
                         ::testing::Values(WrapCase{CurveWrapMode::Clamp, -1, 0},
                                           WrapCase{CurveWrapMode::Clamp, 5, 1},
                                           WrapCase{CurveWrapMode::Loop, 2.5f, 0.25f},
                                           WrapCase{CurveWrapMode::Loop, 7, 0.5f},
                                           WrapCase{CurveWrapMode::Loop, -0.5f, 0.75f},
                                           WrapCase{CurveWrapMode::PingPong, 2.5f, 0.75f},
                                           WrapCase{CurveWrapMode::PingPong, 4.5f, 0.25f},
                                           WrapCase{CurveWrapMode::PingPong, -0.5f, 0.25f}));

TEST(AnimationCurve, PreAndPostWrapAreIndependent) {
    auto curve = AnimationCurve::Linear(0, 0, 1, 1);
    curve.preWrapMode = CurveWrapMode::Loop;
    EXPECT_FLOAT_EQ(curve.Evaluate(-0.25f), 0.75f);
    // postWrapMode is left at its default here, which is expected to hold the last value.
    EXPECT_FLOAT_EQ(curve.Evaluate(1.25f), 1);
}

TEST(AnimationCurve, KeysStaySortedAndBadKeysAreRefused) {
    LogCapture log;
    AnimationCurve curve;
    // AddKey returns the sorted index of the new key, or -1 when it refuses one. Time 0 lands
    // before time 2 and so also gets index 0.
    EXPECT_EQ(curve.AddKey(2, 20), 0);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(1, 10), 1);
    EXPECT_EQ(curve.AddKey(1, 99), -1);
    EXPECT_EQ(curve.AddKey(std::nanf(""), 1), -1);
    EXPECT_EQ(curve.AddKey(3, std::numeric_limits<float>::infinity()), -1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_FLOAT_EQ(curve[0].time, 0);
    EXPECT_FLOAT_EQ(curve[2].value, 20);
    // One warning for each of the three refused adds; counted before the MoveKey calls below so
    // that they cannot affect it.
    EXPECT_EQ(log.Count(LogType::Warning), 3u);

    // Moving a key past another reorders; moving onto a taken time changes nothing.
    EXPECT_EQ(curve.MoveKey(0, {5, 50}), 2);
    EXPECT_FLOAT_EQ(curve[0].time, 1);
    EXPECT_EQ(curve.MoveKey(0, {2, 0}), -1);
    EXPECT_FLOAT_EQ(curve[0].time, 1);
    EXPECT_FLOAT_EQ(curve[0].value, 10);
    // Index 7 does not exist, so the move is refused although time 9 is free.
    EXPECT_EQ(curve.MoveKey(7, {9, 9}), -1);
    curve.RemoveKey(1);
    EXPECT_EQ(curve.length(), 2);
}

TEST(AnimationCurve, DegenerateCurves) {
    // An empty curve gives 0, a single key gives its value at a far-off time, and a NaN time gives
    // the first key's value.
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(3), 0);
    EXPECT_FLOAT_EQ((AnimationCurve{{4, 9}}).Evaluate(-100), 9);
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(0, 2, 1, 3).Evaluate(std::nanf("")), 2);
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(0, 2, 1, 3).EvaluateNormalized(0.5f), 2.5f);
}

}  // namespace
}  // namespace Engine
