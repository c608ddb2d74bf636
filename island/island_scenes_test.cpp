/*
 * Checks how the Island scene is entered, reloaded, hidden and left, with time moved on by hand in
 * frames of 0.05 s. The base fixture writes island 1, registers the scene and its services, stores
 * a user who has already seen the island, and journals scene and island events. A second fixture
 * adds the audio manager to it, to check how loading sounds bears on the scene's readiness. The
 * tests switch to the scene, step a chosen number of frames and compare the journal and the root
 * view's state, so the frame counts are part of what they check.
 */
#include "island/island_scenes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/audio/audio_bundle_manager.h"
#include "core/state/store_test_fixture.h"
#include "foundation/save_system/user_save_data.h"
#include "island/screens/island_select_ui_view_model.h"
#include "island/screens/island_ui_view.h"
#include "platform/engine/world.h"
#include "platform/rx/composite_disposable.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_back_key.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/scenes/scene_manager.h"
#include "ui/scenes/scene_services.h"
#include "ui/text/font_manager.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::IslandScene {
namespace {

using Navigation::NavigationBackKey;
using Navigation::NavigationStack;
using ::testing::ElementsAre;

struct IslandScenesTest : Testing::StoreFixture {
    std::vector<std::string> journal;
    // Its callbacks use this, so it has to be disposed before the members they write to are gone.
    Rx::CompositeDisposable subscriptions;

    IslandScenesTest() {
        WriteIsland(1);
        SceneServices::Register(container);
        LocalizationManager::Register(container);
        Utility::FontManager::Register(container);
        IslandScenes::Register(&container);
        // Island 1 seen before: no introduction holds up the enter sequence.
        auto user = std::make_shared<SaveSystem::UserSaveData>(kUserId);
        user->unlockedIslandIds = {1};
        user->seenIslandIds = {1};
        EXPECT_TRUE(Run(users().Update(user)).completed);
        Engine::World::Current().CreateScene("Main");
        // The scene event is journaled beside the island events, so that tests can check their
        // order against each other.
        for (const auto* name :
             {&Events::EventNames::SceneDidChange, &Events::EventNames::IslandWillChange,
              &Events::EventNames::IslandDidChange})
            subscriptions.Add(Events::EventStoreReactiveExtensions::SubscribeEvent(*events, *name)
                                  .Subscribe([this](const Events::Event& e) {
                                      journal.push_back(e.name.value);
                                  }));
    }
    ~IslandScenesTest() override {
        // Comes before the unloading, so events raised by the teardown call no callback, including
        // those a derived fixture has added.
        subscriptions.Dispose();
        for (Engine::Scene* scene : Engine::World::Current().GetLoadedScenes())
            Engine::World::Current().UnloadSceneAsync(*scene);
        Frame();
        IslandScenes::Unregister();
    }

