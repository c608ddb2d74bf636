/*
 * Runs the manager against small registered scenes and checks the host calls and bus events in one
 * ordered journal, along with the scenes left loaded and the overlay's state. Each scene is built
 * from its entry in specs, so a test sets up a missing model, a late ready signal or a root view
 * by changing that entry before it switches. Reading the journal also empties it, which is why
 * some tests call Journal() and drop the result before the part they care about. Time moves in
 * frames of 0.05 s unless a test passes its own step.
 */
#include "ui/scenes/scene_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/scene_registry.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_back_key.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/navigation_test_support.h"
#include "ui/scenes/scene_switch_test_fixture.h"
#include "ui/scenes/transition_ui_view.h"
#include "ui/views/ui_view_scene_model.h"

namespace Mirelo {
namespace {

using Navigation::NavigationStack;
using Navigation::Testing::FakeRoot;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// How a test scene behaves.
struct SceneSpec {
    // When false, the load itself succeeds but the manager's lookup by scene name finds nothing.
    bool hasModel = true;
    // The model reports ready from its start step (else the test does).
    bool readyOnStart = true;
    // A root that opens its own stack at start; refuses the back key.
    bool root = false;
};

// Stands in as the scene model of whichever scene name it is given. It reports ready in its start
// step or leaves that to the test, which can then place the signal after the switch has ended.
class TestSceneModel : public Utility::UIViewSceneModel {
  public:
    TestSceneModel(DIContainer& container, std::string name, bool readyOnStart)
        : UIViewSceneModel(container), _name(std::move(name)), _readyOnStart(readyOnStart) {}
    std::string SceneName() const override { return _name; }
    void Start() override {
        if (_readyOnStart) PublishSceneReady();
    }

  private:
    std::string _name;
    bool _readyOnStart;
};

// Sets up Main with the transition overlay as the scene that stays loaded, then registers a
// builder for each content scene.
struct SceneManagerTest : Testing::SceneSwitchFixture {
    std::map<std::string, SceneSpec> specs{{"Home", {}}, {"Island", {}}, {"History", {}}};
    Navigation::Testing::Journal focus;
    TransitionUIView* overlay = nullptr;

    SceneManagerTest() {
        Engine::Scene& main = Engine::World::Current().CreateScene("Main");
        overlay = &TransitionOverlay::Create(main, &container);
        for (const char* name : {"Home", "Island", "History"})
            Engine::SceneRegistry::Register(name, [this, name](Engine::Scene& scene) {
                // Looked up when the scene is built and not when it is registered, so a change to
                // specs takes effect at the next load.
                const SceneSpec& spec = specs[name];
                auto& root = scene.CreateGameObject(std::string(name) + "Root");
                if (spec.hasModel)
                    root.AddComponent<TestSceneModel>(container, name, spec.readyOnStart);
                if (spec.root) {
                    auto& view = root.AddComponent<FakeRoot>(name, focus, false);
                    // Each root pushes itself when it starts, so a scene loaded twice pushes two
                    // separate objects.
                    view.onStart = [](FakeRoot& self) { NavigationStack::Default().Push(&self); };
                }
            });
    }
    // The registered builders hold a pointer to this fixture, so they have to go before it does.
    ~SceneManagerTest() override {
        for (const char* name : {"Home", "Island", "History"})
            Engine::SceneRegistry::Unregister(name);
    }

