// The Island scene as its builder makes it, on the store fixture with the
// island services, texts from the host ("text:" + key) and island content
// with two buildings and three inhabitants (no template): the enter sequence
// on a fresh save and on a save with a story pending, the screens it hands
// the island screen, the collection and a building page opened from it, and
// the weekly review on the day it is due.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/preferences/player_prefs_manager.h"
#include "core/state/store_test_fixture.h"
#include "foundation/save_system/island_save_data.h"
#include "foundation/save_system/user_save_data.h"
#include "host_link/dialogs/dialog_manager.h"
#include "island/island_scenes.h"
#include "island/island_services.h"
#include "island/screens/collection_ui_view.h"
#include "island/screens/diary_ui_view.h"
#include "island/screens/island_ui_view.h"
#include "island/screens/weekly_review_ui_view.h"
#include "island/services/island_service_test_fixture.h"
#include "island/story/dialogue_ui_view.h"
#include "island/story/stories_controller.h"
#include "island/story/story_nodes.h"
#include "island/world/island_camera_controller.h"
#include "platform/engine/world.h"
#include "platform/uikit/event_system.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/scenes/scene_manager.h"
#include "ui/scenes/scene_services.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/text/font_manager.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::IslandScene {
namespace {

constexpr int64_t kDay = 24 * 60 * 60;

struct IslandSceneScreens : Mirelo::Testing::StoreFixture {
    IslandSceneScreens() {
        WriteIsland(1, Testing::kIslandMembers);
        SceneServices::Register(container);
        LocalizationManager::Register(container);
        Utility::FontManager::Register(container);
        ScreenAspectManager::Register(container);
        IslandServices::RegisterBuildingManager(container);
        IslandServices::RegisterInhabitantManager(container);
        IslandServices::RegisterStoryManager(container);
        container.Register<PlayerPrefsManager>(
            [] { return std::make_shared<PlayerPrefsManager>(); });
        container.Register<Utility::DialogManager>(
            [this] { return std::make_shared<Utility::DialogManager>(*requests); });
        onHostCall = [](const Java::RecordedCall& call) -> std::optional<Java::Value> {
            if (call.method == "getText")
                return Java::Value("text:" + call.args.at(0).Get<std::string>());
            return std::nullopt;
        };
        IslandScenes::Register(&container);
        Engine::World::Current().CreateScene("Main");
    }
    ~IslandSceneScreens() override {
        for (Engine::Scene* scene : Engine::World::Current().GetLoadedScenes())
            Engine::World::Current().UnloadSceneAsync(*scene);
        Frame();
        IslandScenes::Unregister();
    }

    // Island 1's record: building 1 at level 1, an inhabitant unlocked (one
    // without a new-resident card), no story told yet.
    void WriteProgress() {
        SaveSystem::IslandSaveData record(1);
        SaveSystem::BuildingProgress progress(1);
        progress.level = 1;
        progress.maxLevel = 3;
        record.buildingProgresses.push_back(progress);
        record.unlockedInhabitantInfos.emplace_back(3, Json::DateTime::UnixEpoch(),
                                                    Json::DateTime::UnixEpoch());
        WriteRecord(record);
    }
    // The user on island 1, unlocked a month ago, seen before or not.
    void SaveUser(bool seen) {
        auto user = std::make_shared<SaveSystem::UserSaveData>(kUserId);
        user->unlockedIslandIds = {1};
        user->unlockedIslandCreatedTime = {kNow - 30 * kDay};
        user->currentIslandId = 1;
        if (seen) user->seenIslandIds = {1};
        ASSERT_TRUE(Run(users().Update(user)).completed);
    }
    IslandUIView* Enter(int frames = 200) {
        scenes = container.GetObject<SceneManager>()->SwitchScene(MireloScene::Island);
        Step(frames);
        return Engine::FindObjectOfType<IslandUIView>();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            Frame(0.05);
    }
    template <class T>
    static bool OnStack(T* element) {
        return Navigation::CurrentNavigationStack(
                   Navigation::StackElementRef<Navigation::IStackElement>(element)) != nullptr;
    }
    static void Click(ZtButtonBase& button) {
        UiKit::PointerEventData event;
        event.pointerCurrentRaycast.gameObject = &button.gameObject();
        event.pointerPress = &button.gameObject();
        button.OnPointerDown(event);
        button.OnPointerUp(event);
    }

