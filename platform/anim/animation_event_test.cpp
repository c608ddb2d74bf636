// Animation events through the Animator: delivery to the object's
// receivers, the end-of-clip rule and event timing.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/anim/anim_test_support.h"
#include "platform/anim/animator.h"

namespace Anim {
namespace {

using Testing::AnimFixture;
using Testing::EventCall;
using Testing::EventRecorder;
using Testing::TimeClip;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

struct EventFixture : AnimFixture {
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("c");
    AnimatorControllerLayer& base = controller->AddLayer("Base Layer");
    Engine::GameObject& go = Make("View");

    // One state playing `clip`.
    Animator& PlayOnly(std::shared_ptr<AnimationClip> clip) {
        // The state goes in before the Animator is made. An Animator compiles the controller into
        // its own tables once, so a state added afterwards would not be played.
        base.AddState("only", std::move(clip));
        return go.AddComponent<Animator>(controller);
    }
};

// One frame of 0.3 s carries the 1 s clip past both events at 0.25 s. The first recorder knows one
// of the functions and the second knows both, so the two call lists differ and neither event lacks
// a receiver.
TEST_F(EventFixture, AnEventCallsTheNamedFunctionWithItsIntOnTheObjectsReceivers) {
    auto& first = go.AddComponent<EventRecorder>(std::vector<std::string>{"OnAnimatorComplete"});
    auto& second =
        go.AddComponent<EventRecorder>(std::vector<std::string>{"OnAnimatorComplete", "Other"});
    auto& child = Make("Child", &go.transform()).AddComponent<EventRecorder>();
    PlayOnly(TimeClip("c", 1, WrapMode::Default,
                      {{0.25f, "OnAnimatorComplete", 7}, {0.25f, "Other", 3}}));
    Frame(0.3);
    EXPECT_EQ(first.calls, (std::vector<EventCall>{{"OnAnimatorComplete", 7}}));
    EXPECT_EQ(second.calls, (std::vector<EventCall>{{"OnAnimatorComplete", 7}, {"Other", 3}}));
    EXPECT_TRUE(child.calls.empty());  // only the Animator's own object
    EXPECT_EQ(Warnings("no receiver"), 0u);
}

// The state machine of a routed view: "state" picks open (1), close (2) or
// idle (0); each clip ends with OnAnimatorComplete(state); the receiver
// answers as the view's animator does: back to idle after open, off after
// close.
struct ViewFixture : EventFixture {
    EventRecorder& recorder = go.AddComponent<EventRecorder>();
    Animator* animator = nullptr;

    // States are added in the order idle, open, close, so the index of a state in the layer equals
    // the value of "state" that picks it; the loop below relies on this.
    ViewFixture() {
        controller->AddParameter("state", Type::Int);
        base.AddState("idle");
        base.AddState("open",
                      TimeClip("open", 0.5f, WrapMode::Once, {{0.5f, "OnAnimatorComplete", 1}}));
        base.AddState("close",
                      TimeClip("close", 0.5f, WrapMode::Once, {{0.5f, "OnAnimatorComplete", 2}}));
        for (int s = 0; s < 3; ++s)
            base.AddAnyStateTransition(base.states[static_cast<size_t>(s)].name)
                .AddCondition(Mode::Equals, static_cast<float>(s), "state");
        animator = &go.AddComponent<Animator>(controller);
        // Both answers come from inside the Animator's step: value 2 switches the object off,
        // which cuts the step short, and any other value only sets a parameter for the state
        // machine to read later.
        recorder.onEvent = [this](const EventCall& c) {
            if (c.value == 2)
                go.SetActive(false);
            else
                animator->SetInteger("state", 0);
        };
    }
};

TEST_F(ViewFixture, AClipLeftBeforeItsEndFiresNoEndEvent) {
    animator->SetInteger("state", 1);
    Frame(0.25);  // open half played
    animator->SetInteger("state", 2);
    Frame(0.25);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("close"));
    Frame(0.25);  // close ends
    EXPECT_EQ(recorder.calls, (std::vector<EventCall>{{"OnAnimatorComplete", 2}}));
    EXPECT_FALSE(go.activeSelf());
}

// The second frame reaches 0.5 s and fires the event, whose handler sets "state" to 0; the third
// frame then switches to idle. Idle has no clip, so nothing overwrites the x written before.
TEST_F(ViewFixture, AClipPlayedToItsEndFiresItsEndEventOnce) {
    animator->SetInteger("state", 1);
    Frames(3, 0.25);
    EXPECT_EQ(recorder.calls, (std::vector<EventCall>{{"OnAnimatorComplete", 1}}));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 0.5f);  // the end frame was written
}

