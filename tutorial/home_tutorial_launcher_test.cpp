#include "tutorial/home_tutorial_launcher.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/save_system/persistence_paths.h"
#include "home/scenes/home_ui_view.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "tutorial/tutorial1.h"
#include "tutorial/tutorial_manager.h"

namespace Mirelo::Tutorial {
namespace {

struct HomeTutorialLauncherTest : ::testing::Test {
    HomeTutorialLauncherTest() {
        SaveSystem::PersistencePaths::SetPersistentDataPath(
            runtime.application().persistentDataPath());
    }
    ~HomeTutorialLauncherTest() override { SaveSystem::PersistencePaths::Reset(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.loop().Frame(1.0 / 60);
    }

    // A home screen that never starts: the script only needs one to drive.
    HomeScene::HomeUIView& HomeView() {
        Engine::GameObject& go = Engine::GameObject::Create("Home");
        go.SetActive(false);
        return go.AddComponent<HomeScene::HomeUIView>();
    }

    Engine::LogCapture log;
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    TutorialManager manager;
    HomeTutorialLauncher launcher{manager};
};

TEST_F(HomeTutorialLauncherTest, RunsTheFirstHomeScriptOnceAndReportsItsEnd) {
    HomeScene::HomeUIView& view = HomeView();
    const auto script = launcher.CreateHomeTutorial(view);
    EXPECT_EQ(script.name, Tutorial1::kName);
    EXPECT_FALSE(launcher.IsScriptFinished(script));

    int ends = 0, activations = 0;
    launcher.Activate(script, [&] { ++ends; }).Subscribe([&](Rx::Unit) { ++activations; });
    EXPECT_EQ(activations, 1);
    Frames(20);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(launcher.IsScriptFinished(script));

    // A second request in the same run is refused by the engine.
    const auto again = launcher.CreateHomeTutorial(view);
    launcher.Activate(again, [&] { ++ends; }).Subscribe([&](Rx::Unit) { ++activations; });
    Frames(20);
    EXPECT_EQ(activations, 2);
    EXPECT_EQ(ends, 1);
}

TEST_F(HomeTutorialLauncherTest, AScriptTheHostMarkedFinishedCountsAsFinished) {
    manager.SetScriptIsFinished(Tutorial1::kName, true).Result();
    EXPECT_TRUE(launcher.IsScriptFinished(launcher.CreateHomeTutorial(HomeView())));
}

}  // namespace
}  // namespace Mirelo::Tutorial