    SceneManager& scenes() { return *container.GetObject<SceneManager>(); }
    void Step(int frames, double dt = 0.05) {
        for (int i = 0; i < frames; ++i)
            Frame(dt);
    }
};

// Splits the entry into stages: after 3 frames the switch task is done but nothing is announced,
// after 9 the island is ready, and after 21 the screen is open.
TEST_F(IslandScenesTest, TheIslandRootReportsReadyOnceItsIslandIsInTheScene) {
    Async::Task<> toIsland = scenes().SwitchScene(MireloScene::Island);
    Step(3);
    EXPECT_TRUE(toIsland.IsCompleted());
    IslandUIView* view = Engine::FindObjectOfType<IslandUIView>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(journal.empty());  // the island is still being put in the scene
    EXPECT_FALSE(view->isIslandReady());

    Step(6);
    // The scene is announced before its island, each once.
    EXPECT_THAT(journal, ElementsAre("SceneDidChange", "IslandDidChange"));
    EXPECT_TRUE(view->isIslandReady());
    ASSERT_TRUE(islands().CurrentIsland().Value());
    EXPECT_EQ(islands().CurrentIsland().Value()->id, 1);

    // The enter sequence opens it once the island's picture is taken.
    Step(12);
    EXPECT_TRUE(view->isReady());
    EXPECT_EQ(view->LastIslandID(), 1);
    // The root refuses the back key and stays.
    EXPECT_FALSE(NavigationBackKey::Pop());
    EXPECT_TRUE(view->isViewOpened());
}

// The first load reports both a scene and an island change; a later load in the same scene must
// report the island alone.
TEST_F(IslandScenesTest, ReloadingAnIslandAnnouncesItAgainButSceneSwitchingTookOnlyTheFirst) {
    Async::Task<> toIsland = scenes().SwitchScene(MireloScene::Island);
    Step(10);
    journal.clear();
    IslandUIView* view = Engine::FindObjectOfType<IslandUIView>();
    ASSERT_TRUE(view);

    // Added by hand to publish the "will change" event without opening the select screen. The
    // journal must hold it once, so LoadIsland itself adds no second one.
    auto& select = view->gameObject().AddComponent<IslandSelectUIViewModel>(container);
    select.PublishIslandWillChangeEvent();
    view->LoadIsland(1);
    Step(10);
    EXPECT_THAT(journal, ElementsAre("IslandWillChange", "IslandDidChange"));
}

TEST_F(IslandScenesTest, SwitchingToHomeKeepsTheIslandStackAndLeavesTheScene) {
    Async::Task<> toIsland = scenes().SwitchScene(MireloScene::Island);
    Step(10);
    IslandUIView* view = Engine::FindObjectOfType<IslandUIView>();
    ASSERT_TRUE(view);
    // Counted before the switch, since the refusal shows only as an unchanged number.
    const int stacks = NavigationStack::Default().Count();
    view->viewModel()->SwitchToHome();
    // The root refuses, so its stack stays until the scene unloads.
    EXPECT_EQ(NavigationStack::Default().Count(), stacks);
    // No frame is stepped after the call, so the switch has begun but cannot have finished.
    EXPECT_TRUE(scenes().isSwitching());
}

TEST_F(IslandScenesTest, TheIslandHidesOnceTheScreenHasClosedAndShowsAgainAsItOpens) {
    Async::Task<> toIsland = scenes().SwitchScene(MireloScene::Island);
    // The screen must be ready before it is closed: 22 frames are one more than the entry test
    // needs.
    Step(22);
    IslandUIView* view = Engine::FindObjectOfType<IslandUIView>();
    ASSERT_TRUE(view && view->isReady());
    ASSERT_TRUE(view->CurrentIslandTheme());
    // The reference stays good through closing and opening, because the island is only set
    // inactive and not destroyed.
    Engine::GameObject& island = view->CurrentIslandTheme()->gameObject();
    EXPECT_TRUE(island.activeSelf());
    view->Close();
    EXPECT_TRUE(island.activeSelf()) << "shown while the screen closes";
    Step(20);
    EXPECT_FALSE(island.activeSelf());
    // Opening shows the island within the call itself, with no frame between, whereas hiding waits
    // for the closing to end.
    view->Open();
    EXPECT_TRUE(island.activeSelf());
}

// Shows Island with the game audio in the container, its island set copied
// from the shipped content or missing; whether the set was loaded once the
// scene reported ready.
struct IslandAudioTest : IslandScenesTest {
    // Shared with the container, so a test can look at the very manager the scene loads into.
    std::shared_ptr<AudioBundleManager> audio = std::make_shared<AudioBundleManager>();
    bool setLoadedAtReady = false;

    IslandAudioTest() {
        container.Register<AudioBundleManager>([this] { return audio; });
        // The callback reads this struct's members, which are destroyed before the base destructor
        // runs. That destructor disposes the subscriptions before anything else, so no teardown
        // event gets here.
        subscriptions.Add(Events::EventStoreReactiveExtensions::SubscribeEvent(
                              *events, Events::EventNames::SceneDidChange)
                              .Subscribe([this](const Events::Event&) {
                                  // Sampled inside the event, because a set that finished loading
                                  // some frames later would look the same at the end of the test.
                                  setLoadedAtReady = audio->islandAudioSets() != nullptr;
                              }));
    }
    // Must be called before the scene switch, which starts the loading.
    void ShipSounds() {
        const char* source = std::getenv("MIRELO_SOURCE_DIR");
        const std::filesystem::path shipped =
            std::filesystem::path(source ? source : "..") / "content" / "island" / "audio_sets";
        // The copy creates only the last folder of its target, so the parent must exist first.
        std::filesystem::create_directories(contentFolder + "/island");
        std::filesystem::copy(shipped, contentFolder + "/island/audio_sets",
                              std::filesystem::copy_options::recursive);
    }
};

TEST_F(IslandAudioTest, TheIslandIsReadyOnlyOnceItsSoundsHaveLoaded) {
    ShipSounds();
    Async::Task<> toIsland = scenes().SwitchScene(MireloScene::Island);
    Step(20);
    EXPECT_THAT(journal, ElementsAre("SceneDidChange", "IslandDidChange"));
    EXPECT_TRUE(setLoadedAtReady);
}

// ShipSounds() is left out on purpose: the load fails, the set stays null, and the same events
// must still arrive in the same order.
TEST_F(IslandAudioTest, TheIslandShowsAlsoWhenItsSoundsCannotLoad) {
    Async::Task<> toIsland = scenes().SwitchScene(MireloScene::Island);
    Step(20);
    EXPECT_THAT(journal, ElementsAre("SceneDidChange", "IslandDidChange"));
    EXPECT_FALSE(audio->islandAudioSets());
}

}  // namespace
}  // namespace Mirelo::IslandScene