    Async::Task<> scenes;
};

// Every screen of the scene is set and the stories play through the
// dialogue; with a record, its first sync has turned the story triggers on.
void ExpectSceneWired(IslandUIView& view, bool synced) {
    EXPECT_TRUE(view.isReady());
    EXPECT_TRUE(view.isViewOpened());
    EXPECT_EQ(view.LastIslandID(), 1);
    ASSERT_TRUE(view.dialogueUIView.Get());
    ASSERT_TRUE(view.storiesController.Get());
    EXPECT_EQ(view.storiesController->dialogueUIViewModel.Get(), view.dialogueUIView->viewModel());
    EXPECT_EQ(view.storiesController->isStoryCanBeTriggered(), synced);
    // The tutorial story is the scene's, told by the island's first resident.
    IslandUIViewModel* model = view.viewModel();
    ASSERT_TRUE(model && model->storyTutorial && model->Island().Value());
    auto* line = dynamic_cast<StoryEditor::Nodes::DialogueNode*>(
        model->storyTutorial->GetStoryNodeById(model->storyTutorial->StartNodeId()));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->inhabitant, model->Island().Value()->inhabitants.front());
    ASSERT_TRUE(view.collectionUIView.Get());
    EXPECT_TRUE(view.collectionUIView->collectionBuildingUIView.Get());
    EXPECT_TRUE(view.collectionUIView->collectionInhabitantUIView.Get());
    EXPECT_TRUE(view.diaryUIView.Get());
    EXPECT_TRUE(view.weeklyReviewUIView.Get());
    EXPECT_TRUE(view.islandCameraController.Get());
    ASSERT_TRUE(view.offlineTipsAnimator.Get());
    EXPECT_FALSE(view.offlineTipsAnimator->AnimatorPlaying()) << "the first sync has ended";
    ASSERT_TRUE(view.btnReconnect.Get());
    EXPECT_FALSE(view.btnReconnect->gameObject().activeSelf());
    ASSERT_TRUE(view.synchronizingText.Get());
    EXPECT_EQ(view.synchronizingText->text(), "text:settings_syncing");
    EXPECT_TRUE(view.synchronizeFinishText.Get());
}

TEST_F(IslandSceneScreens, AFreshSaveEntersTheIslandAfterItsIntroduction) {
    SaveUser(false);
    // The introduction stays up for its full time when nobody taps.
    IslandUIView* view = Enter(300);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->IsIntroduceShow);
    // No record yet: nothing to sync, the triggers stay off.
    ExpectSceneWired(*view, false);
}

TEST_F(IslandSceneScreens, ASaveWithAStoryPendingEntersTheIsland) {
    WriteProgress();
    SaveUser(true);
    IslandUIView* view = Enter();
    ASSERT_TRUE(view);
    ExpectSceneWired(*view, true);

    // The share viewfinder keeps the story triggers off while it is up.
    view->islandCameraController->ToggleCaptureMode(true);
    Frame(0.05);
    EXPECT_FALSE(view->storiesController->isStoryCanBeTriggered());
    view->islandCameraController->ToggleCaptureMode(false);
    Frame(0.05);
    EXPECT_TRUE(view->storiesController->isStoryCanBeTriggered());
}

