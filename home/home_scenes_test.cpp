/*
 * Drives real scene switches through the fixture and checks what the host is told and what stands
 * on the navigation stack. The fixture registers the scenes and a scene manager; a test then
 * switches, runs frames so that the roots can start, and reads the journal of host calls. Reading
 * the journal also empties it, so the order of reads decides which calls a later check sees.
 */
#include "home/home_scenes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home/history/history_ui_view.h"
#include "home/scenes/home_ui_view.h"
#include "platform/engine/world.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_back_key.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/navigation_test_support.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/scenes/scene_switch_test_fixture.h"

namespace Mirelo::HomeScene {
namespace {

using Navigation::NavigationBackKey;
using Navigation::NavigationStack;
using ::testing::Contains;
using ::testing::ElementsAre;

struct HomeScenesTest : Testing::SceneSwitchFixture {
    HomeScenesTest() {
        Engine::World::Current().CreateScene("Main");
        HomeScenes::Register(&container);
        // The shared_ptr has an empty owner and merely points at the fixture's scene manager, so
        // the container never deletes it.
        container.Register<ISceneManager>(
            [this] { return std::shared_ptr<ISceneManager>(std::shared_ptr<void>(), &scenes()); });
    }
    ~HomeScenesTest() override { HomeScenes::Unregister(); }

    template <class T>
    static T* Find() {
        return Engine::FindObjectOfType<T>();
    }
    // The default stack holds one stack per root, hence two peeks: first the topmost stack, then
    // its top element. Gives null when either is empty.
    static Navigation::IStackElement* TopRoot() {
        auto top = NavigationStack::Default().Peek();
        return top && top->Count() > 0 ? top->Peek().Get() : nullptr;
    }
};

TEST_F(HomeScenesTest, TheHomeRootOpensPushesItselfAndThenReportsReady) {
    Switch(MireloScene::Home);
    Frames(2);
    // The first switch ends before the root starts; its focus then shows the
    // panel again, and only then is the scene ready.
    EXPECT_THAT(Journal(), ElementsAre("onSceneWillLoad(0)", "SceneWillChange",
                                       "setBottomPanelVisibility(true)", "onSceneLoaded(0)",
                                       "setBottomPanelVisibility(true)", "SceneDidChange"));
    HomeUIView* home = Find<HomeUIView>();
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->isViewOpened());
    EXPECT_EQ(TopRoot(), static_cast<Navigation::IStackElement*>(home));
    // Home is the last root, so the back key finds nothing to close and says so with false.
    EXPECT_FALSE(NavigationBackKey::Pop());
    EXPECT_THAT(Journal(), ::testing::IsEmpty());  // no focus calls
}

TEST_F(HomeScenesTest, AScreenAboveHomeHidesThePanelAndPoppingItShowsItAgain) {
    Switch(MireloScene::Home);
    Frames(2);
    // Drops the calls of the opening; the check at the end expects exactly the two made by the
    // push and the pop.
    Journal();
    Navigation::Testing::Journal focus;
    auto& screen = Engine::World::Current()
                       .CreateGameObject("Outfit")
                       .AddComponent<Navigation::Testing::FakeScreen>("outfit", focus);
    // The screen goes onto the stack Home itself stands in, so Home loses the focus and gets it
    // back on the pop.
    Navigation::CurrentNavigationStack(Find<HomeUIView>())->Push(&screen);
    EXPECT_TRUE(NavigationBackKey::Pop());
    EXPECT_THAT(Journal(),
                ElementsAre("setBottomPanelVisibility(false)", "setBottomPanelVisibility(true)"));
}

TEST_F(HomeScenesTest, TheBackKeyOnHistoryClosesItAndGoesBackHome) {
    Switch(MireloScene::Home);
    Switch(MireloScene::History);
    Frames(2);
    HistoryScene::HistoryUIView* history = Find<HistoryScene::HistoryUIView>();
    ASSERT_TRUE(history);
    EXPECT_EQ(TopRoot(), static_cast<Navigation::IStackElement*>(history));
    // The unloaded Home's stack is gone.
    EXPECT_EQ(NavigationStack::Default().Count(), 1);
    Journal();

    EXPECT_TRUE(NavigationBackKey::Pop());
    // The pop only starts the way back; the switch to Home needs frames to run through.
    Frames(20);
    EXPECT_EQ(scenes().currentScene(), "Home");
    EXPECT_THAT(Journal(), Contains("onSceneWillLoad(0)"));
    EXPECT_FALSE(NavigationBackKey::Pop());
}

}  // namespace
}  // namespace Mirelo::HomeScene
