/*
 * Checks UIComponent against a hand-driven animator and a recording delegate, so that each
 * completion happens exactly when a test sends it. Delegate, animator and bus write to one shared
 * journal, which lets a single comparison prove the order of calls across all three. Tests call
 * TakeJournal after their setup where only the later calls matter.
 */
#include "ui/states/ui_component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/object.h"
#include "ui/states/default_ui_component_state.h"
#include "ui/states/states_test_support.h"

namespace Mirelo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::Journal;
using Testing::ManualAnimator;
using Testing::RecordingDelegate;

// The fixture's container is passed in so that events reach the bus the fixture listens on, not
// the one in the process-wide container. Companions are left out, and each test adds those it
// needs.
struct UIComponentTest : Testing::StatesFixture {
    Engine::GameObject& go = Make("panel");
    UIComponent& component = go.AddComponent<UIComponent>(container);
};

// A delegate is present here, yet it stays silent: SetState consults it only after an animator has
// been found.
TEST_F(UIComponentTest, WithoutAnimatorOnlyRecordsStates) {
    auto& componentDelegate = go.AddComponent<RecordingDelegate>(journal);
    component.SetState(DefaultUIComponentState::Open, true);
    component.SetState(DefaultUIComponentState::Close, false);
    Frames(3, 0.1);

    EXPECT_EQ(component.state(), DefaultUIComponentState::Close);
    EXPECT_EQ(component.previousState(), DefaultUIComponentState::Open);
    EXPECT_THAT(component.stateNameDictionary, IsEmpty());
    EXPECT_THAT(journal, IsEmpty());  // no delegate call, no bus event
    EXPECT_THAT(componentDelegate.completed, IsEmpty());
}

TEST_F(UIComponentTest, ChangeTellsDelegateThenAnimatorAndWritesStateLast) {
    go.AddComponent<RecordingDelegate>(journal);
    auto& animator = go.AddComponent<ManualAnimator>(journal);
    component.SetState(DefaultUIComponentState::Idle, false);
    // Drops the entries of the Idle change, which only serves to give the component a previous
    // state.
    TakeJournal();

    UIComponentStatePtr stateSeenByAnimator;
    // Samples state() from inside the animator's SetState. It must still be Idle there, since the
    // component writes Open only after the animator returns.
    animator.onSetState = [&] { stateSeenByAnimator = component.state(); };
    component.SetState(DefaultUIComponentState::Open, true);

    EXPECT_THAT(TakeJournal(), ElementsAre("willStart open/1", "animator open/1"));
    EXPECT_EQ(stateSeenByAnimator, DefaultUIComponentState::Idle);
    EXPECT_EQ(component.state(), DefaultUIComponentState::Open);
    EXPECT_EQ(component.previousState(), DefaultUIComponentState::Idle);
    EXPECT_EQ(component.stateNameDictionary.at(1), DefaultUIComponentState::Open);

    animator.Complete();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("didComplete open/1", "bus UIComponentStateDidChange 1"));
    // The event carries a Ref rather than a raw pointer, so the context is read as that type and
    // then resolved to the component.
    ASSERT_EQ(busEvents.size(), 1u);
    const auto* context = busEvents[0].context.As<Engine::Ref<UIComponent>>();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->Get(), &component);
}

TEST_F(UIComponentTest, SameStateAgainReplaysItsChange) {
    go.AddComponent<RecordingDelegate>(journal);
    go.AddComponent<ManualAnimator>(journal);
    component.SetState(DefaultUIComponentState::Open, true);
    component.SetState(DefaultUIComponentState::Open, false);
    EXPECT_THAT(journal, ElementsAre("willStart open/1", "animator open/1", "willStart open/1",
                                     "animator open/1 (not animated)"));
    // The second call copies the current state, Open, into previousState before writing Open
    // again, so both end up equal.
    EXPECT_EQ(component.previousState(), DefaultUIComponentState::Open);
}

// OnAnimatorComplete returns early when it finds no delegate, and that skips the bus as well. The
// journal therefore holds only the animator's entry.
TEST_F(UIComponentTest, WithoutDelegateAnimatesButNeverPublishes) {
    auto& animator = go.AddComponent<ManualAnimator>(journal);
    component.SetState(DefaultUIComponentState::Close, true);
    animator.Complete();
    EXPECT_THAT(journal, ElementsAre("animator close/2"));
}

