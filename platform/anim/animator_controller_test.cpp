/*
 * Checks controllers from three sides: the faults Validate reports, the errors the JSON reader
 * throws, and how a loaded controller behaves once an Animator runs it. The two tables of cases
 * feed parameterised tests that look for a fragment of the message, so rewording a message in the
 * controller code can break them. The running tests advance time with Frame and compare state
 * names, normalised time and the position a clip drives, with numbers chosen so that each step can
 * be worked out by hand.
 */
#include "platform/anim/animator_controller.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/anim_test_support.h"
#include "platform/anim/animator_override_controller.h"

namespace Anim {
namespace {

using Testing::AnimFixture;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

TEST(StringToHash, IsThirtyTwoBitFnv1a) {
    // Published FNV-1a test vectors.
    EXPECT_EQ(static_cast<uint32_t>(StringToHash("")), 0x811c9dc5u);
    // The hash is returned as an int, and this value is too large for a positive one, so the
    // comparison is made on the unsigned bits.
    EXPECT_EQ(static_cast<uint32_t>(StringToHash("a")), 0xe40c292cu);
    EXPECT_EQ(static_cast<uint32_t>(StringToHash("foobar")), 0xbf9cf968u);
    EXPECT_EQ(Animator::StringToHash("state"), StringToHash("state"));
    static_assert(StringToHash("idle") != StringToHash("open"));
}

// The fault-free starting point of the Validate cases, which reach into it by index: states[0] is
// "idle", with no transitions, and states[1] is "open". The exit time on "open" keeps its default
// of 1, so that transition needs no condition.
AnimatorController ValidController() {
    AnimatorController c("c");
    c.AddParameter("state", Type::Int);
    c.AddParameter("on", Type::Bool);
    auto& base = c.AddLayer("Base Layer");
    base.AddState("idle");
    base.AddState("open").AddTransition("idle").hasExitTime = true;
    base.AddAnyStateTransition("open").AddCondition(Mode::Equals, 1, "state");
    return c;
}

struct ValidateCase {
    const char* name;
    std::function<void(AnimatorController&)> breakIt;
    const char* problem;
};

class ControllerValidate : public ::testing::TestWithParam<ValidateCase> {};

// The first assertion shows that the fault comes from breakIt and not from the starting
// controller. Exactly one problem is expected, so a case must break one rule only: the "opne" case
// sets hasExitTime, or the missing condition would add a second line.
TEST_P(ControllerValidate, ReportsTheFault) {
    auto c = ValidController();
    ASSERT_TRUE(c.Validate().empty());
    GetParam().breakIt(c);
    auto problems = c.Validate();
    ASSERT_EQ(problems.size(), 1u) << GetParam().name;
    EXPECT_NE(problems[0].find(GetParam().problem), std::string::npos) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerValidate,
    ::testing::Values(
        ValidateCase{
            "unknown destination",
            [](auto& c) { c.layers[0].states[0].AddTransition("opne").hasExitTime = true; },
            "unknown state 'opne'"},
        ValidateCase{"unknown parameter",
                     [](auto& c) {
                         c.layers[0].states[0].AddTransition("open").AddCondition(Mode::If, 0,
                                                                                  "go");
                     },
                     "unknown parameter 'go'"},
        ValidateCase{"mode of another type",
                     [](auto& c) {
                         // The parameter exists but is an Int, and If fits only a Bool or Trigger,
                         // so the type check is reached and not the unknown-name one.
                         c.layers[0].states[0].AddTransition("open").AddCondition(Mode::If, 0,
                                                                                  "state");
                     },
                     "Int parameter 'state' with If"},
        ValidateCase{"no condition nor exit time",
                     [](auto& c) { c.layers[0].states[0].AddTransition("open"); },
                     "neither a condition nor an exit time"},
        ValidateCase{"duplicate state", [](auto& c) { c.layers[0].AddState("idle"); },
                     "state 'idle' is declared twice"},
        ValidateCase{"duplicate parameter", [](auto& c) { c.AddParameter("on", Type::Float); },
                     "parameter 'on' is declared twice"},
        ValidateCase{"unknown default", [](auto& c) { c.layers[0].defaultState = "closed"; },
                     "unknown default state 'closed'"},
        ValidateCase{"speed parameter not float",
                     [](auto& c) { c.layers[0].states[0].speedParameter = "state"; },
                     "not a Float parameter"}),
    [](const auto& info) {
        // GoogleTest wants letters, digits and underscores in these names, so "duplicate state"
        // becomes "duplicate_state". The cast is there because isalnum is undefined for negative
        // char values.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The registry makes the instance, so the test has no object to ask; the count is static and has
// to be reset before use.
struct JsonHook : StateMachineBehaviour {
    static inline int entered = 0;
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++entered; }
};

struct ControllerJson : AnimFixture {};

TEST_F(ControllerJson, ReadsAControllerThatRuns) {
    StateMachineBehaviourRegistry::Register<JsonHook>("JsonHook");
    JsonHook::entered = 0;
    auto external = Testing::TimeClip("external", 2);
    auto controller = std::make_shared<const AnimatorController>(AnimatorController::FromJsonText(
        R"({
          "name": "view",
          "clips": [{"name": "open", "curves": [{"property": "localPosition.x",
                                                "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}]}],
          "parameters": [{"name": "state", "type": "Int", "default": 0},
                         {"name": "go", "type": "Trigger"},
                         {"name": "rate", "type": "Float", "default": 2}],
          "layers": [{"name": "Base Layer", "defaultState": "idle", "states": [
            {"name": "idle", "motion": "external"},
            {"name": "open", "motion": "open", "speedParameter": "rate",
             "behaviours": ["JsonHook"],
             "transitions": [{"to": "idle", "hasExitTime": true, "exitTime": 1}]}],
            "anyStateTransitions": [{"to": "open", "conditions": [
              {"parameter": "state", "mode": "Equals", "threshold": 1},
              {"parameter": "go", "mode": "If"}]}]}]
        })",
        [&](std::string_view name) { return name == "external" ? external : nullptr; }));
    ASSERT_EQ(controller->parameters.size(), 3u);
    EXPECT_FLOAT_EQ(controller->parameters[2].defaultFloat, 2);
    // Compares pointers: the state shares the very clip the resolver returned, since "external" is
    // not in the "clips" list.
    EXPECT_EQ(controller->layers[0].states[0].motion, external);

    auto& go = Make("View");
    auto& animator = go.AddComponent<Animator>(controller);
    Frame(0.1);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("idle"));
    // One of the two any-state conditions now holds. Both are needed, so the state must stay
    // "idle" until the trigger is set.
    animator.SetInteger("state", 1);
    Frame(0.1);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("idle"));  // the trigger is missing
    animator.SetTrigger("go");
    // The whole frame counts for the state just entered: 0.25 s times speed 1 times rate 2 is 0.5
    // s of a one-second clip. Normalised time is therefore 0.5, and the straight curve from 0 to 1
    // puts x at 0.5.
    Frame(0.25);  // enters open, which plays at rate 2
    auto info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Base Layer.open"));
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-5f);
    EXPECT_NEAR(go.transform().localPosition().x, 0.5f, 1e-5f);
    EXPECT_EQ(JsonHook::entered, 1);
    animator.SetInteger("state", 0);
    // Another 0.25 s at rate 2 brings the normalised time from 0.5 to 1, the exit time. "state"
    // was put back to 0, so the any-state transition cannot hold.
    Frame(0.25);  // reaches its exit time
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("idle"));
    // The registry outlives this test, so the name is taken out again.
    StateMachineBehaviourRegistry::Unregister("JsonHook");
}

struct BadControllerCase {
    const char* json;
    const char* message;
};

class ControllerJsonErrors : public ::testing::TestWithParam<BadControllerCase> {};

// An exception of another type is not caught here and fails the test, so the cases also pin down
// AnimationFormatError as the type thrown.
TEST_P(ControllerJsonErrors, NameTheFault) {
    try {
        AnimatorController::FromJsonText(GetParam().json);
        FAIL() << "accepted " << GetParam().json;
    } catch (const AnimationFormatError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Most of these stop at the first fault met while reading: "Maybe" is refused before anyone
// notices that parameter "x" does not exist. The unknown state 'b' reads without trouble and is
// found by the final Validate.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerJsonErrors,
    ::testing::Values(
        BadControllerCase{"{", "not JSON"},
        BadControllerCase{R"({"parameters": [{"name": "p", "type": "Colour"}]})",
                          "unknown type 'Colour'"},
        BadControllerCase{R"({"parameters": [{"name": "p", "type": "Int", "default": 0.5}]})",
                          "32-bit integer"},
        BadControllerCase{R"({"layers": [{"states": [{"name": "a", "motion": "nowhere"}]}]})",
                          "unknown motion 'nowhere'"},
        BadControllerCase{R"({"layers": [{"states": [{"name": "a", "motion": {"curves": 3}}]}]})",
                          "\"curves\" must be an array"},
        BadControllerCase{R"({"layers": [{"states": [{"name": "a", "transitions": [
                              {"to": "a", "conditions": [{"parameter": "x", "mode": "Maybe"}]}]}]}]})",
                          "unknown mode 'Maybe'"},
        BadControllerCase{R"({"layers": [{"states": [{"name": "a", "transitions": [
                              {"to": "b", "hasExitTime": true}]}]}]})",
                          "unknown state 'b'"},
        BadControllerCase{R"({"layers": [{"states": [{"transitions": []}]}]})", "needs \"name\""}));