// 1000 times 1/60 s is about 16.7 s, far past the 0.5 s clip in one stretch; the clip is held at
// its end, so the event counts once.
TEST_F(ViewFixture, AThousandfoldSpeedStillReachesTheEnd) {
    animator->SetSpeed(1000);
    animator->SetInteger("state", 2);
    Frame(1.0 / 60);
    EXPECT_EQ(recorder.calls, (std::vector<EventCall>{{"OnAnimatorComplete", 2}}));
    EXPECT_FALSE(go.activeSelf());
}

// In the 1 s frame the transition holds when the advance is planned, so time stops at the exit
// point and the event there runs. Its handler sets "stay", the conditions are asked again and
// refuse, and the rest of the frame is spent in "a".
TEST_F(EventFixture, EventsAtAnExitTimeComeBeforeTheSwitchIsDecided) {
    controller->AddParameter("stay", Type::Bool);
    auto& recorder = go.AddComponent<EventRecorder>();
    auto& t =
        base.AddState("a", TimeClip("a", 0.5f, WrapMode::Once, {{0.5f, "OnAnimatorComplete", 1}}))
            .AddTransition("b")
            .AddCondition(Mode::IfNot, 0, "stay");
    t.hasExitTime = true;
    base.AddState("b");
    auto& animator = go.AddComponent<Animator>(controller);
    recorder.onEvent = [&](const EventCall&) { animator.SetBool("stay", true); };
    Frame(1);
    EXPECT_EQ(recorder.calls.size(), 1u);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("a"));
    animator.SetBool("stay", false);
    Frame(0.1);  // past its exit time, the transition holds at once
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("b"));
}

// One row of the table: a 0.5 s clip with a single event at `eventTime` is stepped `frames` times
// by `frame` seconds, and `expected` is the number of calls.
struct TimingCase {
    const char* name;
    WrapMode wrap;
    float eventTime;
    double frame;
    int frames;
    int expected;
};

class EventTiming : public EventFixture, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(EventTiming, FiresOncePerPass) {
    const auto& c = GetParam();
    auto& recorder = go.AddComponent<EventRecorder>();
    PlayOnly(TimeClip("c", 0.5f, c.wrap, {{c.eventTime, "OnAnimatorComplete", 0}}));
    Frames(c.frames, c.frame);
    EXPECT_EQ(recorder.calls.size(), static_cast<size_t>(c.expected));
}

