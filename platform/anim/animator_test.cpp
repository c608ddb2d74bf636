/*
 * Steps Animators through small controllers built in code and checks the states, clocks, poses,
 * callbacks and warnings that result. A test fills the fixture's controller with parameters,
 * states and transitions, spawns an Animator on it, advances time with Frame or Frames and reads
 * the outcome back. The controller has to be filled before Spawn, and a parameter change or Play
 * shows its effect on the state only after the next frame. Expected positions rest on TimeClip
 * driving localPosition.x with the clip's own time, so x tells which clip time reached the
 * transform.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/anim/anim_test_support.h"

namespace Anim {
namespace {

using Testing::AnimFixture;
using Testing::TimeClip;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Members are initialised in declaration order, and base is a reference to a layer of controller,
// so controller has to stay declared first.
struct AnimatorFixture : AnimFixture {
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("c");
    AnimatorControllerLayer& base = controller->AddLayer("Base Layer");

    // Animators spawned in one test share the same controller object, so a change to a state is
    // meant for those spawned after it.
    Animator& Spawn(std::string name = "Obj") {
        return Make(std::move(name)).AddComponent<Animator>(controller);
    }
    // Finds the name by trying a fixed list against IsName, since the info carries hashes. A state
    // name used in a new test has to be added to the list, or the result is "?".
    static std::string StateOf(const Animator& a, int layer = 0) {
        auto info = a.GetCurrentAnimatorStateInfo(layer);
        for (const char* n :
             {"idle", "open", "close", "big", "negative", "on", "jump", "a", "b", "loop", "next"})
            if (info.IsName(n)) return n;
        return "?";
    }
};

// State b lasts 2 s, so a step of 0.5 s gives a normalized time of 0.25 while x, which follows
// seconds, reads 0.5. Names match both alone and with the layer's name in front, and a layer index
// out of range gives an empty info or false.
TEST_F(AnimatorFixture, StartsInTheDefaultStateAndReportsItsTime) {
    base.AddState("a", TimeClip("a", 1));
    base.AddState("b", TimeClip("b", 2));
    base.defaultState = "b";
    auto& animator = Spawn();
    auto info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, StringToHash("b"));
    EXPECT_EQ(info.fullPathHash, StringToHash("Base Layer.b"));
    EXPECT_TRUE(info.IsName("Base Layer.b"));
    EXPECT_FALSE(info.IsName("a"));
    EXPECT_FLOAT_EQ(info.length, 2);
    EXPECT_EQ(info.normalizedTime, 0);
    Frame(0.5);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(animator.transform().localPosition().x, 0.5f);
    EXPECT_TRUE(animator.HasState(0, StringToHash("a")));
    EXPECT_TRUE(animator.HasState(0, StringToHash("Base Layer.a")));
    EXPECT_FALSE(animator.HasState(0, StringToHash("z")));
    EXPECT_FALSE(animator.HasState(1, StringToHash("a")));
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(4).fullPathHash, 0);
}

struct IntCase {
    int value;
    const char* state;
};

// Conditions on one transition must all hold. From idle, 4 passes NotEqual 3, Greater 3 and Less 5
// and so reaches close, while 3 fails the first two and stays. The any-state transitions answer to
// 1 and 2, and 6 and -1 take the one-condition transitions to big and negative.
TEST_F(AnimatorFixture, IntConditionsPickTheTransition) {
    controller->AddParameter("state", Type::Int);
    base.AddState("idle");
    base.AddState("open");
    base.AddState("close");
    base.AddState("big");
    base.AddState("negative");
    base.AddAnyStateTransition("open").AddCondition(Mode::Equals, 1, "state");
    base.AddAnyStateTransition("close").AddCondition(Mode::Equals, 2, "state");
    base.states[0].AddTransition("big").AddCondition(Mode::Greater, 5, "state");
    base.states[0].AddTransition("negative").AddCondition(Mode::Less, 0, "state");
    base.states[0]
        .AddTransition("close")
        .AddCondition(Mode::NotEqual, 3, "state")
        .AddCondition(Mode::Greater, 3, "state")
        .AddCondition(Mode::Less, 5, "state");
    const IntCase cases[] = {{0, "idle"},  {1, "open"}, {2, "close"},    {3, "idle"},
                             {4, "close"}, {6, "big"},  {-1, "negative"}};
    for (const auto& c : cases) {
        auto& animator = Spawn();
        // One step in idle before the value is set, so the transition is seen to come from the
        // change and not from the start.
        Frame(0.1);
        animator.SetInteger("state", c.value);
        EXPECT_EQ(animator.GetInteger("state"), c.value);
        Frame(0.1);
        EXPECT_EQ(StateOf(animator), c.state) << "state = " << c.value;
        // Destroyed at once, so that the next case's frames step one Animator only.
        Engine::Object::DestroyImmediate(&animator.gameObject());
    }
}

// The first of the three frames enters on and the other two must leave it there. Were the bool
// used up like a trigger, the IfNot transition would lead back to idle.
TEST_F(AnimatorFixture, BoolConditionsHoldWhileTheValueDoes) {
    controller->AddParameter("flag", Type::Bool);
    base.AddState("idle").AddTransition("on").AddCondition(Mode::If, 0, "flag");
    base.AddState("on").AddTransition("idle").AddCondition(Mode::IfNot, 0, "flag");
    auto& animator = Spawn();
    Frame(0.1);
    animator.SetBool("flag", true);
    Frames(3, 0.1);
    EXPECT_EQ(StateOf(animator), "on");
    EXPECT_TRUE(animator.GetBool("flag"));  // bools are not consumed
    animator.SetBool("flag", false);
    Frame(0.1);
    EXPECT_EQ(StateOf(animator), "idle");
}

// Idle loops and leaves on Click; jump lasts 0.5 s and returns by exit time alone. The Animator is
// spawned in the constructor body, once both states exist, and has already spent 0.1 s in idle
// when a test begins.
struct TriggerFixture : AnimatorFixture {
    Animator* animator = nullptr;
    TriggerFixture() {
        controller->AddParameter("Click", Type::Trigger);
        base.AddState("idle", TimeClip("idle", 1, WrapMode::Loop))
            .AddTransition("jump")
            .AddCondition(Mode::If, 0, "Click");
        base.AddState("jump", TimeClip("jump", 0.5f)).AddTransition("idle").hasExitTime = true;
        animator = &Spawn();
        Frame(0.1);
    }
};

TEST_F(TriggerFixture, ATriggerIsConsumedByTheTransitionItFires) {
    animator->SetTrigger("Click");
    Frame(0.1);
    EXPECT_EQ(StateOf(*animator), "jump");
    EXPECT_FALSE(animator->GetBool("Click"));
    // The jump took the whole previous step and stands at 0.1, so 0.4 s of this one finishes it
    // and 0.1 s is left over.
    Frame(0.5);  // the jump ends at 0.5 and idle takes the last 0.1 s
    EXPECT_EQ(StateOf(*animator), "idle");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-5f);
    // With the trigger used up, idle has to hold over further steps.
    Frames(3, 0.1);
    EXPECT_EQ(StateOf(*animator), "idle");
}

TEST_F(TriggerFixture, ATriggerNoTransitionTakesWaitsUntilOneDoesOrItIsReset) {
    animator->SetTrigger("Click");
    Frame(0.1);
    ASSERT_EQ(StateOf(*animator), "jump");
    animator->SetTrigger("Click");  // jump has no transition on it
    Frame(0.1);
    EXPECT_TRUE(animator->GetBool("Click"));
    // The jump stands at 0.2, so it ends 0.3 s into this step. Idle and the waiting trigger are
    // then dealt with inside the remaining 0.05 s, which is why no frame ever shows idle here.
    Frame(0.35);  // back to idle, which takes the trigger at once
    EXPECT_EQ(StateOf(*animator), "jump");
    EXPECT_FALSE(animator->GetBool("Click"));

    // As long as the whole jump, so the second one is over whatever part of it has already been
    // played.
    Frame(0.5);
    ASSERT_EQ(StateOf(*animator), "idle");
    animator->SetTrigger("Click");
    animator->ResetTrigger("Click");
    Frame(0.1);
    EXPECT_EQ(StateOf(*animator), "idle");
}

TEST_F(AnimatorFixture, PlayByNameOrHashEntersAtTheNextStep) {
    base.AddState("a", TimeClip("a", 1));
    base.AddState("b", TimeClip("b", 2));
    auto& animator = Spawn();
    Frame(0.1);
    animator.Play(StringToHash("b"), 0, 0.25f);
    EXPECT_EQ(StateOf(animator), "a");  // not before the step
    Frame(0.5);
    auto info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("b"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);  // 0.5 s into b from 0.25 of 2 s
    EXPECT_FLOAT_EQ(animator.transform().localPosition().x, 1);

    // Without a time, a request for the state already playing does not restart it: 1 s plus 0.5 s
    // is 0.75 of 2 s. With an explicit 0 the same step ends at 0.25.
    animator.Play("b");  // the current state goes on
    Frame(0.5);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    animator.Play("Base Layer.b", -1, 0);  // an explicit time restarts it
    Frame(0.5);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);

    // Requests that cannot be met leave b playing, and the repeated one is warned about once.
    animator.Play("nowhere");
    animator.Play("nowhere");
    animator.Play("a", 3);
    Frame(0.1);
    EXPECT_EQ(StateOf(animator), "b");
    EXPECT_EQ(Warnings("unknown state 'nowhere'"), 1u);
    EXPECT_EQ(Warnings("layer 3"), 1u);
}

// The three factors and the normalized time expected after a single 0.2 s step of a 1 s clip.
struct SpeedCase {
    float animatorSpeed, stateSpeed, parameter, normalized;
};

// A product of 3 gives 0.2 x 3 = 0.6. Negative products hold the clock at 0 instead of running it
// backwards. A product of 1000 gives 200, as normalized time keeps counting past the end of a clip
// that does not loop.
TEST_F(AnimatorFixture, SpeedIsTheProductOfAnimatorStateAndParameter) {
    controller->AddParameter("mul", Type::Float).defaultFloat = 1;
    auto& state = base.AddState("a", TimeClip("a", 1));
    state.speedParameter = "mul";
    const SpeedCase cases[] = {{1, 1, 1, 0.2f}, {2, 1, 1, 0.4f},  {1, 0.5f, 1, 0.1f},
                               {1, 1, 3, 0.6f}, {0, 1, 1, 0},     {-1, 1, 1, 0},
                               {1, 1, -2, 0},   {1000, 1, 1, 200}};
    for (const auto& c : cases) {
        // Set before Spawn, so the Animator of this case starts with it.
        state.speed = c.stateSpeed;
        auto& animator = Spawn();
        animator.SetSpeed(c.animatorSpeed);
        animator.SetFloat("mul", c.parameter);
        Frame(0.2);
        auto info = animator.GetCurrentAnimatorStateInfo(0);
        EXPECT_NEAR(info.normalizedTime, c.normalized, 1e-4f)
            << c.animatorSpeed << " x " << c.stateSpeed << " x " << c.parameter;
        // The info reports the parameter's factor alone, not the product.
        EXPECT_FLOAT_EQ(info.speedMultiplier, c.parameter);
        Engine::Object::DestroyImmediate(&animator.gameObject());
    }
    // Two cases have a negative product, yet a single warning is expected for the whole run.
    EXPECT_EQ(Warnings("holds it still"), 1u);
}

// The 1 s clip uses up 1 s of the 1.25 s step and b receives the other 0.25 s, in its clock and in
// the pose. Without the carry, b would begin at 0 and playback would lag by a part of a step at
// each switch.
TEST_F(AnimatorFixture, AnExitTimeSwitchCarriesTheRestOfTheStep) {
    base.AddState("a", TimeClip("a", 1)).AddTransition("b").hasExitTime = true;
    base.AddState("b", TimeClip("b", 1));
    auto& animator = Spawn();
    Frame(1.25);
    EXPECT_EQ(StateOf(animator), "b");
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);
    EXPECT_NEAR(animator.transform().localPosition().x, 0.25f, 1e-5f);
}

// The exit point comes round at 0.5, 1.5 and so on. The bool is set at 0.7, after the first of
// these, so the loop has to run on through 1.4 and leaves on the step that reaches 1.5.
TEST_F(AnimatorFixture, AnExitTimeBelowOneOnALoopWaitsForThatPointOfACycle) {
    controller->AddParameter("leave", Type::Bool);
    auto& loop = base.AddState("loop", TimeClip("loop", 1, WrapMode::Loop));
    auto& t = loop.AddTransition("next").AddCondition(Mode::If, 0, "leave");
    t.hasExitTime = true;
    t.exitTime = 0.5f;
    base.AddState("next", TimeClip("next", 1));
    auto& animator = Spawn();
    Frames(7, 0.1);  // 0.7: past this cycle's 0.5
    animator.SetBool("leave", true);
    Frames(7, 0.1);
    EXPECT_EQ(StateOf(animator), "loop");
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.4f, 1e-4f);
    EXPECT_NEAR(animator.transform().localPosition().x, 0.4f, 1e-4f);  // the clip wrapped
    Frame(0.1);
    EXPECT_EQ(StateOf(animator), "next");
}

// Writes its calls into a shared log, under a label.
struct LoggingBehaviour : StateMachineBehaviour {
    // Not owned: the vector belongs to the test and must outlive the Animators that write to it.
    std::vector<std::string>* log;
    std::string label;
    bool throwOnEnter = false;
    LoggingBehaviour(std::vector<std::string>* l, std::string n, bool t = false)
        : log(l), label(std::move(n)), throwOnEnter(t) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int layer) override {
        // A "?" is added when the info passed in is not that of the behaviour's own state, so a
        // call with the wrong state's info fails the log comparison. The entry is written before
        // the throw, so a failing enter still shows.
        log->push_back(label + ".enter" + (info.IsName(label) ? "" : "?") + std::to_string(layer));
        if (throwOnEnter) throw std::runtime_error("enter failed");
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override {
        log->push_back(label + ".update");
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int) override {
        log->push_back(label + ".exit" + (info.IsName(label) ? "" : "?"));
    }
};

// The step that switches calls a's exit, then b's enter and update, with no further update of a.
TEST_F(AnimatorFixture, BehavioursHearEnterUpdateAndExitInOrder) {
    std::vector<std::string> log;
    controller->AddParameter("go", Type::Trigger);
    auto& a = base.AddState("a", TimeClip("a", 1));
    a.behaviours.push_back({"A", [&] { return std::make_unique<LoggingBehaviour>(&log, "a"); }});
    a.AddTransition("b").AddCondition(Mode::If, 0, "go");
    auto& b = base.AddState("b", TimeClip("b", 1));
    b.behaviours.push_back(
        {"B", [&] { return std::make_unique<LoggingBehaviour>(&log, "b", true); }});
    auto& animator = Spawn();
    Frame(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter0", "a.update"}));
    log.clear();
    animator.SetTrigger("go");
    Frame(0.1);
    // b's enter throws: logged, and the step goes on.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exit", "b.enter0", "b.update"}));
    EXPECT_TRUE(logs.Contains(Engine::LogType::Exception, "enter failed"));
    // The exception cost b no time: the whole 0.1 s step went to it.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-5f);

    // Each Animator makes its own instances.
    auto& other = Spawn("Other");
    ASSERT_NE(animator.GetBehaviour<LoggingBehaviour>(), nullptr);
    EXPECT_NE(animator.GetBehaviour<LoggingBehaviour>(), other.GetBehaviour<LoggingBehaviour>());
    // One behaviour in each of the two states, counted whether or not the state is the current
    // one.
    EXPECT_EQ(animator.GetBehaviours<LoggingBehaviour>().size(), 2u);
}

// What is expected after switching the object off and on again: without keeping, the default state
// at time 0 with default parameters; with keeping, everything as it was.
struct DisableCase {
    bool keepState;
    const char* stateAfter;
    int parameterAfter;
    float normalizedAfter;
};

TEST_F(AnimatorFixture, DisablingResetsUnlessTheStateIsKept) {
    std::vector<std::string> log;
    controller->AddParameter("state", Type::Int);
    auto& a = base.AddState("a", TimeClip("a", 1));
    a.behaviours.push_back({"A", [&] { return std::make_unique<LoggingBehaviour>(&log, "a"); }});
    base.AddState("b", TimeClip("b", 1));
    base.AddAnyStateTransition("b").AddCondition(Mode::Equals, 1, "state");
    for (const auto& c : {DisableCase{false, "a", 0, 0}, DisableCase{true, "b", 1, 0.2f}}) {
        auto& animator = Spawn();
        animator.SetKeepAnimatorStateOnDisable(c.keepState);
        animator.SetInteger("state", 1);
        // The first step takes the any-state transition and the second goes on in b, so b stands
        // at 0.2. The condition still holds then, and the expected 0.2 shows that b is not entered
        // again.
        Frames(2, 0.1);
        ASSERT_EQ(StateOf(animator), "b");
        log.clear();
        animator.gameObject().SetActive(false);
        Frame(0.1);  // not stepped while inactive
        animator.gameObject().SetActive(true);
        // The reset case is back in a by now, and a's enter has not been called for it either.
        EXPECT_EQ(log, std::vector<std::string>{});  // no exit on disable
        EXPECT_EQ(StateOf(animator), c.stateAfter) << "keep " << c.keepState;
        EXPECT_EQ(animator.GetInteger("state"), c.parameterAfter);
        EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, c.normalizedAfter,
                    1e-5f);
        Engine::Object::DestroyImmediate(&animator.gameObject());
    }
}

// Three steps of 0.1 s are 0.3 s of the 10 s clip, so 0.03 normalized for the unscaled one and 0
// for the other.
TEST_F(AnimatorFixture, UnscaledAnimatorsRunWhileGameTimeIsStopped) {
    base.AddState("a", TimeClip("a", 10));
    auto& scaled = Spawn("Scaled");
    auto& unscaled = Spawn("Unscaled");
    unscaled.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    runtime.loop().SetTimeScale(0);
    Frames(3, 0.1);
    EXPECT_FLOAT_EQ(scaled.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    EXPECT_NEAR(unscaled.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.03f, 1e-5f);
}

// Constant curves keep the clip's time out of the result, leaving only the mix: base 1 and overlay
// 3 at weight 0.5 give 1 + (3 - 1) x 0.5 = 2.
TEST_F(AnimatorFixture, AHigherLayerMixesOverTheBaseByItsWeight) {
    auto constant = [](float x) {
        auto clip = std::make_shared<AnimationClip>("k");
        clip->SetCurve("", "localPosition.x", Engine::AnimationCurve::Constant(0, 1, x));
        return clip;
    };
    base.AddState("a", constant(1));
    auto& overlay = controller->AddLayer("Overlay");
    overlay.defaultWeight = 0.5f;
    overlay.AddState("a", constant(3));
    auto& animator = Spawn();
    Frame(0.1);
    EXPECT_FLOAT_EQ(animator.transform().localPosition().x, 2);
    EXPECT_EQ(animator.GetLayerIndex("Overlay"), 1);
    EXPECT_EQ(animator.GetLayerName(1), "Overlay");
    // At weight 0 the base shows through unchanged. The weight 7 further down is clamped to 1,
    // which hides the base completely.
    animator.SetLayerWeight(1, 0);
    Frame(0.1);
    EXPECT_FLOAT_EQ(animator.transform().localPosition().x, 1);
    animator.SetLayerWeight(1, 7);
    Frame(0.1);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 1);
    EXPECT_FLOAT_EQ(animator.transform().localPosition().x, 3);
}

// An unknown name is warned about once however often it is set. For a parameter of the wrong type,
// each setter gets its own warning, and the stored value stays at its default of 4.
TEST_F(AnimatorFixture, UnknownOrMistypedParametersAreWarnedOnceAndIgnored) {
    controller->AddParameter("state", Type::Int).defaultInt = 4;
    base.AddState("a");
    auto& animator = Spawn();
    animator.SetInteger("nope", 1);
    animator.SetInteger("nope", 2);
    animator.SetBool("state", true);
    animator.SetTrigger("state");
    EXPECT_EQ(animator.GetInteger("state"), 4);
    EXPECT_EQ(animator.GetFloat("state"), 0);
    EXPECT_EQ(Warnings("'nope' does not exist"), 1u);
    EXPECT_EQ(Warnings("'state' is Int; SetBool"), 1u);
    EXPECT_EQ(Warnings("'state' is Int; SetTrigger"), 1u);

    // An Animator without a controller warns for SetInteger and again for Play, and a frame passes
    // with no layers.
    auto& bare = Make("Bare").AddComponent<Animator>();
    bare.SetInteger("state", 1);
    bare.Play("a");
    Frame(0.1);
    EXPECT_EQ(bare.layerCount(), 0);
    EXPECT_EQ(Warnings("has no controller"), 2u);
}

// The faults are reported at Spawn, before any frame. The transition to the missing state is
// dropped by itself, and the second transition of the same state still works.
TEST_F(AnimatorFixture, ControllerFaultsAreLoggedAndTheRestRuns) {
    controller->AddParameter("state", Type::Int);
    base.AddState("a", TimeClip("a", 1)).AddTransition("gone").hasExitTime = true;
    base.states[0].AddTransition("b").AddCondition(Mode::Equals, 1, "state");
    base.AddState("b");
    base.states[1].AddBehaviour("NoSuchHook");
    auto& animator = Spawn();
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "unknown state 'gone'"));
    EXPECT_EQ(Warnings("unknown behaviour 'NoSuchHook'"), 1u);
    // Runs past the end of the 1 s clip, where the dropped transition would have fired.
    Frame(1.5);  // the broken exit transition is left out
    EXPECT_EQ(StateOf(animator), "a");
    animator.SetInteger("state", 1);
    Frame(0.1);
    EXPECT_EQ(StateOf(animator), "b");
}

// Setting a controller takes effect at once: next is the current state before any frame, and the
// old parameter is gone. One second of the 4 s clip then gives 0.25.
TEST_F(AnimatorFixture, ANewControllerStartsOverAndNullStops) {
    controller->AddParameter("state", Type::Int);
    base.AddState("a", TimeClip("a", 1));
    auto& animator = Spawn();
    Frame(0.5);
    auto other = std::make_shared<AnimatorController>("other");
    other->AddLayer("Base Layer").AddState("next", TimeClip("next", 4));
    animator.SetController(other);
    EXPECT_EQ(StateOf(animator), "next");
    EXPECT_FALSE(animator.HasParameter(StringToHash("state")));
    Frame(1);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    animator.SetController(nullptr);
    Frame(1);
    EXPECT_EQ(animator.layerCount(), 0);
    // Removing the controller does not undo the pose; x keeps the last value written.
    EXPECT_FLOAT_EQ(animator.transform().localPosition().x, 1);
}

}  // namespace
}  // namespace Anim
