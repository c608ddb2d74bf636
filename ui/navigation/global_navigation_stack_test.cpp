/*
 * Drives a GlobalNavigationStack with fake roots and screens that write their focus calls to a
 * shared journal, so a test can compare the answer of a pop as well as the exact order of calls.
 * Taking the journal after the arranging steps leaves only the calls of the step under test. All
 * tests but the last make their own global stack; the last uses the process-wide one, on which
 * scene roots push themselves when they start. The map that CurrentNavigationStack reads is shared
 * by all of these stacks.
 */
#include "ui/navigation/global_navigation_stack.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scene_registry.h"
#include "ui/navigation/navigation_test_support.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/navigation/stack_root_element_extensions.h"

namespace Mirelo::Navigation {
namespace {

using Testing::FakeRoot;
using Testing::NavigationFixture;
using Calls = std::vector<std::string>;

using GlobalNavigationStackTest = NavigationFixture;

// What the back key answers and does, with the roots and screens of the
// content scenes played by fakes: Home and Island roots refuse, the History
// root allows, the Chest scene's element refuses while a router is attached.
TEST_F(GlobalNavigationStackTest, BackKeyOutcomes) {
    // One row: arrange builds the stacks, then a single Pop is checked for its answer, its calls
    // and the number of stacks left.
    struct Case {
        const char* situation;
        std::function<void(GlobalNavigationStack&)> arrange;
        bool answer;
        Calls calls;
        int stacksAfter;
    };
    // Hands back the root, so that a row can push a screen through it onto the same stack.
    auto homeWith = [this](GlobalNavigationStack& g) -> FakeRoot& {
        auto& home = Root("home", false);
        g.Push(&home);
        return home;
    };
    const std::vector<Case> cases = {
        {"no root has started yet", [](GlobalNavigationStack&) {}, false, {}, 0},
        {"the Home root on top", [&](GlobalNavigationStack& g) { homeWith(g); }, false, {}, 1},
        {"the Island root on top",
         [&](GlobalNavigationStack& g) { g.Push(&Root("island", false)); },
         false,
         {},
         1},
        {"the Chest element while a router is attached",
         [&](GlobalNavigationStack& g) {
             StackRootElementExtensions::Push(&homeWith(g), SceneElement("chest", true));
         },
         false,
         {},
         1},
        {"an ordinary screen above the Home root",
         [&](GlobalNavigationStack& g) {
             // The pop takes outfit and uncovers home. One element is left, so the stack itself
             // stays.
             StackRootElementExtensions::Push(&homeWith(g), &Screen("outfit"));
         },
         true,
         {"outfit.Resign(popped)", "home.Become"},
         1},
        {"the island select screen above the Island root",
         [&](GlobalNavigationStack& g) {
             auto& island = Root("island", false);
             g.Push(&island);
             StackRootElementExtensions::Push(&island, &Screen("select"));
         },
         true,
         {"select.Resign(popped)", "island.Become"},
         1},
        {"the History root on top",
         [&](GlobalNavigationStack& g) {
             // The upper stack holds only its root, so the pop empties it and it is dropped after
             // PrepareForPopping. Home lies in another stack and gets no focus call, and one of
             // the two stacks is left.
             homeWith(g);
             g.Push(&Root("history", true));
         },
         true,
         {"history.Resign(popped)", "history.PrepareForPopping"},
         1},
        {"the Chest element with no router attached",
         [&](GlobalNavigationStack& g) {
             StackRootElementExtensions::Push(&homeWith(g), SceneElement("chest", false));
         },
         true,
         {"chest.Resign(popped)", "home.Become"},
         1},
        {"an empty top stack",
         [&](GlobalNavigationStack& g) {
             homeWith(g);
             auto& history = Root("history", true);
             g.Push(&history);
             // Pops the root straight from its own stack, so the global stack still lists a stack
             // with no elements. The back key then finds nothing to pop and answers false, yet
             // drops that stack, since an empty one allows it: two stacks become one.
             CurrentNavigationStack(&history)->Pop();
         },
         false,
         {"history.PrepareForPopping"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        GlobalNavigationStack global;
        c.arrange(global);
        // Throws away the calls made while arranging.
        journal.Take();

        EXPECT_EQ(global.Pop(), c.answer);
        EXPECT_EQ(journal.Take(), c.calls);
        EXPECT_EQ(global.Count(), c.stacksAfter);
        // Clear ends at a top element that refuses, while PopStack asks only the bottom one, so
        // the loop can drop stacks that Clear leaves.
        global.Clear();
        while (global.PopStack()) {
        }
    }
}

TEST_F(GlobalNavigationStackTest, OpeningAStackFocusesOnlyItsRoot) {
    GlobalNavigationStack global;
    auto& home = Root("home", false);
    global.Push(&home);
    StackRootElementExtensions::Push(&home, &Screen("screen"));
    journal.Take();

    auto& history = Root("history", true);
    global.Push(&history);
    // The element named screen gets no resign call although a new stack now lies above it: an
    // element is told it is covered only by a push on its own stack.
    EXPECT_EQ(journal.Take(), (Calls{"history.Become"}));
    EXPECT_EQ(global.Count(), 2);
    EXPECT_EQ(global.Peek(), CurrentNavigationStack(&history));
    EXPECT_TRUE(global.Peek()->stackDelegate == StackElementRef<IStackRootElement>(&history));

    // Dropping it gives the stack below no focus call either.
    EXPECT_TRUE(global.PopStack());
    EXPECT_EQ(journal.Take(), (Calls{"history.PrepareForPopping"}));
    EXPECT_EQ(global.Count(), 1);
}

TEST_F(GlobalNavigationStackTest, PopStackLeavesAStackWhoseRootRefuses) {
    GlobalNavigationStack global;
    auto& island = Root("island", false);
    global.Push(&island);
    StackRootElementExtensions::Push(&island, &Screen("collection"));
    journal.Take();

    EXPECT_FALSE(global.PopStack());
    // The bottom element answers for the whole stack. Island refuses, so not even
    // PrepareForPopping is called and both elements stay.
    EXPECT_EQ(journal.Take(), Calls{});
    EXPECT_EQ(global.Count(), 1);
    EXPECT_EQ(global.Peek()->Count(), 2);
}

TEST_F(GlobalNavigationStackTest, PopStackDropsAnAllowingStackWithEverythingOnIt) {
    GlobalNavigationStack global;
    auto& history = Root("history", true);
    global.Push(&history);
    auto& screen = Screen("screen");
    StackRootElementExtensions::Push(&history, &screen);
    journal.Take();

    EXPECT_TRUE(global.PopStack());
    // Dropping a whole stack is not a series of pops: neither element resigns, and the delegate's
    // call is the only one.
    EXPECT_EQ(journal.Take(), (Calls{"history.PrepareForPopping"}));
    EXPECT_TRUE(global.IsEmpty());
    EXPECT_FALSE(global.PopStack());
    EXPECT_FALSE(global.Pop());
    EXPECT_EQ(global.Peek(), nullptr);
}

TEST_F(GlobalNavigationStackTest, TheBackKeyDropsTheStackItEmpties) {
    GlobalNavigationStack global;
    global.Push(&Root("home", false));
    auto& history = Root("history", true);
    global.Push(&history);
    auto history0 = global.Peek();

    EXPECT_TRUE(global.Pop());
    EXPECT_EQ(global.Count(), 1);
    EXPECT_NE(global.Peek(), history0);
    // The pop also erased the map entry of history, so no stack is found for it.
    EXPECT_EQ(CurrentNavigationStack(&history), nullptr);
}

// The History root leaving by the back key may start the next scene's root
// from its focus call; the emptied History stack still goes, not the new one.
TEST_F(GlobalNavigationStackTest, TheEmptiedStackGoesEvenBelowAStackPushedMeanwhile) {
    GlobalNavigationStack global;
    global.Push(&Root("home", false));
    auto& history = Root("history", true);
    global.Push(&history);
    auto& next = Root("next", false);
    // Runs inside the pop, when history is off its stack but the global stack has not yet looked
    // whether that stack is empty. The order is then home, history, next, so dropping whatever is
    // on top would remove the wrong stack.
    history.onResign = [&](bool) { global.Push(&next); };
    journal.Take();

    EXPECT_TRUE(global.Pop());
    // PrepareForPopping comes last, because the delegate is told only after the element's pop,
    // with the push nested in it, has returned.
    EXPECT_EQ(journal.Take(),
              (Calls{"history.Resign(popped)", "next.Become", "history.PrepareForPopping"}));
    EXPECT_EQ(global.Count(), 2);
    EXPECT_EQ(global.Peek(), CurrentNavigationStack(&next));
}

TEST_F(GlobalNavigationStackTest, PushingAnEmptyStackThrowsAndPushesNothing) {
    GlobalNavigationStack global;
    global.Push(&Root("home", false));

    try {
        // The new stack has no elements, and the check throws before the list is touched, so the
        // count below stays at the one home stack.
        global.Push(NavigationStack::Create());
        FAIL() << "no exception";
    } catch (const PushingEmptyStackException& e) {
        EXPECT_STREQ(e.what(), "Pushing an empty stack is not allowed");
    }
    EXPECT_EQ(global.Count(), 1);
}

TEST_F(GlobalNavigationStackTest, AReadyStackGoesOnTopAsItIs) {
    GlobalNavigationStack global;
    auto stack = NavigationStack::Create();
    // The element gets its focus call here, from its own stack. Putting the ready stack on the
    // global one must add none.
    stack->Push(&Screen("a"));
    journal.Take();

    global.Push(stack);
    EXPECT_EQ(global.Peek(), stack);
    EXPECT_EQ(journal.Take(), Calls{});
    // No delegate: the back key pops its one element and drops it.
    EXPECT_TRUE(global.Pop());
    EXPECT_TRUE(global.IsEmpty());
}

// A root destroyed while its stack is stacked (its scene object went, not by
// the back key): the stack is dropped and its elements unmapped, with no
// focus call; the stack below answers the back key as before.
TEST_F(GlobalNavigationStackTest, ARootDestroyedWhileStackedTakesItsStackAlong) {
    GlobalNavigationStack global;
    global.Push(&Root("home", false));
    auto& island = Root("island", false);
    global.Push(&island);
    auto& select = Screen("select");
    StackRootElementExtensions::Push(&island, &select);
    journal.Take();

    Engine::Object::Destroy(&island.gameObject());
    Frame();

    // Count prunes first: the island stack's delegate is destroyed, so the stack is unmapped and
    // erased.
    EXPECT_EQ(global.Count(), 1);
    // The test destroys only the island's object, yet select loses its map entry too, as an
    // element of the dropped stack.
    EXPECT_EQ(CurrentNavigationStack(&select), nullptr);
    EXPECT_FALSE(global.Pop());
    EXPECT_EQ(journal.Take(), Calls{});
}

// Scene switches as the scene manager makes them: the next scene loads and
// its root pushes itself on the default stack when it starts, then the
// previous scene unloads.
struct SceneSwitchTest : NavigationFixture {
    void SetUp() override {
        for (const char* name : {"NavHome", "NavIsland"}) {
            // The callback runs at each load, so loading NavHome a second time makes a new root.
            // It captures name by value because the loop variable is gone by then.
            Engine::SceneRegistry::Register(name, [this, name](Engine::Scene& scene) {
                auto& root = scene.CreateGameObject(std::string(name) + "Root")
                                 .AddComponent<FakeRoot>(name, journal, false);
                // The false passed above makes the root refuse the back key, which the Pop in the
                // test below relies on.
                root.onStart = [](FakeRoot& r) { NavigationStack::Default().Push(&r); };
            });
        }
    }
    // The registered callbacks hold this fixture's pointer, so they must not outlive it.
    void TearDown() override {
        Engine::SceneRegistry::Unregister("NavHome");
        Engine::SceneRegistry::Unregister("NavIsland");
    }
    // Two frames, in this order: the next root pushes itself in the first while the previous one
    // still exists, and the previous scene goes in the second. An empty previous means there is
    // nothing to unload.
    void SwitchTo(const std::string& next, const std::string& previous) {
        Engine::World::Current().LoadSceneAsync(next);
        Frame();
        if (!previous.empty()) Engine::World::Current().UnloadSceneAsync(previous);
        Frame();
    }
};

TEST_F(SceneSwitchTest, UnloadedRootsLeaveTheDefaultStack) {
    GlobalNavigationStack& global = NavigationStack::Default();
    // The default stack outlives the test, so it must be empty at the start and is left empty at
    // the end.
    ASSERT_EQ(global.Count(), 0);

    SwitchTo("NavHome", "");
    SwitchTo("NavIsland", "NavHome");
    SwitchTo("NavHome", "NavIsland");

    // Three roots pushed themselves, but two went with their scenes and their stacks were pruned,
    // which leaves the second NavHome.
    EXPECT_EQ(global.Count(), 1);
    EXPECT_EQ(journal.Take(), (Calls{"NavHome.Become", "NavIsland.Become", "NavHome.Become"}));
    EXPECT_FALSE(global.Pop());
    EXPECT_EQ(journal.Take(), Calls{});

    // Unloading removes even a root that refuses the back key, because pruning does not ask
    // CanBePopped.
    Engine::World::Current().UnloadSceneAsync("NavHome");
    Frame();
    EXPECT_TRUE(global.IsEmpty());
}

}  // namespace
}  // namespace Mirelo::Navigation