// LandsOnItOnce ends its second frame on 0.25 s and starts the third there, which must not fire
// again. LoopInOneLongFrame passes 0.25, 0.75 and 1.25 s in a single step. PingPongMiddle meets
// its event at 0.25 s going out and at 0.75 s coming back, PingPongTurn at 0.5 and 1.5 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventTiming,
    ::testing::Values(
        // Frames landing exactly on the event time, in binary and decimal steps.
        TimingCase{"LandsOnItOnce", WrapMode::Once, 0.25f, 0.125, 8, 1},
        // Three float tenths fall just short of 0.3f; they still reach it.
        TimingCase{"TenthsAddUpToIt", WrapMode::Once, 0.3f, 0.1, 3, 1},
        TimingCase{"NotYetReached", WrapMode::Once, 0.3f, 0.1, 2, 0},
        TimingCase{"AtTheStartOnEntry", WrapMode::Once, 0, 0.1, 5, 1},
        TimingCase{"HeldClipEndsOnce", WrapMode::ClampForever, 0.5f, 0.1, 20, 1},
        // 1.5 s over a 0.5 s loop: three ends, and starts at 0, 0.5, 1 and 1.5.
        TimingCase{"LoopEndEachCycle", WrapMode::Loop, 0.5f, 0.1, 15, 3},
        TimingCase{"LoopStartEachCycle", WrapMode::Loop, 0, 0.1, 15, 4},
        TimingCase{"LoopInOneLongFrame", WrapMode::Loop, 0.25f, 1.5, 1, 3},
        // A ping-pong passes the middle both ways and turns at the end once.
        TimingCase{"PingPongMiddle", WrapMode::PingPong, 0.25f, 0.1, 10, 2},
        TimingCase{"PingPongTurn", WrapMode::PingPong, 0.5f, 0.1, 15, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Ten tenths pass 0.25 and 0.75 s, so the event goes unanswered twice but is logged once.
TEST_F(EventFixture, AnEventNobodyHasIsWarnedOnce) {
    go.AddComponent<EventRecorder>(std::vector<std::string>{"Else"});
    PlayOnly(TimeClip("looped", 0.5f, WrapMode::Loop, {{0.25f, "Missing", 0}}));
    Frames(10, 0.1);
    EXPECT_EQ(Warnings("'Missing' of clip 'looped' has no receiver on 'View'"), 1u);
}

struct Thrower : Engine::Component, IAnimationEventReceiver {
    bool OnAnimationEvent(std::string_view, int) override {
        throw std::runtime_error("bad handler");
    }
};

// The Thrower is added first, so it is offered each event before the recorder. The time of 0.3 at
// the end shows that the step itself was not cut short either.
TEST_F(EventFixture, AThrowingReceiverIsLoggedAndTheOthersStillHear) {
    go.AddComponent<Thrower>();
    auto& recorder = go.AddComponent<EventRecorder>();
    auto& animator =
        PlayOnly(TimeClip("c", 1, WrapMode::Default,
                          {{0.1f, "OnAnimatorComplete", 1}, {0.2f, "OnAnimatorComplete", 2}}));
    Frames(3, 0.1);
    EXPECT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(logs.Count(Engine::LogType::Exception), 2u);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Exception, "bad handler"));
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5f);
}

// Both events lie at 0.1 s, so the second is still due when the first handler destroys the object
// and the step has to stop. The recorder dies with the object, hence only the Ref is asked
// afterwards.
TEST_F(EventFixture, AReceiverThatDestroysTheObjectEndsTheStep) {
    auto& recorder = go.AddComponent<EventRecorder>();
    recorder.onEvent = [this](const EventCall&) { Engine::Object::DestroyImmediate(&go); };
    Engine::Ref<Animator> animator =
        &PlayOnly(TimeClip("c", 1, WrapMode::Default,
                           {{0.1f, "OnAnimatorComplete", 1}, {0.1f, "OnAnimatorComplete", 2}}));
    Frame(0.2);
    EXPECT_FALSE(animator.IsAlive());
    Frame(0.2);  // the dead animator is skipped
}

// Both events lie in the one 0.5 s stretch. Once the first handler has cleared the list, the hit
// at 0.2 s has no event behind it any more and is dropped.
TEST_F(EventFixture, AReceiverThatRebuildsTheClipEndsThatStretchSafely) {
    auto clip = TimeClip("c", 1, WrapMode::Default,
                         {{0.1f, "OnAnimatorComplete", 1}, {0.2f, "OnAnimatorComplete", 2}});
    auto& recorder = go.AddComponent<EventRecorder>();
    recorder.onEvent = [&](const EventCall&) { clip->ClearEvents(); };
    PlayOnly(clip);
    Frame(0.5);
    EXPECT_EQ(recorder.calls, (std::vector<EventCall>{{"OnAnimatorComplete", 1}}));
}

}  // namespace
}  // namespace Anim
