// The scene visit's stack element: it refuses the back key while a router
// of its context is attached and takes only itself off its stack once the
// scene has unloaded.
#include "ui/views/scene_router_context_stack_element.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_test_support.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/navigation/stack_root_element_extensions.h"
#include "ui/routing/routing_test_support.h"

namespace Tavrinex::Navigation {
namespace {

namespace Nav = Mirelo::Navigation;

// Each test starts with two entries, the home root and the scene element above it, and an empty
// focus journal. The router is made from the same context that the element watches.
struct StackElementTest : Testing::RoutingFixture {
    Nav::Testing::Journal focus;
    Nav::GlobalNavigationStack global;
    Nav::Testing::FakeRoot& home =
        world.CreateGameObject("Home").AddComponent<Nav::Testing::FakeRoot>("Home", focus, false);
    std::shared_ptr<SceneRouterContext> context = Context();
    std::shared_ptr<SceneRouterContextStackElement> element =
        std::make_shared<SceneRouterContextStackElement>(context);
    std::shared_ptr<Testing::ScreenRouter> router = MakeRouter<Testing::ScreenRouter>(context);

    StackElementTest() {
        global.Push(Nav::StackElementRef<Nav::IStackRootElement>(home));
        Nav::StackRootElementExtensions::Push(home, std::shared_ptr<Nav::IStackElement>(element));
        // Discards the focus calls of the two pushes, so a test sees only those it causes itself.
        focus.Take();
    }
    std::shared_ptr<Nav::NavigationStack> HomeStack() { return global.Peek(); }
    void Finish() {
        router->GetViewModel()->result.OnNext(0);
        Frame();  // the unload completes
    }
};

TEST_F(StackElementTest, RefusesTheBackKeyWhileARouterIsAttachedAndLeavesOnUnload) {
    router->Activate().Subscribe();
    EXPECT_TRUE(element->CanBePopped());  // still loading
    Frame();
    EXPECT_FALSE(element->CanBePopped());
    // The element on top refuses, so Pop reports false and both entries stay.
    EXPECT_FALSE(global.Pop());
    EXPECT_EQ(HomeStack()->Count(), 2);

    router->GetViewModel()->result.OnNext(0);
    // The result detaches the router at once, which already allows a pop; the element still waits
    // for the unload event before it leaves.
    EXPECT_TRUE(element->CanBePopped());
    EXPECT_EQ(HomeStack()->Count(), 2);  // until the scene has gone
    Frame();
    EXPECT_EQ(LoadedScene(), nullptr);
    EXPECT_EQ(HomeStack()->Count(), 1);
    // Removing the top entry uncovers home, which gets focus exactly once.
    EXPECT_EQ(focus.Take(), (std::vector<std::string>{"Home.Become"}));
    EXPECT_EQ(Nav::CurrentNavigationStack(std::shared_ptr<Nav::IStackElement>(element)), nullptr);
}

// No router is attached during loading, so the pop succeeds. The visit still runs to its end, and
// its unload must then find no stack to change.
TEST_F(StackElementTest, PoppedByTheBackKeyWhileLoadingTheLaterUnloadTouchesNoStack) {
    router->Activate().Subscribe();
    EXPECT_TRUE(global.Pop());
    EXPECT_EQ(focus.Take(), (std::vector<std::string>{"Home.Become"}));
    Frame();
    Finish();
    EXPECT_EQ(LoadedScene(), nullptr);
    EXPECT_EQ(HomeStack()->Count(), 1);
    // A second "Home.Become" here would mean the unload had touched the stack again.
    EXPECT_TRUE(focus.Take().empty());
}

TEST_F(StackElementTest, CoveredByAnotherScreenItIsTakenOutWithoutFocusCalls) {
    auto& outfit =
        world.CreateGameObject("Outfit").AddComponent<Nav::Testing::FakeScreen>("Outfit", focus);
    router->Activate().Subscribe();
    Frame();
    Nav::StackRootElementExtensions::Push(home, outfit);
    // Clears the calls caused by pushing the covering screen.
    focus.Take();
    Finish();
    // Three entries before the unload, two after: home and the covering screen, which stays on top
    // and keeps its focus.
    EXPECT_EQ(HomeStack()->Count(), 2);
    EXPECT_EQ(HomeStack()->Peek(), Nav::StackElementRef<Nav::IStackElement>(outfit));
    EXPECT_TRUE(focus.Take().empty());
}

}  // namespace
}  // namespace Tavrinex::Navigation
