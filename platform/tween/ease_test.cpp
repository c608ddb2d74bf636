/*
 * Checks the easing functions against hand-computed points, then against properties shared by
 * whole families: the end values, the mirror relation between in and out, and the way in-out joins
 * two halves. Further tests cover the shape parameters, clamping of time and the name lookup.
 * AllEases feeds the tests that must hold for the full set, and EaseName labels failures so that a
 * broken curve can be identified.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Tween {
namespace {

// Walks the enum by number, so it relies on the values being contiguous and on InOutBounce being
// last. Unset is left out because it evaluates as another ease.
std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i)
        all.push_back(static_cast<Ease>(i));
    return all;
}

// One sample of a curve. For OutBounce at 0.9, just below 2.5/2.75, the third parabola applies:
// 7.5625 * (0.9 - 2.25/2.75)^2 + 0.9375 = 0.988125.
struct Point {
    Ease ease;
    float t;
    float expected;
};

class EaseAtKnownPoints : public ::testing::TestWithParam<Point> {};

TEST_P(EaseAtKnownPoints, MatchesTheClosedForm) {
    const Point& p = GetParam();
    EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5f) << EaseName(p.ease) << " at " << p.t;
}

// Values worked out by hand from the closed forms (sqrt(0.75) = 0.8660254,
// cos(pi/4) = 0.7071068; elastic at 0.5 lands on sin(pi/6) = 0.5).
INSTANTIATE_TEST_SUITE_P(
    Table, EaseAtKnownPoints,
    ::testing::Values(
        Point{Ease::Linear, 0.3f, 0.3f}, Point{Ease::InSine, 0.5f, 1 - 0.7071068f},
        Point{Ease::OutSine, 0.5f, 0.7071068f}, Point{Ease::InOutSine, 0.25f, (1 - 0.7071068f) / 2},
        Point{Ease::InQuad, 0.5f, 0.25f}, Point{Ease::OutQuad, 0.5f, 0.75f},
        Point{Ease::InOutQuad, 0.25f, 0.125f}, Point{Ease::InOutQuad, 0.75f, 0.875f},
        Point{Ease::InCubic, 0.5f, 0.125f}, Point{Ease::OutCubic, 0.5f, 0.875f},
        Point{Ease::InOutCubic, 0.25f, 0.0625f}, Point{Ease::InQuart, 0.5f, 0.0625f},
        Point{Ease::OutQuart, 0.5f, 0.9375f}, Point{Ease::InOutQuart, 0.25f, 0.03125f},
        Point{Ease::InQuint, 0.5f, 0.03125f}, Point{Ease::OutQuint, 0.5f, 0.96875f},
        Point{Ease::InOutQuint, 0.25f, 0.015625f}, Point{Ease::InExpo, 0.5f, 0.03125f},
        Point{Ease::OutExpo, 0.5f, 0.96875f}, Point{Ease::InOutExpo, 0.25f, 0.015625f},
        Point{Ease::InCirc, 0.5f, 1 - 0.8660254f}, Point{Ease::OutCirc, 0.5f, 0.8660254f},
        Point{Ease::InOutCirc, 0.25f, (1 - 0.8660254f) / 2}, Point{Ease::InBack, 0.5f, -0.0876975f},
        Point{Ease::OutBack, 0.5f, 1.0876975f}, Point{Ease::InOutBack, 0.25f, -0.0996818f},
        Point{Ease::InElastic, 0.5f, -0.015625f}, Point{Ease::OutElastic, 0.5f, 1.015625f},
        Point{Ease::OutBounce, 0.5f, 0.765625f}, Point{Ease::InBounce, 0.5f, 0.234375f},
        Point{Ease::OutBounce, 0.2f, 7.5625f * 0.04f}, Point{Ease::OutBounce, 0.9f, 0.988125f},
        Point{Ease::Unset, 0.5f, 0.75f}));

// The comparison allows a few units in the last place, which near 0 is almost exact. InExpo
// therefore needs its special case at 0, where the bare formula gives 2^-10, about 0.00098.
TEST(Ease, EveryEaseRunsFromZeroToOne) {
    for (Ease e : AllEases()) {
        EXPECT_FLOAT_EQ(Evaluate(e, 0), 0) << EaseName(e);
        EXPECT_FLOAT_EQ(Evaluate(e, 1), 1) << EaseName(e);
    }
}

// Columns are in, out and in-out; the checks below index them in that order. For Quad at 0.3 the
// mirror gives 1 - 0.7^2 = 0.51.
TEST(Ease, OutIsInMirroredAndInOutJoinsTheHalves) {
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& f : families) {
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.95f})
            EXPECT_NEAR(Evaluate(f[1], t), 1 - Evaluate(f[0], 1 - t), 1e-5f) << EaseName(f[1]) << t;
        // Time 0.5 falls in the second branch of the in-out formulas, so this catches a jump where
        // the halves meet.
        EXPECT_NEAR(Evaluate(f[2], 0.5f), 0.5f, 1e-5f) << EaseName(f[2]);
        // Back and elastic scale their in-out halves differently (Penner's
        // 1.525 overshoot, the 0.45 period), so only the others halve exactly.
        if (f[0] == Ease::InBack || f[0] == Ease::InElastic) continue;
        // Samples stay below 0.5, where in-out is the in curve at double speed and half height:
        // InOutQuad at 0.2 is 0.08, half of InQuad at 0.4.
        for (float t : {0.1f, 0.2f, 0.4f})
            EXPECT_NEAR(Evaluate(f[2], t), Evaluate(f[0], 2 * t) / 2, 1e-5f) << EaseName(f[2]) << t;
    }
}

TEST(Ease, ShapeParametersChangeBackAndElastic) {
    // No overshoot: back is t^3.
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, 0, 0), 0.125f, 1e-6f);
    // Explicit standard values give the standard curves.
    EXPECT_NEAR(Evaluate(Ease::OutBack, 0.3f, kDefaultOvershoot, 0), Evaluate(Ease::OutBack, 0.3f),
                1e-6f);
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.3f, 1, 0.3f), Evaluate(Ease::OutElastic, 0.3f), 1e-6f);
    // Amplitudes below 1 count as 1; a longer period slows the wave.
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.3f, 0.2f, 0), Evaluate(Ease::OutElastic, 0.3f), 1e-6f);
    // Period 0.3 puts the sine at its trough, giving 1 - 0.125 = 0.875; period 0.6 puts it at its
    // crest, giving 1.125. The gap of 0.25 is far above the threshold.
    EXPECT_GT(
        std::fabs(Evaluate(Ease::OutElastic, 0.3f, 1, 0.6f) - Evaluate(Ease::OutElastic, 0.3f)),
        0.01f);
    // Amplitude 2 with period 0.4: shift q = 0.4/(2 pi) asin(1/2) = 1/30.
    float q = 0.4f / 6.2831853f * 0.5235988f;
    // The phase is (0.25 - 1/30) / 0.4 of a turn, or 195 degrees, so the result is about 0.9085.
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.25f, 2, 0.4f),
                2 * std::exp2(-2.5f) * std::sin((0.25f - q) * 6.2831853f / 0.4f) + 1, 1e-5f);
}

TEST(Ease, TimeOutsideTheUnitRangeIsClamped) {
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, -1), 0);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 2), 1);
    // NaN fails every ordered comparison, so Evaluate tests !(t > 0) to bring it to 0; a plain t <
    // 0 test would let it through.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutBack, std::nanf("")), 0);
}

TEST(Ease, NamesRoundTripCaseInsensitively) {
    for (Ease e : AllEases()) {
        ASSERT_TRUE(EaseFromName(EaseName(e)).has_value()) << EaseName(e);
        EXPECT_EQ(*EaseFromName(EaseName(e)), e);
    }
    EXPECT_EQ(EaseFromName("outexpo"), Ease::OutExpo);
    EXPECT_EQ(EaseFromName("INOUTBOUNCE"), Ease::InOutBounce);
    // Lengths must match before characters are compared, so a longer word starting with a valid
    // name is refused, and so is the empty string.
    EXPECT_FALSE(EaseFromName("OutExponential").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
    // 99 lies past the name table, so the range check must come before the lookup.
    EXPECT_STREQ(EaseName(static_cast<Ease>(99)), "Unknown");
}

}  // namespace
}  // namespace Tween
