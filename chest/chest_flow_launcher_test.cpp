/*
 * Follows the launcher as a caller of the interface would use it: resolve it from the container,
 * create a flow, subscribe, wait for the key screen, then end the scene and wait for the
 * activation's value.
 */
#include "chest/chest_flow_launcher.h"

#include <gtest/gtest.h>

#include "chest/chest_test_fixture.h"
#include "chest/key/chest_ui_view.h"
#include "core/container/di_container.h"

namespace Mirelo::ChestScene {
namespace {

struct ChestFlowLauncherTest : Testing::ChestFixture {};

TEST_F(ChestFlowLauncherTest, TheHomeScreensFlowOpensTheKeyScreenAndEndsWithTheScene) {
    ScriptChestStatus(1, 0, 600);
    ChestServices::Register(container);
    HomeScene::IChestFlowLauncher* launcher = container.GetObject<HomeScene::IChestFlowLauncher>();
    ASSERT_NE(launcher, nullptr);

    HomeScene::IChestFlowLauncher::Flow flow = launcher->CreateChestFlow(true);
    context = std::dynamic_pointer_cast<ChestSceneRouterContext>(flow.context);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->contextId(), "Chest");
    EXPECT_EQ(context->currentRouter(), nullptr) << "nothing attaches before the subscription";

    // Counts emitted values, not completion, and the last wait needs exactly 1, so a second value
    // arriving early would fail it.
    int ends = 0;
    activation = flow.activation.Subscribe([&](Rx::Unit) { ++ends; });
    ASSERT_TRUE(RunUntil([this] { return KeyScreen() != nullptr; }));

    EndChestScene();
    EXPECT_TRUE(RunUntil([&] { return ends == 1; }));
}

}  // namespace
}  // namespace Mirelo::ChestScene