TEST_F(IslandSceneScreens, TheCollectionAndABuildingPageOpenFromTheIslandScreen) {
    WriteProgress();
    SaveUser(true);
    IslandUIView* view = Enter();
    ASSERT_TRUE(view && view->isReady());
    CollectionUIView* collection = view->collectionUIView.Get();
    ASSERT_TRUE(collection);

    ASSERT_TRUE(view->btnDevelop.Get());
    Click(*view->btnDevelop);
    Step(10);
    EXPECT_TRUE(OnStack(collection));
    EXPECT_FALSE(view->isViewOpened()) << "covered by the collection";
    CollectionListView* list = collection->collectionListView.Get();
    ASSERT_TRUE(list);
    // One group of buildings and one of inhabitants, a tile per entry.
    ASSERT_EQ(list->activeGroups().size(), 2u);
    EXPECT_EQ(list->activeGroups()[0]->activeItems().size(), 2u);
    EXPECT_EQ(list->activeGroups()[1]->activeItems().size(), 3u);

    CollectionBuildingUIView* page = collection->collectionBuildingUIView.Get();
    ASSERT_TRUE(page);
    list->activeGroups()[0]->activeItems()[0]->Click();
    Step(10);
    EXPECT_TRUE(OnStack(page));
    EXPECT_TRUE(page->isViewOpened());
    EXPECT_NE(page->textLevelAndName->text().find("text:building_1_name"), std::string::npos)
        << "the tapped building, not " << page->textLevelAndName->text();

    // Closing both pages gives the island its screen back.
    Click(*page->btnClose);
    Step(20);
    Click(*collection->btnClose);
    Step(20);
    EXPECT_FALSE(OnStack(page));
    EXPECT_FALSE(OnStack(collection));
    EXPECT_TRUE(view->isViewOpened());
}

TEST_F(IslandSceneScreens, TheDiaryListsTheIslandsDiariesCardByCard) {
    SaveSystem::IslandSaveData record(1);
    SaveSystem::Diary diary;
    diary.gid = 7;
    diary.inhabitantGid = 3;
    diary.diaryPagesCount = 3;
    diary.unlockedDiaryPagesCount = 1;
    diary.unlockedDiaryPages.push_back({71});
    record.diaries.push_back(diary);
    record.seenDiaryPagesGids = {71};
    WriteRecord(record);
    SaveUser(true);
    IslandUIView* view = Enter();
    ASSERT_TRUE(view && view->isReady());
    DiaryUIView* page = view->diaryUIView.Get();
    ASSERT_TRUE(page);

    view->OpenDiary();
    Step(10);
    EXPECT_TRUE(OnStack(page));
    ASSERT_TRUE(page->diaryListView.Get());
    const auto& groups = page->diaryListView->activeGroups();
    ASSERT_EQ(groups.size(), 1u);
    // The page read, then the two still locked.
    EXPECT_EQ(groups[0]->activeItems().size(), 3u);
    ASSERT_TRUE(groups[0]->inhabitantView());

    Click(*page->btnClose);
    Step(20);
    EXPECT_FALSE(OnStack(page));
    EXPECT_TRUE(view->isViewOpened());
}

TEST_F(IslandSceneScreens, TheWeeklyReviewShowsOnItsDayBeforeTheIslandOpens) {
    SaveUser(true);
    scenes = container.GetObject<SceneManager>()->SwitchScene(MireloScene::Island);
    Step(2);
    // The host's week starts on the fixture's day, a Wednesday.
    holder->GetClient().SetFirstDayOfWeek(3);
    Step(60);
    IslandUIView* view = Engine::FindObjectOfType<IslandUIView>();
    ASSERT_TRUE(view);
    WeeklyReviewUIView* review = view->weeklyReviewUIView.Get();
    ASSERT_TRUE(review);
    EXPECT_TRUE(OnStack(review));
    EXPECT_FALSE(view->isReady()) << "the review is the enter sequence's last step";

    Click(*review->btnCancel);
    Step(60);
    EXPECT_FALSE(OnStack(review));
    EXPECT_TRUE(view->isReady());
    EXPECT_TRUE(view->isViewOpened());
}

}  // namespace
}  // namespace Mirelo::IslandScene
