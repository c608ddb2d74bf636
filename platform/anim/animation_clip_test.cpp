/*
 * Checks clips in three ways: by sampling them onto a small object tree and reading the objects
 * back, by editing them directly, and by reading them from JSON. The sampling tests share the
 * ClipSampling fixture, whose clip has one curve for each kind of target. The JSON faults run as
 * one parameterised test over a table of bad inputs and the text each message must contain.
 */
#include "platform/anim/animation_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/anim/anim_test_support.h"

namespace Anim {
namespace {

using Testing::AnimFixture;
using Testing::Tint;

// Members are initialised in the order they are declared, so each parent must stand before its
// children and body before its Tint. The names form the paths the curves use: Arm under Body is
// "Body/Arm".
struct ClipSampling : AnimFixture {
    Engine::GameObject& root = Make("Root");
    Engine::GameObject& body = Make("Body", &root.transform());
    Engine::GameObject& arm = Make("Arm", &body.transform());
    Engine::GameObject& flag = Make("Flag", &root.transform());
    Tint& tint = body.AddComponent<Tint>();
    AnimationClip clip{"mixed"};

    ClipSampling() {
        const float inf = std::numeric_limits<float>::infinity();
        // The y of 5 has no curve, which lets a test see that sampling leaves unbound axes alone.
        root.transform().SetLocalPosition({0, 5, 0});
        // Starts off, so that a later active flag can only come from the curve.
        flag.SetActive(false);
        clip.SetCurve("", "localPosition.x", Engine::AnimationCurve::Linear(0, 0, 1, 2));
        // Out-tangent 2 at the start: a Hermite segment, not a line.
        clip.SetCurve("Body", "m_LocalScale.y", Engine::AnimationCurve{{0, 0, 0, 2}, {1, 1, 0, 0}});
        clip.SetCurve("Body/Arm", "localEulerAngles.z",
                      Engine::AnimationCurve::Linear(0, 0, 1, 90));
        // A step: off until 0.5, on from there.
        clip.SetCurve("Flag", "m_IsActive",
                      Engine::AnimationCurve{{0, 0, 0, inf}, {0.5f, 1, 0, 0}});
        clip.SetCurve("Body", "color.a", Engine::AnimationCurve::Linear(0, 1, 1, 0));
    }
};

// One row: the time to sample and what each bound property must read afterwards.
struct SampleCase {
    float time;
    float x, scaleY, armZ;
    bool flagActive;
    float alpha;
};

// The scale follows a Hermite segment from 0 to 1 with start tangent 2 and end tangent 0:
// 2t(1-t)^2 + t^2(3-2t). At 0.25 that is 0.28125 + 0.15625 = 0.4375, and at 0.5 it is 0.25 + 0.5 =
// 0.75. The flag is already on at exactly 0.5, so a step takes effect at its key and not after it.
TEST_F(ClipSampling, WritesEveryBoundPropertyAndClampsBeyondTheKeys) {
    const SampleCase cases[] = {
        {-1, 0, 0, 0, false, 1},  // before the first key: first values
        {0, 0, 0, 0, false, 1},   //
        {0.25f, 0.5f, 0.4375f, 22.5f, false, 0.75f},
        {0.5f, 1, 0.75f, 45, true, 0.5f},  // tangent pulls the scale above the line
        {1, 2, 1, 90, true, 0},            //
        {3, 2, 1, 90, true, 0},            // after the last key: last values
    };
    for (const auto& c : cases) {
        clip.SampleAnimation(root, c.time);
        // Names the row in a failure, since all rows share the same expectations.
        SCOPED_TRACE("time " + std::to_string(c.time));
        EXPECT_NEAR(root.transform().localPosition().x, c.x, 1e-5f);
        EXPECT_FLOAT_EQ(root.transform().localPosition().y, 5);  // unbound axes keep their value
        EXPECT_NEAR(body.transform().localScale().y, c.scaleY, 1e-5f);
        EXPECT_FLOAT_EQ(body.transform().localScale().x, 1);
        // Angles run up to 90, so the tolerance is wider than for the values near 1.
        EXPECT_NEAR(arm.transform().localEulerAngles().z, c.armZ, 1e-3f);
        EXPECT_EQ(flag.activeSelf(), c.flagActive);
        EXPECT_NEAR(tint.values["color.a"], c.alpha, 1e-5f);
    }
}

// Only z and w are bound, both 0.5, so the quaternion written has length sqrt(0.25 + 0.25) =
// 0.7071. Dividing by it gives 0.7071 for each, which is a turn of 90 degrees about z. Normalising
// after each single component would give another result, so both must be in place first.
TEST_F(ClipSampling, QuaternionCurvesAreNormalisedOnceWritten) {
    AnimationClip spin("spin");
    spin.SetCurve("", "localRotation.z", Engine::AnimationCurve::Constant(0, 1, 0.5f));
    spin.SetCurve("", "localRotation.w", Engine::AnimationCurve::Constant(0, 1, 0.5f));
    spin.SampleAnimation(root, 0.5f);
    auto q = root.transform().localRotation();
    EXPECT_NEAR(q.z, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(q.w, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(root.transform().localEulerAngles().z, 90, 1e-3f);
}

// Two curves on the missing path and three samples would make six warnings if each miss were
// logged. SampleAnimation binds anew each time, so the memory has to sit in the clip and not in
// the binding. "Flag" exists but lacks the property, which is the other way to miss.
TEST_F(ClipSampling, AnUnresolvableBindingIsSkippedWithOneWarningPerPath) {
    clip.SetCurve("Ghost", "localPosition.x", Engine::AnimationCurve::Linear(0, 0, 1, 1));
    clip.SetCurve("Ghost", "localPosition.y", Engine::AnimationCurve::Linear(0, 0, 1, 1));
    clip.SetCurve("Flag", "material._Nothing", Engine::AnimationCurve::Linear(0, 0, 1, 1));
    for (float t : {0.2f, 0.4f, 0.6f})
        clip.SampleAnimation(root, t);
    // The quotes in the search text tie the count to the path as the message prints it.
    EXPECT_EQ(Warnings("'Ghost'"), 1u);
    EXPECT_EQ(Warnings("material._Nothing"), 1u);
    // The bindings that resolve still play.
    EXPECT_NEAR(root.transform().localPosition().x, 1.2f, 1e-5f);
    EXPECT_TRUE(flag.activeSelf());
}

// The second curve runs from 0.2 to 1.2 and shows that the end time counts, not the span of 1. The
// event at 3 lies past every key and must not stretch the clip. After SetLength(-1) the length
// comes from the keys again, so removing curve "A" brings it down to 0.8.
TEST(AnimationClip, LengthIsTheLastKeyUnlessSetAndIgnoresEvents) {
    AnimationClip clip("c");
    EXPECT_EQ(clip.length(), 0);
    clip.SetCurve("", "localPosition.x", Engine::AnimationCurve::Linear(0, 0, 0.8f, 1));
    clip.SetCurve("A", "localScale.x", Engine::AnimationCurve::Linear(0.2f, 0, 1.2f, 1));
    clip.AddEvent({3, "Late", 0});
    EXPECT_FLOAT_EQ(clip.length(), 1.2f);
    clip.SetLength(2);
    EXPECT_FLOAT_EQ(clip.length(), 2);
    clip.SetLength(-1);
    EXPECT_FLOAT_EQ(clip.length(), 1.2f);
    // An empty curve removes its binding.
    clip.SetCurve("A", "localScale.x", Engine::AnimationCurve{});
    EXPECT_FLOAT_EQ(clip.length(), 0.8f);
    EXPECT_EQ(clip.curves().size(), 1u);
}

// B and C share the time 0.5 and must keep the order they were added in, while A, added between
// them, moves to the front. The NaN time and the empty name are each refused with a warning.
TEST(AnimationClip, EventsStaySortedByTimeAndBadOnesAreRefused) {
    Engine::LogCapture logs;
    AnimationClip clip("c");
    clip.AddEvent({0.5f, "B", 1});
    clip.AddEvent({0.1f, "A", 0});
    clip.AddEvent({0.5f, "C", 2});
    clip.AddEvent({std::numeric_limits<float>::quiet_NaN(), "Bad", 0});
    clip.AddEvent({0.2f, "", 0});
    // ASSERT rather than EXPECT: with fewer events the indexing below would run past the end.
    ASSERT_EQ(clip.events().size(), 3u);
    EXPECT_EQ(clip.events()[0].functionName, "A");
    EXPECT_EQ(clip.events()[1].functionName, "B");
    EXPECT_EQ(clip.events()[2].functionName, "C");
    EXPECT_EQ(logs.Count(Engine::LogType::Warning), 2u);
}

// The first curve mixes key forms: the two short keys get their tangents from "linear", the object
// key keeps its own. The second has no "path" and so binds to the root, found under "". No
// "length" is given, so the last key at 1 decides it, and the "ignored" member must do no harm.
TEST(AnimationClipJson, ReadsCurvesKeysEventsAndModes) {
    auto clip = AnimationClip::FromJsonText(R"({
        "name": "open", "frameRate": 30, "wrapMode": "PingPong", "legacy": true,
        "curves": [
          {"path": "Icon", "property": "color.a", "linear": true,
           "keys": [[0, 0], [0.5, 1], {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]},
          {"property": "localPosition.y", "postWrapMode": "Loop",
           "keys": [[0, 0, 0, 4], [1, 1, 0, 0]]}
        ],
        "events": [{"time": 1, "functionName": "OnAnimatorComplete", "intParameter": 1}],
        "ignored": {"anything": true}
    })");
    EXPECT_EQ(clip.name, "open");
    EXPECT_FLOAT_EQ(clip.frameRate, 30);
    EXPECT_EQ(clip.wrapMode, WrapMode::PingPong);
    EXPECT_TRUE(clip.legacy);
    EXPECT_FLOAT_EQ(clip.length(), 1);
    const auto* alpha = clip.FindCurve("Icon", "color.a");
    ASSERT_NE(alpha, nullptr);
    // The first segment has slope 1 / 0.5 = 2 at both ends, so 0.25 gives 0.5. From 0.5 to 1 the
    // values are equal and the tangents 0, so 0.75 gives 1.
    EXPECT_FLOAT_EQ(alpha->Evaluate(0.25f), 0.5f);  // "linear": straight segments
    EXPECT_FLOAT_EQ(alpha->Evaluate(0.75f), 1);
    const auto* y = clip.FindCurve("", "localPosition.y");
    ASSERT_NE(y, nullptr);
    EXPECT_FLOAT_EQ((*y)[0].outTangent, 4);
    EXPECT_EQ(y->postWrapMode, Engine::CurveWrapMode::Loop);
    ASSERT_EQ(clip.events().size(), 1u);
    // The extra parentheses keep the macro from splitting the braced value at its commas.
    EXPECT_EQ(clip.events()[0], (AnimationEvent{1, "OnAnimatorComplete", 1}));
}

// The message is only a part of the full text, which also names the clip and the member.
struct BadClipCase {
    const char* json;
    const char* message;
};

class AnimationClipJsonErrors : public ::testing::TestWithParam<BadClipCase> {};

// FAIL is reached when the bad input was accepted. An exception of another type is not caught here
// and fails the test as well.
TEST_P(AnimationClipJsonErrors, NameTheFault) {
    try {
        AnimationClip::FromJsonText(GetParam().json);
        FAIL() << "accepted " << GetParam().json;
    } catch (const AnimationFormatError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Each input is sound up to the one fault it is meant to show, because the reader stops at the
// first. The property "p" passes although no engine type answers to it: names are resolved when a
// clip is bound, not when it is read. The length of -2 must throw here, while SetLength would take
// it as clearing.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationClipJsonErrors,
    ::testing::Values(
        BadClipCase{"not json", "not JSON"}, BadClipCase{"[1]", "must be an object"},
        BadClipCase{R"({"name": "c", "wrapMode": "Sometimes"})", "unknown wrapMode 'Sometimes'"},
        BadClipCase{R"({"name": "c", "curves": [{"keys": [[0, 1]]}]})", "needs a \"property\""},
        BadClipCase{R"({"name": "c", "curves": [{"property": "p", "keys": [[0]]}]})",
                    "must be [time, value]"},
        BadClipCase{R"({"name": "c", "curves": [{"property": "p", "keys": [["a", 1]]}]})",
                    "time must be a number"},
        BadClipCase{R"({"name": "c", "curves": [{"property": "p", "keys": []}]})",
                    "has no usable key"},
        BadClipCase{R"({"name": "c", "curves": [{"property": "p", "keys": [[0, 1]]},
                                                {"property": "p", "keys": [[0, 2]]}]})",
                    "bound twice"},
        BadClipCase{R"({"name": "c", "events": [{"time": 1}]})", "needs a \"functionName\""},
        BadClipCase{R"({"name": "c", "events": [{"time": 1, "functionName": "F",
                                                 "intParameter": 1.5}]})",
                    "32-bit integer"},
        BadClipCase{R"({"name": "c", "length": -2})", "length must be"}));

}  // namespace
}  // namespace Anim
