/*
 * Runs the launcher against a real TutorialManager to check how a script's finished flag affects
 * it. One test sets the flag after the script is built and then tries to activate it; the other
 * sets it beforehand and just asks for the progress.
 */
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
        // The path is shared static state, so it is pointed at this runtime's folder here and
        // reset in the destructor.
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

    // Declaration order matters: the runtime takes the clock's address and the launcher keeps a
    // reference to the manager, so each is built after, and destroyed before, what it uses.
    Engine::LogCapture log;
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    TutorialManager manager;
    HomeTutorialLauncher launcher{manager};
};

TEST_F(HomeTutorialLauncherTest, AFinishedScriptIsRefusedWithoutItsEnd) {
    HomeScene::HomeUIView& view = HomeView();
    const auto script = launcher.CreateHomeTutorial(view);
    EXPECT_EQ(script.name, Tutorial1::kName);
    // Shows that the flag set next is what makes the difference.
    EXPECT_FALSE(launcher.IsScriptFinished(script));

    manager.SetScriptIsFinished(Tutorial1::kName, true).Result();
    int ends = 0, activations = 0;
    launcher.Activate(script, [&] { ++ends; }).Subscribe([&](Rx::Unit) { ++activations; });
    Frames(5);
    // A refusal still emits once, while the end callback stays unused because the script did not
    // run.
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(ends, 0);
}

TEST_F(HomeTutorialLauncherTest, AScriptTheHostMarkedFinishedCountsAsFinished) {
    // Stored by name before any script object exists, so the launcher has to find it through the
    // manager.
    manager.SetScriptIsFinished(Tutorial1::kName, true).Result();
    EXPECT_TRUE(launcher.IsScriptFinished(launcher.CreateHomeTutorial(HomeView())));
}

}  // namespace
}  // namespace Mirelo::Tutorial
