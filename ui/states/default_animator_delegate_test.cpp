/*
 * Runs a real UIComponent and DefaultAnimatorDelegate against an animator that finishes only when
 * a test calls Complete, so each test picks the moment an animation ends. Animator calls and bus
 * messages go into one shared journal, which lets a test check their order across objects.
 */
#include "ui/states/default_animator_delegate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/states/states_test_support.h"
#include "ui/states/ui_component.h"

namespace Mirelo {
namespace {

using ::testing::ElementsAre;
using Testing::ManualAnimator;

// Has raw value 0, the same as Idle, but belongs to an unrelated class, so the cast has to fail on
// the class and not on the number.
enum class OtherRaw { A = 0 };
class OtherState : public UIComponentState<OtherRaw> {
  public:
    OtherState() : UIComponentState(OtherRaw::A, "other") {}
};

struct DefaultAnimatorDelegateTest : Testing::StatesFixture {
    Engine::GameObject& go = Make("screen");
    UIComponent& component = go.AddComponent<UIComponent>(container);
    DefaultAnimatorDelegate& componentDelegate = go.AddComponent<DefaultAnimatorDelegate>();
    ManualAnimator& animator = go.AddComponent<ManualAnimator>(journal);
};

TEST_F(DefaultAnimatorDelegateTest, OpeningAnInactiveScreenActivatesItBeforeTheAnimation) {
    go.SetActive(false);
    bool activeWhenAnimated = false;
    // Samples the flag inside the animator's SetState. Checking after the call would not show
    // whether activation came before the animation.
    animator.onSetState = [&] { activeWhenAnimated = go.activeSelf(); };
    component.SetState(DefaultUIComponentState::Open, true);
    EXPECT_TRUE(activeWhenAnimated);
}

TEST_F(DefaultAnimatorDelegateTest, OpenCompletesIntoIdleAndCloseDeactivatesAfterItsAnimation) {
    component.SetState(DefaultUIComponentState::Open, true);
    animator.Complete();  // Open reached: the delegate moves on to Idle
    EXPECT_EQ(component.state(), DefaultUIComponentState::Idle);
    EXPECT_EQ(component.previousState(), DefaultUIComponentState::Open);
    animator.Complete();  // Idle reached: nothing more

    component.SetState(DefaultUIComponentState::Close, true);
    EXPECT_TRUE(go.activeSelf());
    animator.Complete();
    EXPECT_FALSE(go.activeSelf());
    // Idle's animation appears before the message for Open because the delegate starts Idle while
    // Open's completion is still running. The second Complete then publishes 0, and Close follows
    // the same path without a further state.
    EXPECT_THAT(journal,
                ElementsAre("animator open/1", "animator idle/0", "bus UIComponentStateDidChange 1",
                            "bus UIComponentStateDidChange 0", "animator close/2",
                            "bus UIComponentStateDidChange 2"));
}

TEST_F(DefaultAnimatorDelegateTest, StateOfAnotherClassFailsWithACastError) {
    const UIComponentStatePtr other = std::make_shared<const OtherState>();
    IUIAnimatorDelegate& untyped = componentDelegate;
    EXPECT_THROW(untyped.AnimationWillStart(other, go), StateCastException);
    EXPECT_THROW(untyped.AnimationDidComplete(other, go), StateCastException);
    // No state passes as none and changes nothing.
    go.SetActive(false);
    untyped.AnimationDidComplete(nullptr, go);
    EXPECT_FALSE(go.activeSelf());
}

}  // namespace
}  // namespace Mirelo
