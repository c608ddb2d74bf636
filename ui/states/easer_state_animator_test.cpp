/*
 * Tests the tween-per-change base through a small animator that moves a float, so progress can be
 * read as a number. Changes mostly go in through a UIComponent, and results come back as the bus
 * messages it publishes on completion. Frames are stepped by hand, which makes every expected
 * value a matter of frame count and duration.
 */
#include "ui/states/easer_state_animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/states/default_animator_delegate.h"
#include "ui/states/default_ui_component_state.h"
#include "ui/states/states_test_support.h"
#include "ui/states/ui_component.h"

namespace Mirelo {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using Testing::RecordingDelegate;

// Tweens `value` to the state's raw value over `duration`; Idle gets an empty
// sequence.
class ValueAnimator : public EaserStateAnimator<DefaultUIComponentState> {
  public:
    float value = 0;
    float duration = 1;
    std::vector<std::string> built;  // "from->to"

  protected:
    Tween::TweenHandle CreateStateTween(std::shared_ptr<const DefaultUIComponentState> fromState,
                                        std::shared_ptr<const DefaultUIComponentState> toState,
                                        bool) override {
        // Logged before the Idle branch, so changes that get an empty sequence are recorded too.
        built.push_back(Testing::Describe(fromState) + "->" + Testing::Describe(toState));
        if (toState == DefaultUIComponentState::Idle) return Tween::Sequence();
        // The callbacks capture a bare this. That holds because the base kills the tween in
        // OnDestroy and again in its destructor, so they don't run after the animator is gone.
        return Tween::To([this] { return value; }, [this](float v) { value = v; },
                         static_cast<float>(toState->rawValue()), duration)
            .SetEase(Tween::Ease::Linear);
    }
};

// The delegate is left to each test, since some need the recording one and the full screen
// sequence needs DefaultAnimatorDelegate.
struct EaserStateAnimatorTest : Testing::StatesFixture {
    Engine::GameObject& go = Make("screen");
    UIComponent& component = go.AddComponent<UIComponent>(container);
    ValueAnimator& animator = go.AddComponent<ValueAnimator>();
};

TEST_F(EaserStateAnimatorTest, ChangeCompletesWhenItsTweenEndsOnUnscaledTime) {
    go.AddComponent<RecordingDelegate>(journal);
    runtime.loop().SetTimeScale(0);
    component.SetState(DefaultUIComponentState::Close, true);
    Frames(9, 0.1);
    // Close has raw value 2, so nine frames of 0.1 in a one second linear tween give 0.9 x 2 =
    // 1.8. Two more frames pass the end, with one to spare for rounding.
    EXPECT_THAT(animator.value, FloatEq(1.8f));
    EXPECT_THAT(PublishedStates(), ::testing::IsEmpty());
    Frames(2, 0.1);
    EXPECT_THAT(animator.value, FloatEq(2));
    EXPECT_THAT(PublishedStates(), ElementsAre(2));
    EXPECT_EQ(animator.GetState(), DefaultUIComponentState::Close);
    EXPECT_THAT(animator.built, ElementsAre("none->close/2"));
}

TEST_F(EaserStateAnimatorTest, SecondQuickChangeKillsTheFirstWhichNeverCompletes) {
    go.AddComponent<RecordingDelegate>(journal);
    component.SetState(DefaultUIComponentState::Close, true);
    // After half a second the value is 0.5 x 2 = 1, which is also Open's target, so the second
    // tween holds it there. The journal has no didComplete for Close, although the twelve frames
    // also run past the time Close would have ended.
    Frames(5, 0.1);
    component.SetState(DefaultUIComponentState::Open, true);
    Frames(12, 0.1);
    EXPECT_THAT(journal, ElementsAre("willStart close/2", "willStart open/1", "didComplete open/1",
                                     "bus UIComponentStateDidChange 1"));
    // The second tween starts from where the first stopped.
    EXPECT_THAT(animator.value, FloatEq(1));
    EXPECT_THAT(animator.built, ElementsAre("none->close/2", "close/2->open/1"));
}

TEST_F(EaserStateAnimatorTest, EmptyTweenCompletesAtTheNextTweenUpdate) {
    go.AddComponent<RecordingDelegate>(journal);
    component.SetState(DefaultUIComponentState::Idle, true);
    // Nothing is published inside SetState itself, even with nothing to animate; the completion
    // waits for the update that follows.
    EXPECT_THAT(PublishedStates(), ::testing::IsEmpty());
    Frame(0.01);
    EXPECT_THAT(PublishedStates(), ElementsAre(0));
}

TEST_F(EaserStateAnimatorTest, DefaultScreenSequencePublishesOpenIdleClose) {
    go.AddComponent<DefaultAnimatorDelegate>();
    go.SetActive(false);
    component.SetState(DefaultUIComponentState::Open, true);
    EXPECT_TRUE(go.activeSelf());
    Frames(11, 0.1);  // open ends, idle (empty) follows on the next update
    Frame(0.1);
    EXPECT_THAT(PublishedStates(), ElementsAre(1, 0));
    EXPECT_EQ(component.state(), DefaultUIComponentState::Idle);

    // The value rests at 1 after Open, so Close moves it from 1 to 2, again over a full second.
    // Five frames leave the object active, and six more bring the total to 1.1 seconds, when the
    // delegate hides it.
    component.SetState(DefaultUIComponentState::Close, true);
    Frames(5, 0.1);
    EXPECT_TRUE(go.activeSelf());  // still showing the close animation
    Frames(6, 0.1);
    EXPECT_FALSE(go.activeSelf());
    EXPECT_THAT(PublishedStates(), ElementsAre(1, 0, 2));
}

TEST_F(EaserStateAnimatorTest, StateOfAnotherClassFailsWithACastError) {
    // Uses the same raw value enum as the animator's own state class but doesn't derive from that
    // class, so a matching enum is not enough to pass the cast.
    struct Foreign : UIComponentState<DefaultUIComponentStateRawValue> {
        Foreign() : UIComponentState(DefaultUIComponentStateRawValue::Idle, "foreign") {}
    };
    IStateAnimator& untyped = animator;
    EXPECT_THROW(untyped.SetState(std::make_shared<const Foreign>(), true), StateCastException);
}

TEST_F(EaserStateAnimatorTest, DestroyingTheAnimatorKillsItsTween) {
    int completions = 0;
    animator.SetCompletionHandler([&](int) { ++completions; });
    animator.SetState(DefaultUIComponentState::Close, true);
    Frame(0.1);
    // The animator reference is dead after this line and must not be used again. The fifteen
    // frames that follow cover 1.5 seconds, well beyond the tween's one second, so a surviving
    // tween would have raised the count.
    Engine::Object::DestroyImmediate(animator);
    Frames(15, 0.1);
    EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace Mirelo
