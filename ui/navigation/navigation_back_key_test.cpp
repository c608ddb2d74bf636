/*
 * Checks that a client's PopNavigationStack, once registered, reaches the default stack and
 * returns its answer, with one screen above a root that refuses.
 */
#include "ui/navigation/navigation_back_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_link/bridge/client/velo_client.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_test_support.h"
#include "ui/navigation/stack_root_element_extensions.h"

namespace Mirelo::Navigation {
namespace {

using Calls = std::vector<std::string>;
using NavigationBackKeyTest = Testing::NavigationFixture;

TEST_F(NavigationBackKeyTest, TheClientsBackKeyPopsTheDefaultStack) {
    Bridge::Client::VeloClient client;
    NavigationBackKey::Register(client);
    GlobalNavigationStack& global = NavigationStack::Default();
    ASSERT_TRUE(global.IsEmpty());

    EXPECT_FALSE(client.PopNavigationStack());

    auto& home = Root("home", false);
    global.Push(&home);
    StackRootElementExtensions::Push(&home, &Screen("outfit"));
    journal.Take();

    EXPECT_TRUE(client.PopNavigationStack());
    EXPECT_EQ(journal.Take(), (Calls{"outfit.Resign(popped)", "home.Become"}));
    // Only home is left and it refuses, so the second press removes nothing and makes no call.
    EXPECT_FALSE(client.PopNavigationStack());
    EXPECT_EQ(journal.Take(), Calls{});

    // Home cannot be popped, so destroying its object is what empties the default stack, which
    // later tests in the process share.
    Engine::Object::DestroyImmediate(&home.gameObject());
    EXPECT_TRUE(global.IsEmpty());
}

}  // namespace
}  // namespace Mirelo::Navigation
