// The island screen on a small island template (one building with three
// level models, a picture camera): its record loop, the upgrade sequence and
// the island pictures, driven by the frame clock.
#include "island/screens/island_ui_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "island/services/island_service_test_fixture.h"
#include "island/world/building.h"
#include "island/world/building_view.h"
#include "platform/engine/scene.h"
#include "platform/engine/template_registry.h"
#include "platform/engine/world.h"
#include "platform/gfx/texture_2d.h"
#include "ui/scenes/scene_dressing.h"
#include "ui/text/font_manager.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::IslandScene {
namespace {

using ::testing::ElementsAre;

// Hands out blank pictures of the size asked for.
class FakeScreenshotCamera : public ScreenshotCameraController {
  public:
    // Records the size of each picture taken, so a test can check both how many there were and how
    // large they were asked to be.
    std::vector<Engine::Vector2Int> sizes;
    std::shared_ptr<Gfx::Texture2D> TakeScreenshot(Engine::Vector2Int size) override {
        sizes.push_back(size);
        return std::make_shared<Gfx::Texture2D>(size.x, size.y);
    }
};

constexpr const char* kTemplate = "Test/Island";

// Builds the real screen and world but replaces the pop-up steps with ones that only write to the
// journal, so the tests check the order of the chain and not the content of its steps.
struct IslandScreen : Testing::IslandServiceFixture {
    Engine::Scene& scene = Engine::World::Current().CreateScene("Island");
    IslandUIView* view = nullptr;
    FakeScreenshotCamera* camera = nullptr;
    BuildingView* building = nullptr;
    // What the screen did, in order.
    std::vector<std::string> journal;
    int islandDidChange = 0;

    IslandScreen() {
        LocalizationManager::Register(container);
        Utility::FontManager::Register(container);
        // The prefab name has to match kTemplate, or the screen would not find the template
        // registered below.
        WriteIsland(1, std::string(R"("islandPrefab": "Test/Island", "buildings": [{"id": 1}])"));
        // Gives the server states 101, 102 and 103 for levels 1 to 3 of building 1. An upgrade to
        // level 2 therefore shows up as a request for state 102.
        for (int level = 1; level <= 3; ++level) {
            Utility::API::Mock::BuildingState state;
            state.id = 100 + level;
            state.building_id = 1;
            state.level = level;
            server.data().AddBuildingState(state);
        }
        // Runs again for every instance of the template, so camera and building point into the
        // instance made last.
        Engine::TemplateRegistry::Register(kTemplate, [this](Engine::GameObject& root) {
            auto& theme = root.AddComponent<IslandThemeView>();
            camera = &Engine::GameObject::Create("Camera", &root.transform())
                          .AddComponent<FakeScreenshotCamera>();
            theme.screenshotCamera = camera;
            auto& object = Engine::GameObject::Create("Building 1", &root.transform());
            building = &object.AddComponent<BuildingView>();
            building->SetBuildingData(ContentBuilding(1));
            // Starts with one empty entry so that the index equals the level: after the loop the
            // list has four entries, with level 1 at index 1 and level 3 at index 3.
            std::vector<Engine::Ref<Building>> levels(1);
            for (int level = 1; level <= 3; ++level)
                levels.emplace_back(&Engine::GameObject::Create("Level " + std::to_string(level),
                                                                &object.transform())
                                         .AddComponent<Building>());
            building->SetBuildingLevels(levels);
            // Each world update sets the building's level, so "level N" in the journal marks the
            // moment the world was updated.
            watching.Add(building->OnSetLevel().Subscribe(
                [this](int level) { journal.push_back("level " + std::to_string(level)); }));
        });
        watching.Add(Events::EventStoreReactiveExtensions::SubscribeEvent(
                         *events, Events::EventNames::IslandDidChange)
                         .Subscribe([this](const Events::Event&) { ++islandDidChange; }));
    }
    // The template's factory holds a pointer to this fixture, so it is unregistered before the
    // fixture goes. The scene is unloaded first, with a frame for the unload to take effect.
    ~IslandScreen() override {
        Engine::World::Current().UnloadSceneAsync(scene);
        Frame();
        Engine::TemplateRegistry::Unregister(kTemplate);
    }

    void Log(const char* step) { journal.push_back(step); }
    // Emits one value and completes at once, so a faked step never holds up the chain.
    static Rx::Observable<Rx::Unit> Done() { return Rx::Return(Rx::unit); }