    // Searches live objects, so the result is null when that scene is not loaded or was built
    // without a model.
    TestSceneModel* Model(const std::string& name) {
        for (auto* model : Engine::FindObjectsOfType<TestSceneModel>())
            if (model->SceneName() == name) return model;
        return nullptr;
    }
};

TEST_F(SceneManagerTest, SwitchesThroughTheScenesWithTheHostCallsInOrder) {
    // The first switch unloads nothing, so it ends before the new root's
    // start step reports ready.
    Switch(MireloScene::Home);
    EXPECT_THAT(Journal(), ElementsAre("onSceneWillLoad(0)", "SceneWillChange",
                                       "setBottomPanelVisibility(true)", "onSceneLoaded(0)",
                                       "SceneDidChange"));
    EXPECT_EQ(scenes().currentScene(), "Home");

    // Now there is a scene to unload, which gives Island's start step time to run, so
    // SceneDidChange comes before the closing host calls. The panel is set to false twice: once
    // before the load, and again at the end because Island is not Home.
    Switch(MireloScene::Island);
    EXPECT_THAT(Journal(), ElementsAre("setBottomPanelVisibility(false)", "onSceneWillLoad(1)",
                                       "SceneWillChange", "SceneDidChange",
                                       "setBottomPanelVisibility(false)", "onSceneLoaded(1)"));
    // Main is untouched by the switch, and Home has gone by the time it ends.
    EXPECT_THAT(LoadedScenes(), ElementsAre("Main", "Island"));

    Switch(MireloScene::History);
    EXPECT_THAT(Journal(), ElementsAre("setBottomPanelVisibility(false)", "onSceneWillLoad(2)",
                                       "SceneWillChange", "SceneDidChange",
                                       "setBottomPanelVisibility(false)", "onSceneLoaded(2)"));

    Switch(MireloScene::Home);
    EXPECT_THAT(Journal(), ElementsAre("setBottomPanelVisibility(false)", "onSceneWillLoad(0)",
                                       "SceneWillChange", "SceneDidChange",
                                       "setBottomPanelVisibility(true)", "onSceneLoaded(0)"));
    EXPECT_THAT(LoadedScenes(), ElementsAre("Main", "Home"));
    EXPECT_EQ(scenes().currentScene(), "Home");
}

TEST_F(SceneManagerTest, WaitsForTheOverlayOnlyWhenASceneIsShownAndAlsoAtTimeScaleZero) {
    // Nothing is shown yet, so there is no cover time and a single short frame is enough.
    Async::Task<> first = scenes().SwitchScene(MireloScene::Home);
    Frame(0.01);  // the load completes at the start of this frame
    EXPECT_TRUE(first.IsCompleted());

    // At scale 0 scaled time stands still, so the switch can only go on if the cover wait counts
    // real time.
    runtime.loop().SetTimeScale(0);
    Async::Task<> second = scenes().SwitchScene(MireloScene::Island);
    Frames(6);  // 0.3 s of real time: still covering
    EXPECT_FALSE(Engine::World::Current().GetSceneByName("Island"));
    // Eight frames make 0.4 s, which is past the 0.33 s of cover time and leaves a frame for the
    // load to complete.
    Frames(2);
    EXPECT_TRUE(Engine::World::Current().GetSceneByName("Island"));
    EXPECT_TRUE(RunUntil(second));
}

TEST_F(SceneManagerTest, PublishesSceneDidChangeWhenTheModelReportsReadyNotBefore) {
    // With this off, the switch and the ready signal come apart, and the test decides when the
    // signal is sent.
    specs["Island"].readyOnStart = false;
    Switch(MireloScene::Home);
    Frames(12);  // past the overlay's half-second windows
    Journal();
    Switch(MireloScene::Island);
    // The switch has completed without waiting for the model.
    EXPECT_THAT(Journal(), ElementsAre("setBottomPanelVisibility(false)", "onSceneWillLoad(1)",
                                       "SceneWillChange", "setBottomPanelVisibility(false)",
                                       "onSceneLoaded(1)"));
    // Ten frames are half a second, long enough for the overlay to have closed if something had
    // told it to.
    Frames(10);
    EXPECT_TRUE(overlay->isViewOpened());  // waits for the model

    TestSceneModel* island = Model("Island");
    ASSERT_TRUE(island);
    island->PublishSceneReady();
    island->PublishSceneReady();  // only the first counts
    EXPECT_THAT(Journal(), ElementsAre("SceneDidChange"));
    Frames(10);
    EXPECT_FALSE(overlay->isViewOpened());
}

TEST_F(SceneManagerTest, ASceneWithoutItsModelIsUnloadedAndTheHostHearsTheSceneStillShown) {
    Switch(MireloScene::Home);
    // Lets the overlay finish with the first switch, so that its state below comes from the second
    // one alone.
    Frames(12);
    Journal();
    specs["Island"].hasModel = false;
    Engine::LogCapture captured;
    Async::Task<> toIsland = scenes().SwitchScene(MireloScene::Island);
    Frame(0.05);
    // After 0.05 s the cover time is still running, so the overlay is open before the missing
    // model can be noticed.
    EXPECT_TRUE(overlay->isViewOpened());
    ASSERT_TRUE(RunUntil(toIsland));
    // The closing calls name Home, number 0, with its panel back on, because the current scene did
    // not change. The will-load call for Island has no matching loaded call.
    EXPECT_THAT(Journal(), ElementsAre("setBottomPanelVisibility(false)", "onSceneWillLoad(1)",
                                       "SceneWillChange", "SceneDidChange",
                                       "setBottomPanelVisibility(true)", "onSceneLoaded(0)"));
    EXPECT_TRUE(captured.Contains(Engine::LogType::Error,
                                  "Load scene Island failed. Can not find scene model."));
    EXPECT_EQ(scenes().currentScene(), "Home");
    EXPECT_THAT(LoadedScenes(), ElementsAre("Main", "Home"));
    Frames(10);
    EXPECT_FALSE(overlay->isViewOpened());
}

TEST_F(SceneManagerTest, ALoaderErrorFailsTheSwitchAfterTellingTheHostTheTruth) {
    // Without its registration the scene cannot be loaded, so the failure comes from the loader
    // and not from the model lookup.
    Engine::SceneRegistry::Unregister("Island");
    Async::Task<> first = scenes().SwitchScene(MireloScene::Island);
    ASSERT_TRUE(RunUntil(first));
    // A loader error faults the task, while a missing scene model lets it end normally.
    EXPECT_TRUE(first.IsFaulted());
    // Nothing is shown: no scene-loaded call.
    EXPECT_THAT(Journal(), ElementsAre("onSceneWillLoad(1)", "SceneWillChange", "SceneDidChange",
                                       "setBottomPanelVisibility(false)"));
    EXPECT_EQ(scenes().currentScene(), "");

    // The host's form logs the failure and ends; the next switch still runs.
    bool ended = false;
    // The int32_t argument picks the host's form, with 1 for Island. The failure has to arrive
    // here as a plain completion.
    scenes().SwitchScene(int32_t{1}).Subscribe([](const Rx::Unit&) {}, [&] { ended = true; });
    Frames(4);
    EXPECT_TRUE(ended);
    Switch(MireloScene::Home);
    EXPECT_EQ(scenes().currentScene(), "Home");
}

TEST_F(SceneManagerTest, SwitchesRunOneAtATime) {
    Switch(MireloScene::Home);
    Journal();

    // Two requests for Island in one frame load it once.
    Async::Task<> a = scenes().SwitchScene(MireloScene::Island);
    Async::Task<> b = scenes().SwitchScene(MireloScene::Island);
    ASSERT_TRUE(RunUntil(a));
    ASSERT_TRUE(RunUntil(b));
    EXPECT_THAT(Journal(), ElementsAre("setBottomPanelVisibility(false)", "onSceneWillLoad(1)",
                                       "SceneWillChange", "SceneDidChange",
                                       "setBottomPanelVisibility(false)", "onSceneLoaded(1)"));

    // A request made during a switch runs after it.
    Switch(MireloScene::Home);
    Async::Task<> island = scenes().SwitchScene(MireloScene::Island);
    // Two frames are 0.1 s, well inside the cover time, so Island's switch is still running when
    // History is asked for.
    Frames(2);
    Async::Task<> history = scenes().SwitchScene(MireloScene::History);
    ASSERT_TRUE(RunUntil(history));
    // Island had already started, so it ran to its own end and was not replaced.
    EXPECT_TRUE(island.IsSucceeded());
    EXPECT_EQ(scenes().currentScene(), "History");
    EXPECT_THAT(LoadedScenes(), ElementsAre("Main", "History"));
    // Leaves a scene shown that is not Home, so the next request is a real switch with a cover
    // time to interrupt.
    Switch(MireloScene::Island);
    Journal();

    // A newer waiting request replaces an older one; both end with it.
    Async::Task<> toHome = scenes().SwitchScene(MireloScene::Home);
    Frames(2);
    // Home is loading at this point, so Island takes the waiting slot and History then replaces it
    // there.
    Async::Task<> toIsland = scenes().SwitchScene(MireloScene::Island);
    Async::Task<> toHistory = scenes().SwitchScene(MireloScene::History);
    ASSERT_TRUE(RunUntil(toHistory));
    EXPECT_TRUE(toHome.IsSucceeded());
    // Island's request succeeds although its scene was not loaded: it ended together with the
    // switch to History.
    EXPECT_TRUE(toIsland.IsSucceeded());
    EXPECT_EQ(scenes().currentScene(), "History");
    EXPECT_THAT(LoadedScenes(), ElementsAre("Main", "History"));
    std::vector<std::string> willLoad;
    for (const auto& entry : Journal())
        if (entry.starts_with("onSceneWillLoad")) willLoad.push_back(entry);
    // Number 1 is missing, which shows that the replaced request did not reach the host at all.
    EXPECT_THAT(willLoad, ElementsAre("onSceneWillLoad(0)", "onSceneWillLoad(2)"));
}

TEST_F(SceneManagerTest, RefusesNumbersOutsideTheContentScenes) {
    Engine::LogCapture captured;
    // The two numbers just outside the range 0 to 2.
    for (int32_t number : {-1, 3}) {
        bool ended = false;
        scenes().SwitchScene(number).Subscribe([](const Rx::Unit&) {}, [&] { ended = true; });
        // Checked before a frame runs: a refused number completes during the subscribe call
        // itself.
        EXPECT_TRUE(ended) << number;
    }
    // Gives a switch that was queued by mistake time to show up in the journal.
    Frames(2);
    EXPECT_THAT(Journal(), IsEmpty());
    // One logged error for each of the two refused numbers.
    EXPECT_EQ(captured.Count(Engine::LogType::Error), 2u);
}

TEST_F(SceneManagerTest, ARequestFromAHostThreadRunsOnTheMainThread) {
    Async::Task<> task;
    // The host thread gets its task back straight away. The request itself is posted and starts
    // when the main loop runs, during the wait below.
    OnHostThread([&] { task = scenes().SwitchScene(MireloScene::Home); });
    ASSERT_TRUE(RunUntil(task));
    EXPECT_EQ(scenes().currentScene(), "Home");
}

TEST_F(SceneManagerTest, BackKeyAfterHomeIslandHomeFindsOnlyTheLiveRoot) {
    for (auto& [name, spec] : specs)
        spec.root = true;
    Switch(MireloScene::Home);
    Switch(MireloScene::Island);
    Switch(MireloScene::Home);
    // Drops what the three switches recorded, so the check at the end sees the back key's effects
    // alone.
    focus.Take();

    // Three roots were pushed, two for Home and one for Island; a count of 1 means the unloaded
    // ones left the stack.
    EXPECT_EQ(NavigationStack::Default().Count(), 1);
    // False means that the key was not handled, as the one root left refuses it.
    EXPECT_FALSE(Navigation::NavigationBackKey::Pop());
    // The unloaded roots were never called; the live root refused silently.
    EXPECT_THAT(focus.Take(), IsEmpty());
}

}  // namespace
}  // namespace Mirelo
