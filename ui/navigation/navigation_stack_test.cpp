/*
 * Drives NavigationStack with screens, roots and shared elements that write their focus calls into
 * the fixture's journal. Tests act on a stack, then call journal.Take(), which returns the calls
 * since the last take and empties the journal, so an expectation sees one step only; a bare Take()
 * after the setup pushes throws their calls away. Besides the order of calls, the tests check the
 * depth, the top and the element-to-stack map read through CurrentNavigationStack, which can name
 * another stack than one that still lists the element.
 */
#include "ui/navigation/navigation_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "ui/navigation/navigation_test_support.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/navigation/stack_root_element_extensions.h"

namespace Mirelo::Navigation {
namespace {

using Testing::NavigationFixture;
using Calls = std::vector<std::string>;

using NavigationStackTest = NavigationFixture;

TEST_F(NavigationStackTest, PushCoversAndPopUncovers) {
    auto stack = NavigationStack::Create();
    auto& a = Screen("a");
    auto& b = Screen("b");
    auto& c = Screen("c");

    stack->Push(&a);
    EXPECT_EQ(journal.Take(), (Calls{"a.Become"}));
    stack->Push(&b);
    // The old top resigns before the new one takes the focus, and it hears covered, not popped,
    // because it stays on the stack.
    EXPECT_EQ(journal.Take(), (Calls{"a.Resign(covered)", "b.Become"}));
    stack->Push(&c);
    EXPECT_EQ(journal.Take(), (Calls{"b.Resign(covered)", "c.Become"}));

    EXPECT_TRUE(stack->Pop());
    EXPECT_EQ(journal.Take(), (Calls{"c.Resign(popped)", "b.Become"}));
    EXPECT_EQ(CurrentNavigationStack(&c), nullptr);
    EXPECT_EQ(CurrentNavigationStack(&b), stack);
    EXPECT_EQ(stack->Count(), 2);
}

TEST_F(NavigationStackTest, PushingTheTopAgainResignsAndRefocusesItOnce) {
    auto stack = NavigationStack::Create();
    auto& a = Screen("a");
    auto& b = Screen("b");
    stack->Push(&a);
    stack->Push(&b);
    journal.Take();

    stack->Push(&b);
    // A push of the current top is not skipped: b hears covered although it ends on top again, and
    // the count stays 2 because it is listed once.
    EXPECT_EQ(journal.Take(), (Calls{"b.Resign(covered)", "b.Become"}));
    EXPECT_EQ(stack->Count(), 2);
    EXPECT_TRUE(stack->Peek() == StackElementRef<IStackElement>(&b));
}

TEST_F(NavigationStackTest, PushingALowerElementMovesItToTheTop) {
    auto stack = NavigationStack::Create();
    auto& a = Screen("a");
    auto& b = Screen("b");
    stack->Push(&a);
    stack->Push(&b);
    journal.Take();

    stack->Push(&a);
    // a leaves its lower place without a Resign of its own; only the old top b resigns.
    EXPECT_EQ(journal.Take(), (Calls{"b.Resign(covered)", "a.Become"}));
    ASSERT_EQ(stack->Count(), 2);
    EXPECT_TRUE(stack->Peek() == StackElementRef<IStackElement>(&a));
    // Its old entry is gone: two pops empty the stack, b coming back between.
    EXPECT_TRUE(stack->Pop());
    EXPECT_TRUE(stack->Pop());
    EXPECT_EQ(journal.Take(), (Calls{"a.Resign(popped)", "b.Become", "b.Resign(popped)"}));
    EXPECT_TRUE(stack->IsEmpty());
}

// BecomeFocusedElement runs before the element is listed, while the element
// map still gives its previous stack; a push on a second stack leaves the
// element listed on the first.
TEST_F(NavigationStackTest, TheNewTopIsFocusedBeforeItIsListedAndMapped) {
    auto first = NavigationStack::Create();
    auto second = NavigationStack::Create();
    auto& a = Screen("a");
    std::vector<std::shared_ptr<NavigationStack>> mappedDuringBecome;
    std::vector<int> firstCountDuringBecome;
    a.onBecome = [&] {
        mappedDuringBecome.push_back(CurrentNavigationStack(&a));
        firstCountDuringBecome.push_back(first->Count());
    };

    first->Push(&a);
    second->Push(&a);

    // The first push samples no stack and a count of 0; the second still sees first, with its
    // count of 1, although the push is on second.
    EXPECT_EQ(mappedDuringBecome, (std::vector<std::shared_ptr<NavigationStack>>{nullptr, first}));
    EXPECT_EQ(firstCountDuringBecome, (std::vector<int>{0, 1}));
    EXPECT_EQ(CurrentNavigationStack(&a), second);
    EXPECT_EQ(first->Count(), 1);
}

TEST_F(NavigationStackTest, RemoveTakesOutALowerElementWithoutFocusCalls) {
    auto stack = NavigationStack::Create();
    auto& root = Root("root", false);
    auto& a = Screen("a");
    auto& b = Screen("b");
    auto& stranger = Screen("stranger");
    stack->Push(&root);
    stack->Push(&a);
    stack->Push(&b);
    journal.Take();

    stack->Remove(&a);
    // b is still the top, so the focus has not moved and nobody is called.
    EXPECT_EQ(journal.Take(), Calls{});
    EXPECT_EQ(stack->Count(), 2);
    EXPECT_EQ(CurrentNavigationStack(&a), nullptr);

    stack->Remove(&stranger);
    EXPECT_EQ(stack->Count(), 2);

    // The top goes as by Pop: b leaves and the root gets the focus back.
    stack->Remove(&b);
    EXPECT_EQ(journal.Take(), (Calls{"b.Resign(popped)", "root.Become"}));
    EXPECT_EQ(stack->Count(), 1);
}

TEST_F(NavigationStackTest, RemoveOfARefusingTopChangesNothing) {
    auto stack = NavigationStack::Create();
    auto& a = Screen("a");
    // The false makes CanBePopped refuse; the empty journal below shows that the refusal comes
    // before any ResignFocus.
    auto& sticky = Screen("sticky", false);
    stack->Push(&a);
    stack->Push(&sticky);
    journal.Take();

    stack->Remove(&sticky);
    EXPECT_EQ(journal.Take(), Calls{});
    EXPECT_EQ(stack->Count(), 2);
    EXPECT_EQ(CurrentNavigationStack(&sticky), stack);
}

TEST_F(NavigationStackTest, ClearStopsAtARefusingRoot) {
    auto stack = NavigationStack::Create();
    auto& root = Root("root", false);
    stack->Push(&root);
    stack->Push(&Screen("a"));
    stack->Push(&Screen("b"));
    journal.Take();

    // Clear pops from the top one at a time, so a briefly regains the focus before it goes too.
    // The root then gets the focus and refuses to be popped, which ends the clearing with the
    // count down from 3 to 1.
    stack->Clear();
    EXPECT_EQ(journal.Take(),
              (Calls{"b.Resign(popped)", "a.Become", "a.Resign(popped)", "root.Become"}));
    EXPECT_EQ(stack->Count(), 1);
    EXPECT_TRUE(stack->Peek() == StackElementRef<IStackElement>(&root));
}

TEST_F(NavigationStackTest, TheStackAsAWholeAnswersWithItsRoot) {
    auto stack = NavigationStack::Create();
    EXPECT_TRUE(stack->CanBePopped());
    stack->Push(&Root("home", false));
    stack->Push(&Screen("screen", true));

    // home at the bottom refuses and screen on top allows: the stack's own answer follows the
    // bottom one, while the Pop below goes by the top and succeeds.
    EXPECT_FALSE(stack->CanBePopped());
    EXPECT_TRUE(stack->Pop());
    EXPECT_EQ(stack->Count(), 1);
}

TEST_F(NavigationStackTest, AnEmptyStackPopsNothingAndPeeksEmpty) {
    auto stack = NavigationStack::Create();
    EXPECT_FALSE(stack->Pop());
    EXPECT_TRUE(stack->Peek().IsEmpty());
    stack->Clear();
    EXPECT_EQ(stack->Count(), 0);
    EXPECT_EQ(journal.Take(), Calls{});
}

TEST_F(NavigationStackTest, ADestroyedOrEmptyElementIsNotPushed) {
    auto stack = NavigationStack::Create();
    auto& goneScreen = Screen("gone");
    // The ref is taken while the screen lives, since goneScreen dangles once the object is
    // destroyed; the ref keeps the id and then tests as destroyed rather than empty.
    StackElementRef<IStackElement> gone(&goneScreen);
    Engine::Object::DestroyImmediate(&goneScreen.gameObject());
    Engine::LogCapture log;

    stack->Push(gone);
    stack->Push(nullptr);

    EXPECT_EQ(stack->Count(), 0);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2u);
    EXPECT_EQ(journal.Take(), Calls{});
}

// A screen destroyed while stacked (its scene went without popping it) is
// dropped silently; the back key acts on the screen the user now sees.
TEST_F(NavigationStackTest, ADestroyedTopIsDroppedWithoutFocusCalls) {
    auto stack = NavigationStack::Create();
    auto& root = Root("root", false);
    auto& a = Screen("a");
    auto& b = Screen("b");
    stack->Push(&root);
    stack->Push(&a);
    stack->Push(&b);
    journal.Take();
    StackElementRef<IStackElement> bRef(&b);

    Engine::Object::DestroyImmediate(&b.gameObject());
    // The count falls from 3 to 2 without a Pop, and a is not told that it is the top again; the
    // Pop below then takes a, not the dead b.
    EXPECT_EQ(stack->Count(), 2);
    EXPECT_EQ(CurrentNavigationStack(bRef), nullptr);
    EXPECT_EQ(journal.Take(), Calls{});

    EXPECT_TRUE(stack->Pop());
    EXPECT_EQ(journal.Take(), (Calls{"a.Resign(popped)", "root.Become"}));
}

TEST_F(NavigationStackTest, SharedElementsLiveWhileStacked) {
    auto stack = NavigationStack::Create();
    // The false here is routerAttached, which the fake inverts into canBePopped, so this element
    // allows the Pop below.
    auto element = SceneElement("scene", false);
    std::weak_ptr<Testing::FakeSceneElement> weak = element;
    // Moving the pointer in leaves the stack as the only owner, so the weak pointer expires once
    // the stack lets go.
    stack->Push(std::move(element));
    EXPECT_FALSE(weak.expired());

    EXPECT_TRUE(stack->Pop());
    EXPECT_TRUE(weak.expired());
}

TEST_F(NavigationStackTest, ARootShowsASubScreenOnItsOwnStack) {
    auto& root = Root("root", false);
    auto& screen = Screen("screen");
    auto stack = NavigationStack::Create();
    stack->stackDelegate = StackElementRef<IStackRootElement>(&root);
    stack->Push(&root);
    journal.Take();

    // The stack is found through the root's map entry, so the root must have been pushed first.
    StackRootElementExtensions::Push(&root, &screen);
    EXPECT_EQ(journal.Take(), (Calls{"root.Resign(covered)", "screen.Become"}));
    EXPECT_EQ(CurrentNavigationStack(&screen), stack);
}

TEST_F(NavigationStackTest, ARootOnNoStackWarnsAndPushesNothing) {
    auto& root = Root("root", false);
    auto& screen = Screen("screen");
    Engine::LogCapture log;

    StackRootElementExtensions::Push(&root, &screen);

    EXPECT_TRUE(log.Contains(Engine::LogType::Warning,
                             "CurrentNavigationStack is null, did you forget to push the root "
                             "element to default navigation at first?"));
    EXPECT_EQ(CurrentNavigationStack(&screen), nullptr);
    EXPECT_EQ(journal.Take(), Calls{});
}

}  // namespace
}  // namespace Mirelo::Navigation