    // The screen with every later step journalled, on island 1 with `record`,
    // stepped until the enter sequence has opened it.
    void Enter(const SaveSystem::IslandSaveData& record) {
        MakeCurrent(1, &record);
        auto& root = scene.CreateGameObject("IslandUIView");
        root.AddComponent<IslandUIViewModel>(container);
        auto& controllers = scene.CreateGameObject("Controllers");
        auto& buildings = controllers.AddComponent<BuildingsController>(container);
        buildings.buildingSizeSettings.push_back({Data::BuildingSize::S10, {}, 1, 1});
        auto& inhabitants = controllers.AddComponent<InhabitantsController>();
        view = &root.AddComponent<IslandUIView>();
        view->uiRoot = SceneDressing::Dress(root, SceneDressing::PaletteColor("green", "200", {}),
                                            "Island", container)
                           .uiRoot;
        view->buildingsController = &buildings;
        view->inhabitantsController = &inhabitants;
        IslandUIView::Steps& s = view->steps;
        s.updateStoryViews = [this](const SaveSystem::IslandSaveData*) { Log("stories"); };
        s.isNewInhabitantPresenting = [] { return false; };
        // The comma operator writes the entry first and then returns the stream, so a step is
        // journalled when it is called, not when its stream is subscribed.
        s.tryShowNewInhabitants = [this] { return Log("new inhabitants"), Done(); };
        s.syncIslandRoutine = [this](int) { return Log("sync"), Done(); };
        s.closeSyncIndicator = [this] { Log("close indicator"); };
        // Only island 1 may show the completed step, which is the island these tests enter.
        s.canShowIslandComplete = [](int islandId) { return islandId == 1; };
        s.tryShowIslandCompleted = [this] { return Log("island complete"), Done(); };
        s.islandTutorials = [this] { return Log("tutorials"), Done(); };
        // Time runs first for the timed parts of the enter sequence, then a few single frames let
        // the chain of steps go on to its end.
        RunFor(1.5);
        Frames(5);
    }

    // Level and maximum level are both 1, so the island counts as finished whatever the parts are.
    // The parts only let a test make a second record that differs from the first, such as
    // Finished(4) after Finished(0).
    static SaveSystem::IslandSaveData Finished(int parts) {
        SaveSystem::IslandSaveData record(1);
        SaveSystem::BuildingProgress progress(1);
        progress.level = progress.maxLevel = 1;
        progress.availablePartsAmount = parts;
        record.buildingProgresses.push_back(progress);
        return record;
    }
    std::filesystem::path Screenshot() const {
        return std::filesystem::path(folder) / "persistent/screenshots/island/1.jpg";
    }
};

TEST_F(IslandScreen, EachRecordUpdatesTheWorldThenRunsThePopUpsSyncOnlyTheFirstTime) {
    Enter(Finished(0));
    ASSERT_TRUE(view->isReady());
    EXPECT_TRUE(view->isViewOpened());
    EXPECT_EQ(islandDidChange, 1);
    EXPECT_EQ(view->LastIslandID(), 1);
    // The instance's world was set up once before the screen opened.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_THAT(std::vector<std::string>(journal.begin(), journal.begin() + 2),
                ElementsAre("level 1", "stories"));
    // Drops the two entries of the setup, so the next check covers the first record's own run. The
    // size check above keeps the iterators in range.
    journal.erase(journal.begin(), journal.begin() + 2);
    EXPECT_THAT(journal, ElementsAre("level 1", "stories", "new inhabitants", "sync",
                                     "close indicator", "island complete", "tutorials"));

    journal.clear();
    ASSERT_TRUE(
        Run(islands().Update(std::make_shared<SaveSystem::IslandSaveData>(Finished(4)))).completed);
    Frames(3);
    // Only "sync" is missing compared with the first record. Closing the indicator belongs to each
    // run of the chain, even one without a sync.
    EXPECT_THAT(journal, ElementsAre("level 1", "stories", "new inhabitants", "close indicator",
                                     "island complete", "tutorials"));
}

TEST_F(IslandScreen, AnIncompleteIslandOrAnotherTutorialStopsTheChainEarly) {
    SaveSystem::IslandSaveData unfinished = Finished(0);
    // Level 1 of 3 makes the island on entering an unfinished one, while the record sent
    // afterwards is finished again.
    unfinished.buildingProgresses[0].maxLevel = 3;
    Enter(unfinished);
    journal.clear();
    ASSERT_TRUE(
        Run(islands().Update(std::make_shared<SaveSystem::IslandSaveData>(Finished(0)))).completed);
    // Set after the update but before the frames that run the chain, so the run still reaches
    // "island complete" and then leaves out "tutorials".
    view->viewModel()->isTutorialRunning = true;
    Frames(3);
    EXPECT_THAT(journal, ElementsAre("level 1", "stories", "new inhabitants", "close indicator",
                                     "island complete"));
}

