// The transform effects on the frame loop's manual clock.
#include "island/world/transform_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/world.h"

namespace Mirelo::AnimationHelper::TransformEffects {
namespace {

struct TransformEffectsTest : ::testing::Test {
    Engine::ManualClock clock;
    Engine::Runtime rt{{.clock = &clock}};
    Engine::GameObject& object = Engine::World::Current().CreateGameObject("Effect");
    // The small slack stops rounding in the summed time from adding a frame: one second at 0.01 is
    // 100 frames.
    void Run(double seconds, double dt = 0.01) {
        for (double t = 0; t < seconds - 1e-9; t += dt)
            rt.loop().Frame(dt);
    }
};

TEST_F(TransformEffectsTest, PositionFloatBobsAboutItsStartWithAPeriodOfTwoPi) {
    object.transform().SetLocalPosition({2, 3, 4});
    auto& effect = object.AddComponent<PositionFloat>();
    // Scale 100 gives an amplitude of 100 * 0.01 = 1, and speed 10 gives 10 * 0.1 = 1 radian per
    // second.
    effect.scale = 100;
    effect.speed = 10;
    // Lets Start record the start point before any height is sampled.
    rt.loop().Frame(0.01);
    // Both begin outside the expected 2 to 4, so the first sample replaces them.
    float lowest = 10, highest = -10;
    const double period = 2 * std::numbers::pi;
    // 700 frames cover 7 seconds, more than the period of about 6.283, so both extremes are
    // passed.
    for (int i = 0; i < 700; ++i) {
        rt.loop().Frame(0.01);
        const Engine::Vector3 p = object.transform().localPosition();
        ASSERT_FLOAT_EQ(p.x, 2);
        ASSERT_FLOAT_EQ(p.z, 4);
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    // The start height 3 plus and minus 1. A frame falls within 0.005 s of each peak, where the
    // sine is only about 0.00001 short of it.
    EXPECT_NEAR(highest, 4, 1e-3);
    EXPECT_NEAR(lowest, 2, 1e-3);
    // One period after a point, the object is back at it.
    const double start = rt.loop().time();
    const float y0 = object.transform().localPosition().y;
    // The shortened time gives 628 frames, or 6.28 s; the full period would take a 629th frame and
    // land further off.
    Run(period - 0.0032);  // frames of 0.01 s: lands within a frame of the period
    const double elapsed = rt.loop().time() - start;
    // The object moves at most 1 unit per second, so its error is bounded by the time difference,
    // with a tenth to spare.
    EXPECT_NEAR(object.transform().localPosition().y, y0, std::abs(elapsed - period) * 1.1 + 1e-3);
}

TEST_F(TransformEffectsTest, RotateTurnsAboutZByItsSpeed) {
    object.transform().SetLocalEulerAngles({10, 20, 0});
    auto& effect = object.AddComponent<Rotate>();
    effect.speed = 30;
    Run(1.0);
    const Engine::Vector3 angles = object.transform().localEulerAngles();
    EXPECT_NEAR(angles.x, 10, 1e-2);
    EXPECT_NEAR(angles.y, 20, 1e-2);
    // One frame turns it by 0.3 degrees, so the tolerance allows for one frame more or less.
    EXPECT_NEAR(angles.z, 30, 0.5);
}

TEST_F(TransformEffectsTest, WiggleWithEveryPartOffOnlyCounts) {
    object.transform().SetLocalPosition({1, 2, 3});
    auto& wiggle = object.AddComponent<TransformWiggle>();
    wiggle.updateFrequency = 3;
    // A nonzero amount with positionWiggle off shows that the flag decides, not the amount.
    wiggle.positionWiggleAmount = 5;
    Run(1.0, 0.02);
    EXPECT_EQ(object.transform().localPosition(), (Engine::Vector3{1, 2, 3}));
    EXPECT_EQ(object.transform().localScale(), Engine::Vector3::one());
    // With updateFrequency 3 the count starts at 0 and then cycles through 1 to 4.
    EXPECT_GE(wiggle.currentFrame(), 1);
    EXPECT_LE(wiggle.currentFrame(), 4);
}

TEST_F(TransformEffectsTest, WiggleStaysWithinItsAmountsAndScaleRange) {
    object.transform().SetLocalPosition({1, 2, 3});
    auto& wiggle = object.AddComponent<TransformWiggle>();
    // A short smooth time lets the object get well toward a target before the next draw.
    wiggle.wiggleSpeed = 0.1f;
    wiggle.positionWiggle = true;
    wiggle.positionWiggleAmount = 0.5f;
    wiggle.scaleWiggle = true;
    wiggle.scaleWiggleAmountMin = 0.8f;
    wiggle.scaleWiggleAmountMax = 1.2f;
    bool moved = false;
    for (int i = 0; i < 300; ++i) {
        rt.loop().Frame(0.02);
        const Engine::Vector3 p = object.transform().localPosition();
        const Engine::Vector3 s = object.transform().localScale();
        // The start lies in the middle of the range the targets are drawn from, so the path
        // between them should stay inside it.
        ASSERT_LE(std::abs(p.x - 1), 0.5f + 1e-4);
        ASSERT_LE(std::abs(p.y - 2), 0.5f + 1e-4);
        ASSERT_FLOAT_EQ(p.z, 3);
        ASSERT_GE(s.x, 0.8f - 1e-4);
        ASSERT_LE(s.x, 1.2f + 1e-4);
        ASSERT_FLOAT_EQ(s.x, s.y);
        ASSERT_FLOAT_EQ(s.z, 1);
        // Guards against the bounds above passing merely because the object stood still.
        moved = moved || std::abs(p.x - 1) > 0.01f;
    }
    EXPECT_TRUE(moved);
}

}  // namespace
}  // namespace Mirelo::AnimationHelper::TransformEffects