TEST_F(ControllerJson, AnOverrideControllerSwapsClipsAndKeepsTheRest) {
    auto base = std::make_shared<AnimatorController>("figure");
    base->AddParameter("StartWalk", Type::Trigger);
    auto& layer = base->AddLayer("Base Layer");
    // The transition names "walk" before that state is added, which works because destinations are
    // held as names.
    layer.AddState("idle", Testing::TimeClip("idle", 1))
        .AddTransition("walk")
        .AddCondition(Mode::If, 0, "StartWalk");
    layer.AddState("walk", Testing::TimeClip("walk", 1));

    auto fast = std::make_shared<AnimationClip>("walk_fast");
    fast->SetCurve("", "localPosition.x", Engine::AnimationCurve::Linear(0, 0, 1, 10));
    auto overrides = AnimatorOverrideController::FromJson(
        nlohmann::ordered_json::parse(
            R"({"name": "figure_b", "overrides": [{"original": "walk", "clip": "walk_fast"}]})"),
        base, [&](std::string_view n) { return n == "walk_fast" ? fast : nullptr; });
    EXPECT_EQ(overrides.GetClip("walk"), fast);
    auto built = overrides.Build();
    EXPECT_EQ(built->name, "figure_b");
    // Build must give the new clip to a controller of its own; writing it into the shared base
    // would change other users of that base.
    EXPECT_EQ(base->layers[0].states[1].motion->name, "walk");  // the base is untouched

    auto& animator = Make("Figure").AddComponent<Animator>(built);
    animator.SetTrigger("StartWalk");
    Frame(0.5);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("walk"));
    // The replacement curve runs from 0 to 10 in one second, so half a second gives 5. The state
    // is still called "walk", as only its clip was swapped.
    EXPECT_NEAR(animator.transform().localPosition().x, 5, 1e-5f);

    // The base's motions were made as "idle" and "walk", so an override for "run" has nothing to
    // replace. This call also passes no resolver.
    EXPECT_THROW(AnimatorOverrideController::FromJson(
                     nlohmann::ordered_json::parse(
                         R"({"overrides": [{"original": "run", "clip": "walk_fast"}]})"),
                     base),
                 AnimationFormatError);
}

}  // namespace
}  // namespace Anim