TEST_F(IslandScreen, AnUpgradeClosesTheScreenRunsOnTheBuildingThenReopensAndTakesThePicture) {
    Enter(Testing::IslandServiceFixture::RecordWithStates(1, 1));
    ASSERT_TRUE(view->isReady());
    ASSERT_EQ(camera->sizes.size(), 1u) << "the enter sequence's picture";
    EXPECT_EQ(camera->sizes[0], (Engine::Vector2Int{825, 825}));
    // The picture from entering is removed, so a file found at the end must have been written
    // after the upgrade.
    std::filesystem::remove(Screenshot());
    journal.clear();

    auto upgrade = buildings().Upgrade(ContentBuilding(1)).Subscribe();
    // A few frames are enough to send the request and close the screen, while the sequence on the
    // building is still running.
    Frames(3);
    EXPECT_EQ(CountRequests("POST /building_states/102/upgrade"), 1u);
    EXPECT_FALSE(view->isReady());
    EXPECT_FALSE(view->isViewOpened());
    RunFor(10);
    EXPECT_EQ(building->Level(), 2);
    // The first entry after the clear is the new level, so no other journalled step came before
    // the building changed.
    EXPECT_EQ(journal.front(), "level 2");
    EXPECT_TRUE(view->isReady());
    EXPECT_TRUE(view->isViewOpened());
    // The total includes the picture from entering, so the upgrade took exactly one.
    EXPECT_EQ(camera->sizes.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(Screenshot()));
}

TEST_F(IslandScreen, ANewSkinKeepsTheIslandShownAndTakesThePicture) {
    Enter(Finished(0));
    // Once set, the flag stays set. A look at the end alone would miss an island that was hidden
    // for a moment and shown again.
    bool hidden = false;
    watching.Add(view->IslandThemeViewStateChanged().Subscribe(
        [&hidden](bool shown) { hidden = hidden || !shown; }));
    buildings().AddSkin(ContentBuilding(1), 1);
    RunFor(10);
    EXPECT_FALSE(hidden);
    EXPECT_TRUE(view->CurrentIslandTheme()->gameObject().activeSelf());
    EXPECT_EQ(camera->sizes.size(), 2u);
    EXPECT_TRUE(view->isViewOpened());
}

TEST_F(IslandScreen, AnIslandThatCannotLoadLeavesTheOneShownAsTheLastLoaded) {
    Enter(Finished(0));
    // Kept only to compare addresses later. It must not be read through after the load, because
    // its object may be gone by then.
    IslandThemeView* before = view->CurrentIslandTheme();
    view->LoadIsland(9);
    RunFor(1.5);
    // One event came from entering and one from this load, so listeners are told of the change
    // even though island 9 could not be loaded.
    EXPECT_EQ(islandDidChange, 2);
    ASSERT_NE(view->CurrentIslandTheme(), nullptr);
    // What is shown afterwards is a different theme object, while the last loaded id stays at 1.
    EXPECT_NE(view->CurrentIslandTheme(), before);
    EXPECT_EQ(view->LastIslandID(), 1);
}

}  // namespace
}  // namespace Mirelo::IslandScene

namespace Mirelo::IslandScene {
namespace {

// Building 1 has no state; building 2 has its level-2 state needing 3 parts.
TEST_F(IslandScreen, TheDevelopmentDotFollowsWhetherSomeBuildingCanTakeItsNextLevel) {
    // Replaces the island content written by the fixture's constructor, so it has to come before
    // Enter.
    WriteIsland(1, R"("buildings": [{"id": 1}, {"id": 2}])");
    auto record = [](int parts) {
        auto r = std::make_shared<SaveSystem::IslandSaveData>(1);
        SaveSystem::BuildingProgress progress(2);
        progress.level = 1;
        progress.maxLevel = 3;
        progress.availablePartsAmount = parts;
        r->buildingProgresses.push_back(progress);
        SaveSystem::BuildingState state(202, 2, 2, 2);
        state.requiredBuildingPartsAmount = 3;
        r->buildingStates.push_back(state);
        return r;
    };
    Enter(*record(0));
    auto& dot = Engine::GameObject::Create("Dot");
    auto& develop = Engine::GameObject::Create("Develop").AddComponent<IconButton>(container);
    // The button is attached after entering, so its dot has to follow from the updates below.
    develop.rootNotification = &dot;
    view->btnDevelop = &develop;
    // With 3 parts required, 3 is just enough, 2 is one short and 5 is more than enough. Putting 2
    // between the others shows that the dot also goes out again and can come back.
    for (auto [parts, shown] : {std::pair{3, true}, std::pair{2, false}, std::pair{5, true}}) {
        SCOPED_TRACE(parts);
        ASSERT_TRUE(Run(islands().Update(record(parts))).completed);
        RunFor(1);
        // Checks the model's value and the button's dot separately, so a failure tells whether the
        // rule or the wiring to the button broke.
        EXPECT_EQ(view->viewModel()->buildingUpgradable(), shown);
        EXPECT_EQ(develop.isNotificationShown(), shown);
    }
}

}  // namespace
}  // namespace Mirelo::IslandScene
