/*
 * Runs UIComponent and VeloStateAnimator together with a real animation machine, covering both
 * ways a change can complete. With a matching machine state, the clip's event ends the change
 * after enough frame time has passed; without one, the completion arrives inside SetState. The
 * tests tell these apart by checking the published raw values before and after frames run.
 */
#include "ui/states/velo_state_animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/anim/anim_test_support.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "ui/states/default_animator_delegate.h"
#include "ui/states/default_ui_component_state.h"
#include "ui/states/states_test_support.h"
#include "ui/states/ui_component.h"

namespace Mirelo {
namespace {

using Anim::AnimatorConditionMode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::RecordingDelegate;

// "rest" (default, no events), "open" (1 s) and "close" (0.5 s), each clip
// ending with OnAnimatorComplete(<raw value>); entered when "state" equals
// its raw value. No "idle" state.
std::shared_ptr<Anim::AnimatorController> ScreenController() {
    auto c = std::make_shared<Anim::AnimatorController>("screen");
    c->AddParameter("state", Anim::AnimatorControllerParameterType::Int);
    auto& base = c->AddLayer("Base Layer");
    base.AddState("rest", Anim::Testing::TimeClip("rest", 1));
    base.AddState("open", Anim::Testing::TimeClip("open", 1, Anim::WrapMode::Default,
                                                  {{1.0f, "OnAnimatorComplete", 1}}));
    base.AddState("close", Anim::Testing::TimeClip("close", 0.5f, Anim::WrapMode::Default,
                                                   {{0.5f, "OnAnimatorComplete", 2}}));
    // Transitions from any state let a change cut in while another clip is still playing, as when
    // Close interrupts Open.
    base.AddAnyStateTransition("open").AddCondition(AnimatorConditionMode::Equals, 1, "state");
    base.AddAnyStateTransition("close").AddCondition(AnimatorConditionMode::Equals, 2, "state");
    return c;
}

// The machine is added before the animator, so it is already there for the animator's first
// lookup. No delegate is added, and without one nothing is published, so each test brings its own.
struct VeloStateAnimatorTest : Testing::StatesFixture {
    Engine::GameObject& go = Make("screen");
    Anim::Animator& machine = go.AddComponent<Anim::Animator>(ScreenController());
    UIComponent& component = go.AddComponent<UIComponent>(container);
    VeloStateAnimator& animator = go.AddComponent<VeloStateAnimator>();
};

TEST_F(VeloStateAnimatorTest, StateOfTheMachineSetsItsParameterAndCompletesByTheClipEvent) {
    go.AddComponent<RecordingDelegate>(journal);
    component.SetState(DefaultUIComponentState::Close, true);
    EXPECT_EQ(machine.GetInteger("state"), 2);
    EXPECT_EQ(machine.speed(), 1);
    // Four frames reach 0.4 s, short of the event at 0.5 s. The two frames after the check reach
    // 0.6 s and pass it.
    Frames(4, 0.1);
    EXPECT_THAT(PublishedStates(), IsEmpty());
    Frames(2, 0.1);
    EXPECT_THAT(PublishedStates(), ElementsAre(2));
    EXPECT_THAT(journal, ElementsAre("willStart close/2", "didComplete close/2",
                                     "bus UIComponentStateDidChange 2"));
}

TEST_F(VeloStateAnimatorTest, ChangeThatIsNotAnimatedStillPlaysItsClipFaster) {
    go.AddComponent<RecordingDelegate>(journal);
    component.SetState(DefaultUIComponentState::Open, false);
    EXPECT_EQ(machine.speed(), VeloStateAnimator::kUnanimatedSpeed);
    EXPECT_THAT(PublishedStates(), IsEmpty());
    // At speed 1000 a frame of 0.01 s advances the clip by 10 s, well past the event at 1 s. A
    // frame is still needed, as the check before it shows.
    Frame(0.01);
    EXPECT_THAT(PublishedStates(), ElementsAre(1));
    component.SetState(DefaultUIComponentState::Close, true);
    EXPECT_EQ(machine.speed(), 1);
}

TEST_F(VeloStateAnimatorTest, ClipLeftForAnotherStateNeverReportsItsEnd) {
    go.AddComponent<RecordingDelegate>(journal);
    component.SetState(DefaultUIComponentState::Open, true);
    // Half of the one-second open clip has played when Close takes over. The following 1 s is
    // enough for the close clip's event at 0.5 s, while the open clip never reaches its own, so
    // only 2 is published.
    Frames(5, 0.1);
    component.SetState(DefaultUIComponentState::Close, true);
    Frames(10, 0.1);
    EXPECT_THAT(PublishedStates(), ElementsAre(2));
}

TEST_F(VeloStateAnimatorTest, StateTheMachineLacksCompletesInsideSetStateAndIsOverwritten) {
    go.AddComponent<DefaultAnimatorDelegate>();
    // A machine without "open" or "idle".
    machine.SetController(std::make_shared<Anim::AnimatorController>([] {
        Anim::AnimatorController c("bare");
        c.AddLayer("Base Layer").AddState("rest");
        return c;
    }()));
    component.SetState(DefaultUIComponentState::Close, false);  // completes at once too
    // Clears the events of the Close change so that the check below covers Open alone.
    busEvents.clear();

    // Open completes at once; the delegate's Idle completes inside that.
    component.SetState(DefaultUIComponentState::Open, true);
    // Open's completion calls the delegate, which sets Idle; Idle completes and publishes 0 before
    // the delegate returns, and only then is 1 published.
    EXPECT_THAT(PublishedStates(), ElementsAre(0, 1));
    // The outer SetState writes its state last and so replaces the nested Idle.
    EXPECT_EQ(component.state(), DefaultUIComponentState::Open);
    // Both the outer and the nested call read Close as the current state, because neither had
    // written its own yet.
    EXPECT_EQ(component.previousState(), DefaultUIComponentState::Close);
    // The animator stores a state on entry, so the nested Idle, which came second, remains there
    // and differs from the component's state.
    EXPECT_EQ(animator.GetState(), DefaultUIComponentState::Idle);
}

TEST_F(VeloStateAnimatorTest, WithoutAMachineEveryChangeCompletesAtOnce) {
    go.AddComponent<RecordingDelegate>(journal);
    // With the machine destroyed, the animator's reference is empty and its new search finds
    // nothing, so it calls the handler without a frame being run.
    Engine::Object::DestroyImmediate(machine);
    component.SetState(DefaultUIComponentState::Close, true);
    EXPECT_THAT(PublishedStates(), ElementsAre(2));
}

TEST_F(VeloStateAnimatorTest, MachineAddedAfterWakeIsTakenAtTheNextChange) {
    Engine::GameObject& late = Make("late");
    late.AddComponent<RecordingDelegate>(journal);
    UIComponent& lateComponent = late.AddComponent<UIComponent>(container);
    late.AddComponent<VeloStateAnimator>();
    // Added after the animator, so the lookup at wake could not find it and SetState has to search
    // again.
    Anim::Animator& lateMachine = late.AddComponent<Anim::Animator>(ScreenController());
    lateComponent.SetState(DefaultUIComponentState::Close, true);
    EXPECT_EQ(lateMachine.GetInteger("state"), 2);
    // No frame has run, so the clip's event is not due. Had the machine been missed, 2 would
    // already have been published.
    EXPECT_THAT(PublishedStates(), IsEmpty());
}

}  // namespace
}  // namespace Mirelo
