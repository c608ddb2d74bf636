// StoriesController: which story and share triggers an island record shows,
// the offered-island preference, and the taps that start stories.
#include <gtest/gtest.h>

#include "core/preferences/player_prefs_manager.h"
#include "foundation/data/building_data.h"
#include "foundation/data/inhabitant_data.h"
#include "island/services/island_service_test_fixture.h"
#include "island/story/dialogue_test_fixture.h"
#include "island/story/island_share_trigger.h"
#include "island/story/stories_controller.h"
#include "island/story/story_view.h"
#include "island/world/building_view.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/gfx/scene/camera.h"
#include "platform/physics2d/box_collider_2d.h"

namespace Mirelo::IslandScene {
namespace {

// One story and one share trigger, tied to different buildings so that a record can move them
// apart: building 2 decides the story, building 1 the share trigger. The controller needs no Init
// call here, since UpdateStoryViews runs it.
struct StoriesControllerTest : Testing::IslandServiceFixture {
    Engine::Scene& scene = Engine::World::Current().CreateScene("Island");
    StoriesController* controller = nullptr;
    StoryView* story = nullptr;
    Engine::GameObject* storyTrigger = nullptr;
    Engine::GameObject* shareTrigger = nullptr;
    PlayerPrefsManager prefs;

    StoriesControllerTest() {
        // The controller gets its own PlayerPrefsManager from this factory, not the prefs member;
        // the two meet in the stored preference, which is how a test sets and reads what the
        // controller uses.
        container.Register<PlayerPrefsManager>(
            [] { return std::make_shared<PlayerPrefsManager>(); });
        // The stored value outlives a single manager object, so it is emptied here to keep one
        // test's offers out of the next.
        prefs.SetIslandShareShowed("");
        controller = &scene.CreateGameObject("Stories").AddComponent<StoriesController>(container);

        // Story 1 waits for inhabitant 1 and building 2 at level 2.
        auto graph = std::make_shared<StoryEditor::StoryGraph>();
        graph->storyGid = 1;
        graph->inhabitantRequirement = std::make_shared<Data::InhabitantData>();
        graph->inhabitantRequirement->id = 1;
        graph->buildingRequirement.building = Building(2);
        graph->buildingRequirement.requiredLevel = 2;
        story = &scene.CreateGameObject("Story1").AddComponent<StoryView>();
        story->SetStoryGraph(graph);
        storyTrigger = &scene.CreateGameObject("Trigger");
        story->storyTriggers.push_back(storyTrigger->AddComponent<StoryTrigger>());

        // The share trigger shows with building 1 at level 3.
        auto& target = scene.CreateGameObject("Building1").AddComponent<BuildingView>();
        target.SetBuildingDataIfUnset(Building(1));
        shareTrigger = &scene.CreateGameObject("Share");
        auto& share = shareTrigger->AddComponent<IslandShareTrigger>();
        share.targetBuilding = target;
        share.showLevel = 3;
        // Starts hidden, so an active trigger in a test means that the controller showed it.
        shareTrigger->SetActive(false);
        Frames(1);
    }
    static std::shared_ptr<Data::BuildingData> Building(int id) {
        auto building = std::make_shared<Data::BuildingData>();
        building->id = id;
        return building;
    }
    // Builds a record with buildings 1 and 2 at the given levels; inhabitant unlocks inhabitant 1,
    // and played adds a progress entry for story 1. Both match the requirements set in the
    // constructor.
    static SaveSystem::IslandSaveData Record(int islandId, int level1, int level2, bool inhabitant,
                                             bool played) {
        SaveSystem::IslandSaveData record(islandId);
        SaveSystem::BuildingProgress one(1), two(2);
        one.level = level1;
        two.level = level2;
        record.buildingProgresses = {one, two};
        if (inhabitant) record.visibleCharacterGids = {1};
        if (played) {
            SaveSystem::StoryLineProgress progress;
            progress.storyGid = 1;
            // The choices don't matter to the controller, which asks just whether a progress entry
            // exists for the story.
            progress.playerChoices = {0, 1};
            record.storyLineProgresses.push_back(progress);
        }
        // Comes after the lists are filled, so that the index covers them.
        record.BuildIndex();
        return record;
    }
};

// The rows from "building too low" on each break one condition of "all met", so a failing row
// points to the condition at fault; "past the level" shows that level 3 satisfies a required level
// of 2.
TEST_F(StoriesControllerTest, AStoryShowsOnlyWhileItsRequirementsHoldAndItWasNotPlayed) {
    struct Case {
        const char* name;
        int level2;
        bool inhabitant, played, allowed, shown;
    };
    const Case cases[] = {
        {"all met", 2, true, false, true, true},
        {"past the level", 3, true, false, true, true},
        {"building too low", 1, true, false, true, false},
        {"inhabitant not there", 2, false, false, true, false},
        {"already played", 2, true, true, true, false},
        {"stories not allowed", 2, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->SetIsStoryCanBeTriggered(c.allowed);
        // Building 1 stays at level 0, short of the share trigger's 3, so these records never make
        // an offer.
        auto record = Record(1, 0, c.level2, c.inhabitant, c.played);
        controller->UpdateStoryViews(&record);
        EXPECT_EQ(storyTrigger->activeSelf(), c.shown);
    }
    controller->UpdateStoryViews(nullptr);
    EXPECT_FALSE(storyTrigger->activeSelf());
}

TEST_F(StoriesControllerTest, TheShareTriggerIsOfferedOncePerIslandAtItsLevelWithNoStoryWaiting) {
    controller->SetIsStoryCanBeTriggered(true);
    // Building 1 is at the share level of 3, but building 2 at level 2 lets story 1 start, and a
    // waiting story holds the offer back.
    auto storyWaits = Record(1, 3, 2, true, false);
    controller->UpdateStoryViews(&storyWaits);
    EXPECT_FALSE(shareTrigger->activeSelf());
    // No story can start here; level 4 alone keeps the trigger hidden, as the level must equal 3.
    auto pastLevel = Record(1, 4, 0, false, false);
    controller->UpdateStoryViews(&pastLevel);
    EXPECT_FALSE(shareTrigger->activeSelf());
    // A trigger that was not shown must not use up the island's one offer.
    EXPECT_EQ(prefs.IslandShareShowed(), "");

    // Written without telling the controller: the next update rereads the preference and appends
    // island 1 to it, giving "3,1".
    prefs.SetIslandShareShowed("3");
    auto atLevel = Record(1, 3, 0, false, false);
    controller->UpdateStoryViews(&atLevel);
    EXPECT_TRUE(shareTrigger->activeSelf());
    EXPECT_EQ(prefs.IslandShareShowed(), "3,1");
    // The same record again: island 1 is now in the list, so the trigger that was just shown is
    // hidden.
    controller->UpdateStoryViews(&atLevel);
    EXPECT_FALSE(shareTrigger->activeSelf());

    // With no record the share trigger is left as it is.
    shareTrigger->SetActive(true);
    controller->UpdateStoryViews(nullptr);
    EXPECT_TRUE(shareTrigger->activeSelf());
}

TEST_F(StoriesControllerTest, TheOfferedListSkipsPiecesThatAreNoIslandIds) {
    Engine::LogCapture log;
    EXPECT_EQ(StoriesController::ParseIslandShareShowed("3,x,5"), (std::vector<int>{3, 5}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "\"x\""));
    EXPECT_TRUE(StoriesController::ParseIslandShareShowed("").empty());

    // Island 1 stands after the bad piece, so the offer is withheld only if parsing goes on past
    // "x". The record would otherwise qualify, with building 1 at level 3 and no story able to
    // start.
    prefs.SetIslandShareShowed("3,x,1");
    controller->SetIsStoryCanBeTriggered(true);
    auto atLevel = Record(1, 3, 0, false, false);
    controller->UpdateStoryViews(&atLevel);
    EXPECT_EQ(controller->islandShareShowed(), (std::vector<int>{3, 1}));
    EXPECT_FALSE(shareTrigger->activeSelf());
}

// Taps on the island start the story of the trigger hit, in the dialogue screen.
struct StoryTapsTest : Testing::DialogueFixture {
    Gfx::Camera* camera = nullptr;
    StoriesController* controller = nullptr;
    std::shared_ptr<StoryEditor::StoryGraph> stories[2];
    Engine::GameObject* triggers[2] = {};
    int shareClicks = 0;

    StoryTapsTest() {
        container.Register<PlayerPrefsManager>(
            [] { return std::make_shared<PlayerPrefsManager>(); });
        // The second story is played to its end and synced in the first test, so its gid gets a
        // line on the mock server.
        Utility::API::Mock::StoryLine line;
        line.island_id = 101;
        line.id = line.gid = kStoryGid + 1;
        server.data().AddStoryLine(line);
        auto& cameraObject = scene.CreateGameObject("Main Camera");
        // The camera stands back from the plane z = 0, where the triggers lie.
        cameraObject.transform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Gfx::Camera>();
        // Each story is a line, a grant and a closing line, so a full run has two lines to say and
        // a save between them.
        for (int i = 0; i < 2; ++i) {
            stories[i] = NewStory(kStoryGid + i);
            auto& line = Line(*stories[i], 1, "line");
            auto& grant = Grant(*stories[i], 2, 1);
            Connect(line, "exit", grant);
            Connect(grant, "exit", Line(*stories[i], 1, "after"));
            auto& view = scene.CreateGameObject("Story").AddComponent<StoryView>();
            view.SetStoryGraph(stories[i]);
            triggers[i] = &scene.CreateGameObject("Trigger");
            // The two story triggers at x -2 and 2 and the share trigger at y 3 stand clear of
            // each other, so a tap on one can't hit another.
            triggers[i]->transform().SetPosition({i == 0 ? -2.0f : 2.0f, 0, 0});
            triggers[i]->AddComponent<Physics2D::BoxCollider2D>(Engine::Vector2{1, 1});
            view.storyTriggers.push_back(triggers[i]->AddComponent<StoryTrigger>());
        }
        auto& share = scene.CreateGameObject("Share");
        share.transform().SetPosition({0, 3, 0});
        share.AddComponent<Physics2D::BoxCollider2D>(Engine::Vector2{1, 1});
        watching.Add(share.AddComponent<IslandShareTrigger>().OnClickEvent().Subscribe(
            [this](Rx::Unit) { ++shareClicks; }));
        controller = &scene.CreateGameObject("Stories").AddComponent<StoriesController>(container);
        // Must precede Init, which subscribes to the model's end and reset events. No test here
        // calls UpdateStoryViews, so no later Init would make up for it.
        controller->dialogueUIViewModel = model;
        controller->Init();
        Frame();
    }
    // Converts the world point to a screen position, which HandleFingerTap turns back into a ray;
    // the tap thus goes through the real camera and colliders.
    void TapAt(Engine::Vector3 world) {
        const Engine::Vector3 s = camera->WorldToScreenPoint(world);
        Tap({s.x, s.y});
    }
    void TapTrigger(int i) { TapAt(triggers[i]->transform().position()); }
};

TEST_F(StoryTapsTest, ATapOnATriggerPlaysItsStoryAndTriggersWaitUntilTheStoryEnds) {
    // The second story is tapped first, which shows that the view comes from the trigger hit and
    // not from the first entry of the index.
    TapTrigger(1);
    EXPECT_EQ(model->storyGraph(), stories[1]);
    EXPECT_TRUE(controller->isStoryRunning());
    EXPECT_FALSE(triggers[1]->activeSelf());
    EXPECT_TRUE(triggers[0]->activeSelf());

    // Trigger 0 is still visible and under the finger, so the running flag alone stops this tap.
    TapTrigger(0);
    EXPECT_EQ(model->storyGraph(), stories[1]) << "taps on triggers wait while a story runs";
    EXPECT_TRUE(triggers[0]->activeSelf());

    Advance(0.5);
    SayThrough();
    Advance(1.2);
    SayThrough();
    EXPECT_EQ(ended, (std::vector<int>{kStoryGid + 1}));
    EXPECT_EQ(finished, 1) << "a story from a trigger is synced";
    EXPECT_FALSE(controller->isStoryRunning());
    EXPECT_FALSE(triggers[1]->activeSelf()) << "hidden until the next record";

    {
        // The override lasts for this block; the taps after it must reach the island again.
        auto overUi = Input::Touch::Current().SetOverGuiTest([](Engine::Vector2) { return true; });
        TapTrigger(0);
        EXPECT_FALSE(model->isPlaying()) << "a tap on the UI";
    }
    // The share trigger raises its click and starts no story.
    TapAt({0, 3, 0});
    EXPECT_EQ(shareClicks, 1);
    EXPECT_FALSE(model->isPlaying());
    TapAt({0, -3, 0});
    EXPECT_FALSE(model->isPlaying()) << "nothing hit";
}

TEST_F(StoryTapsTest, AStoryResetAfterAFailedSaveShowsItsTriggersAndCanBePlayedAgain) {
    // The story can start offline; the trouble comes with the save at its grant.
    offline = true;
    TapTrigger(0);
    Advance(0.5);
    SayThrough();
    Advance(2);
    // One line was said through and the closing line never was, so the reset comes in the middle
    // of the story and ended stays empty.
    ASSERT_EQ(resets, 1);
    EXPECT_TRUE(triggers[0]->activeSelf());
    EXPECT_FALSE(controller->isStoryRunning());
    EXPECT_EQ(controller->runningStoryView(), nullptr);
    EXPECT_FALSE(model->isPlaying());
    EXPECT_TRUE(ended.empty());

    offline = false;
    TapTrigger(0);
    EXPECT_EQ(model->storyGraph(), stories[0]);
    // The list holds just the start node 0, so nothing of the broken run is carried over.
    EXPECT_EQ(model->userChoices(), (std::vector<int>{0})) << "from the start";
}

}  // namespace
}  // namespace Mirelo::IslandScene