TEST_F(UIComponentTest, CompletionOfAnUnsetRawValueGetsAFreshStateOfStateType) {
    auto& componentDelegate = go.AddComponent<RecordingDelegate>(journal);
    auto& animator = go.AddComponent<ManualAnimator>(journal);
    component.SetState(DefaultUIComponentState::Open, true);
    TakeJournal();

    // Only raw value 1 was set, so the lookup for 7 misses and stateType builds the state. Its
    // name comes from the game object, "panel".
    animator.Complete(7);
    ASSERT_EQ(componentDelegate.completed.size(), 1u);
    const auto& fresh = componentDelegate.completed[0];
    EXPECT_NE(dynamic_cast<const DefaultUIComponentState*>(fresh.get()), nullptr);
    EXPECT_EQ(fresh->rawValue(), 7);
    EXPECT_EQ(fresh->name(), "panel");
    // The built state is not stored, so a second completion with 7 would build another one.
    EXPECT_FALSE(component.stateNameDictionary.contains(7));
    EXPECT_THAT(PublishedStates(), ElementsAre(7));
}

TEST_F(UIComponentTest, DictionaryKeepsTheLatestStateOfARawValue) {
    auto& componentDelegate = go.AddComponent<RecordingDelegate>(journal);
    auto& animator = go.AddComponent<ManualAnimator>(journal);
    // Shares raw value 1 with Open but is a different object, so the pointer comparison below
    // shows which of the two the dictionary kept.
    auto other = std::make_shared<const DefaultUIComponentState>(1, "reopen");
    component.SetState(DefaultUIComponentState::Open, true);
    component.SetState(other, true);
    animator.Complete(1);
    ASSERT_EQ(componentDelegate.completed.size(), 1u);
    EXPECT_EQ(componentDelegate.completed[0], other);
}

TEST_F(UIComponentTest, ClipEventNamedOnAnimatorCompleteEndsAChange) {
    go.AddComponent<RecordingDelegate>(journal);
    go.AddComponent<ManualAnimator>(journal);
    component.SetState(DefaultUIComponentState::Close, true);
    TakeJournal();

    // The argument 2 matches the state that was set, so the name alone causes the refusal.
    EXPECT_FALSE(component.OnAnimationEvent("OnShowStateCompleted", 2));
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_TRUE(component.OnAnimationEvent("OnAnimatorComplete", 2));
    EXPECT_THAT(journal, ElementsAre("didComplete close/2", "bus UIComponentStateDidChange 2"));
}

TEST_F(UIComponentTest, CompanionsAddedLaterOrReplacedAreFound) {
    component.SetState(DefaultUIComponentState::Open, true);
    EXPECT_EQ(component.GetAnimator(), nullptr);

    auto& first = go.AddComponent<ManualAnimator>(journal);
    EXPECT_EQ(component.GetAnimator(), &first);
    // Destroying the animator empties the component's cached reference, which makes the next
    // GetAnimator search the object again and find the second one.
    Engine::Object::DestroyImmediate(first);
    auto& second = go.AddComponent<ManualAnimator>(journal);
    EXPECT_EQ(component.GetAnimator(), &second);

    EXPECT_EQ(component.GetDelegate(), nullptr);
    // The null result just before is not remembered as an answer, so a delegate added later is
    // found.
    auto& componentDelegate = go.AddComponent<RecordingDelegate>(journal);
    EXPECT_EQ(component.GetDelegate(), &componentDelegate);
}

TEST_F(UIComponentTest, HandlerOfADestroyedComponentDoesNothing) {
    Engine::GameObject& other = Make("other");
    other.AddComponent<RecordingDelegate>(journal);
    auto& animator = other.AddComponent<ManualAnimator>(journal);
    auto& doomed = other.AddComponent<UIComponent>(container);
    doomed.SetState(DefaultUIComponentState::Open, true);
    TakeJournal();
    Engine::Object::DestroyImmediate(doomed);
    // The animator survives the component and still holds its handler. The handler's Ref now
    // resolves to null, so neither the delegate nor the bus is reached.
    animator.Complete();
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(UIComponentTest, NullStateIsRefused) {
    go.AddComponent<ManualAnimator>(journal);
    // The check comes before all writes and calls in SetState, so the refused state leaves no
    // trace in the component or the animator.
    EXPECT_THROW(component.SetState(nullptr, true), std::invalid_argument);
    EXPECT_EQ(component.state(), nullptr);
    EXPECT_THAT(journal, IsEmpty());
}

}  // namespace
}  // namespace Mirelo
