// The Island scene's island select screen as its builder makes it, opened
// from the island screen's switch-island button, and the island's
// introduction with its state animator, on the store fixture with a
// real server sync over the mock server (islands 1 and 2 owned, 1 current),
// texts from the host ("text:" + key), content for islands 1 and 2 and the
// placeholder pictures of all 14.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/preferences/player_prefs_manager.h"
#include "core/state/store_test_fixture.h"
#include "core/sync/sync_manager.h"
#include "foundation/save_system/user_save_data.h"
#include "host_link/dialogs/dialog_manager.h"
#include "island/island_scenes.h"
#include "island/island_services.h"
#include "island/screens/island_introduce_ui_view.h"
#include "island/screens/island_select_ui_view.h"
#include "island/screens/island_ui_view.h"
#include "platform/anim/animation.h"
#include "platform/engine/world.h"
#include "platform/rx/composite_disposable.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/event_system.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/scenes/scene_manager.h"
#include "ui/scenes/scene_services.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/states/default_ui_component_state.h"
#include "ui/text/font_manager.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::IslandScene {
namespace {

using ::testing::ElementsAre;

// In seconds, 86400, as 64-bit so that offsets from kNow are computed without overflow.
constexpr int64_t kDay = 24 * 60 * 60;

// Tests store a user first, then enter the scene, then act on its screens; the server's side is
// seen through the request list and the client's through the journal.
struct IslandSceneSelect : Mirelo::Testing::StoreFixture {
    // A member, so the switch task lives on after Enter() has returned.
    Async::Task<> scenes;
    // Names of the two island change events in the order they were published; tests clear it
    // before the step they want to watch.
    std::vector<std::string> journal;
    // The callbacks added here write to the journal through this, so they must be disposed before
    // the fixture's members go.
    Rx::CompositeDisposable watching;

    IslandSceneSelect() {
        WriteIsland(1);
        WriteIsland(2);
        // Twelve placeholders beside the two written islands make the 14 entries the select screen
        // is expected to list.
        for (int id = 3; id <= 14; ++id)
            WritePlaceholder(id);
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
        // With this manager registered the island syncs really send requests, which Requests() can
        // count afterwards.
        container.Register<SyncManager>(
            [this] { return std::make_shared<SyncManager>(*apiProvider, container); });
        // Echoing the key lets a test tell which text a label asked for: "island_1_name" shows as
        // "text:island_1_name". For other methods the handler gives no value.
        onHostCall = [](const Java::RecordedCall& call) -> std::optional<Java::Value> {
            if (call.method == "getText")
                return Java::Value("text:" + call.args.at(0).Get<std::string>());
            return std::nullopt;
        };
        IslandScenes::Register(&container);
        Engine::World::Current().CreateScene("Main");
        // Subscribed at the end of the setup, so the journal starts empty for the test.
        for (const auto* name :
             {&Events::EventNames::IslandWillChange, &Events::EventNames::IslandDidChange})
            watching.Add(Events::EventStoreReactiveExtensions::SubscribeEvent(*events, *name)
                             .Subscribe([this](const Events::Event& e) {
                                 journal.push_back(e.name.value);
                             }));
    }
    // The subscriptions go first, so nothing published while the scenes unload reaches the
    // journal. The frame then lets the asynchronous unload go through before the builder is
    // unregistered.
    ~IslandSceneSelect() override {
        watching.Dispose();
        for (Engine::Scene* scene : Engine::World::Current().GetLoadedScenes())
            Engine::World::Current().UnloadSceneAsync(*scene);
        Frame();
        IslandScenes::Unregister();
    }

    // The user on island 1 with island 2 owned too, both seen before.
    void SaveUser() {
        auto user = std::make_shared<SaveSystem::UserSaveData>(kUserId);
        user->unlockedIslandIds = {1, 2};
        // Matches the ids by position: island 1 was unlocked 30 days ago and island 2 ten days
        // ago.
        user->unlockedIslandCreatedTime = {kNow - 30 * kDay, kNow - 10 * kDay};
        user->seenIslandIds = {1, 2};
        user->currentIslandId = 1;
        // A failed ASSERT returns from SaveUser only; the calling test would still go on.
        ASSERT_TRUE(Run(users().Update(user)).completed);
    }
    // Steps 200 frames of 0.05 s, ten simulated seconds, for the enter sequence to finish. The
    // result is null when the scene has no island view, so callers assert it.
    IslandUIView* Enter() {
        scenes = container.GetObject<SceneManager>()->SwitchScene(MireloScene::Island);
        Step(200);
        return Engine::FindObjectOfType<IslandUIView>();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            Frame(0.05);
    }
    static bool OnStack(IslandSelectUIView* element) {
        return Navigation::CurrentNavigationStack(
                   Navigation::StackElementRef<Navigation::IStackElement>(element)) != nullptr;
    }
    // Hands the press and the release straight to the button, both naming it as their target. No
    // raycast takes place, so this does not show that the button is uncovered on screen.
    static void Click(ZtButtonBase& button) {
        UiKit::PointerEventData event;
        event.pointerCurrentRaycast.gameObject = &button.gameObject();
        event.pointerPress = &button.gameObject();
        button.OnPointerDown(event);
        button.OnPointerUp(event);
    }
    // Counts exact matches of method and path over all requests recorded so far, so a test
    // compares the count before and after a step.
    size_t Requests(const std::string& request) const {
        const std::vector<std::string> all = NetworkRequests();
        return size_t(std::count(all.begin(), all.end(), request));
    }
    // Entered, then the switch-island button tapped and the select screen's
    // opening sync run.
    IslandSelectUIView* OpenSelect(IslandUIView& view) {
        // Fatal assertions work only in functions returning void. This one records failures with
        // EXPECT and returns null, which the caller's ASSERT_TRUE then turns into a stop.
        EXPECT_TRUE(view.isReady());
        IslandSelectUIView* select = view.islandSelectUIView.Get();
        EXPECT_TRUE(select && view.btnSwitchIsland.Get());
        if (!select || !view.btnSwitchIsland.Get()) return nullptr;
        Click(*view.btnSwitchIsland);
        Step(40);
        return select;
    }
};

// Covers the round trip without a choice: open the select screen, check what it shows, close it
// and see the island screen take over again.
TEST_F(IslandSceneSelect, TheSwitchIslandButtonOpensTheSelectScreenOnTheCurrentIsland) {
    SaveUser();
    IslandUIView* view = Enter();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->textIslandName->text(), "text:island_1_name");
    IslandSelectUIView* select = OpenSelect(*view);
    ASSERT_TRUE(select);

    EXPECT_TRUE(OnStack(select));
    EXPECT_TRUE(select->isViewOpened());
    EXPECT_FALSE(view->isViewOpened()) << "covered by the select screen";
    // Indices start at 0 and islands at 1, so index 0 is island 1.
    EXPECT_EQ(select->selectedIndex(), 0);
    EXPECT_EQ(select->nameKey(), "island_1_name");
    EXPECT_TRUE(select->isSynchronizeAnimFinish()) << "the opening sync has answered";
    EXPECT_FALSE(select->isEnterShown()) << "island 1 is the one loaded";
    EXPECT_EQ(select->items().size(), 14u);

    // Closed without a change: the island screen comes back and plays the
    // island's sync, which marks island 1 current on the server again.
    const size_t marks = Requests("PUT /islands/1/mark_as_current");
    // The count was taken just before this click, so marks sent while entering or by the opening
    // sync are left out and exactly one more is expected.
    Click(*select->btnClose);
    Step(40);
    EXPECT_FALSE(OnStack(select));
    EXPECT_TRUE(view->isViewOpened());
    EXPECT_EQ(Requests("PUT /islands/1/mark_as_current"), marks + 1);
    EXPECT_EQ(view->LastIslandID(), 1);
}

// Follows the change from the carousel through the Enter button to the events, the store's current
// island and the label on the island screen.
TEST_F(IslandSceneSelect, EnteringAnotherOwnedIslandLoadsIt) {
    SaveUser();
    IslandUIView* view = Enter();
    ASSERT_TRUE(view);
    IslandSelectUIView* select = OpenSelect(*view);
    ASSERT_TRUE(select && OnStack(select));

    // Sets the carousel directly instead of dragging it, then gives it one simulated second to
    // settle on island 2.
    select->islandSelectCarousel->SetIndex(1);
    Step(20);
    ASSERT_EQ(select->selectedIndex(), 1);
    ASSERT_TRUE(select->isEnterShown()) << "island 2 is owned";
    // Drops the events of entering the scene; the check below wants exactly one "will" followed by
    // one "did" for the change.
    journal.clear();
    Click(*select->btnEnter);
    Step(60);
    EXPECT_FALSE(OnStack(select));
    EXPECT_THAT(journal, ElementsAre("IslandWillChange", "IslandDidChange"));
    EXPECT_EQ(view->LastIslandID(), 2);
    ASSERT_TRUE(islands().CurrentIsland().Value());
    EXPECT_EQ(islands().CurrentIsland().Value()->id, 2);
    EXPECT_EQ(view->textIslandName->text(), "text:island_2_name");
    // The server's seen list is empty, so island 2 opens with its
    // introduction, which stays for its full time when nobody taps.
    EXPECT_TRUE(view->IsIntroduceShow);
    // The 60 frames before leave the introduction up. Another 220, or 11 seconds, let it run out
    // untouched, and only then is the screen ready.
    Step(220);
    EXPECT_TRUE(view->isReady());
    EXPECT_TRUE(view->isViewOpened());
}

// Sibling order decides which of the two stands first in the row, so the test compares indices and
// not positions.
TEST_F(IslandSceneSelect, InARightToLeftLanguageTheIslandNameStandsBeforeItsIconOnEveryOpening) {
    SaveUser();
    IslandUIView* view = Enter();
    ASSERT_TRUE(view && view->textIslandName.Get() && view->imageLocationTransform.Get());
    Engine::Transform& name = view->textIslandName->transform();
    Engine::Transform& icon = *view->imageLocationTransform;
    // The starting order must be icon before name, or the checks after the language change would
    // prove nothing.
    ASSERT_LT(icon.GetSiblingIndex(), name.GetSiblingIndex());
    container.GetObject<LocalizationManager>()->UpdateCurrentLanguageCode("ar");
    // Repeated because an update that merely swapped the two each time would pass once and fail on
    // the second round.
    for (int opening = 0; opening < 3; ++opening) {
        view->UpdateUI();
        EXPECT_GT(icon.GetSiblingIndex(), name.GetSiblingIndex()) << opening;
    }
    // Going back to a left-to-right language must restore the first order, not leave the swapped
    // one.
    container.GetObject<LocalizationManager>()->UpdateCurrentLanguageCode("en");
    view->UpdateUI();
    EXPECT_LT(icon.GetSiblingIndex(), name.GetSiblingIndex());
}

// Island 1 with its introduction's curves: the fade in over 0.5 s with the
// header sliding into place, the fade out over 0.3 s.
struct IslandSceneIntroduction : IslandSceneSelect {
    // Runs after the base constructor, so this replaces the plain island 1 written there, before a
    // test enters the scene. Each key begins with time and value: the first open curve takes the
    // alpha from 0 at 0 s to 1 at 0.5 s, and the first close curve takes it back to 0 in 0.3 s.
    IslandSceneIntroduction() {
        WriteIsland(1, R"("introAnimData": {
            "openCurves": [{"keys": [[0, 0, 0, 0], [0.5, 1, 0, 0]]},
                           {"keys": [[0, -40, 0, 0], [0.5, 0, 0, 0]]},
                           {"keys": [[0, 0, 0, 0], [0.5, 0, 0, 0]]}],
            "closeCurves": [{"keys": [[0, 1, 0, 0], [0.3, 0, 0, 0]]},
                            {"keys": [[0, 0, 0, 0], [0.3, -40, 0, 0]]},
                            {"keys": [[0, 0, 0, 0], [0.3, 0, 0, 0]]}]})");
    }
};

// Stores its own user instead of calling SaveUser(), because seenIslandIds must stay empty for the
// introduction to appear.
TEST_F(IslandSceneIntroduction, TheIntroductionPlaysItsOpenClipAndClosesOnATap) {
    auto user = std::make_shared<SaveSystem::UserSaveData>(kUserId);
    user->unlockedIslandIds = {1};
    user->unlockedIslandCreatedTime = {kNow - 30 * kDay};
    user->currentIslandId = 1;
    ASSERT_TRUE(Run(users().Update(user)).completed);
    scenes = container.GetObject<SceneManager>()->SwitchScene(MireloScene::Island);
    // Only half a second, so that the sampling loop below starts before the introduction has faded
    // in.
    Step(10);
    IslandUIView* view = Engine::FindObjectOfType<IslandUIView>();
    ASSERT_TRUE(view && view->islandIntroduceUIView.Get());
    IslandIntroduceUIView& intro = *view->islandIntroduceUIView;
    ASSERT_TRUE(intro.uiRoot.Get());
    Engine::GameObject& root = intro.uiRoot->gameObject();
    auto* animation = root.GetComponent<Anim::Animation>();
    auto* group = root.GetComponent<UiKit::CanvasGroup>();
    ASSERT_TRUE(animation && group);

    // Pushed 0.5 s after the call, it fades in once the canvas scales are
    // known and stays up at its last frame.
    bool openPlayed = false;
    // Starts at the full alpha, so any fainter visible frame lowers it.
    float lowest = 1;
    // Looks at every frame, because the open clip lasts about ten of them and IsPlaying would no
    // longer show it at the end of the loop.
    for (int i = 0; i < 40; ++i) {
        Frame(0.05);
        openPlayed = openPlayed || animation->IsPlaying("open_1");
        // Hidden frames are skipped: an alpha of 0 on an inactive root would not show that the
        // first frame was really seen.
        if (root.activeInHierarchy()) lowest = std::min(lowest, group->alpha());
    }
    EXPECT_TRUE(view->IsIntroduceShow);
    EXPECT_TRUE(root.activeInHierarchy());
    EXPECT_TRUE(openPlayed);
    EXPECT_FLOAT_EQ(lowest, 0) << "the clip's first frame is shown first";
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    // The open clip's end event reached the state component, which then
    // rests in Idle.
    ASSERT_TRUE(intro.uiRoot->state());
    EXPECT_EQ(intro.uiRoot->state()->rawValue(), int(DefaultUIComponentStateRawValue::Idle));
    // The enter sequence is still waiting for the introduction to close.
    EXPECT_FALSE(view->isReady());

    // A tap closes it: the close clip fades it out and hides it, and the
    // enter sequence goes on.
    intro.OnFingerTap();
    // Latched like openPlayed, as the close clip covers only about 6 of the 20 frames stepped
    // here.
    bool closePlayed = false;
    for (int i = 0; i < 20; ++i) {
        Frame(0.05);
        closePlayed = closePlayed || animation->IsPlaying("close_1");
    }
    EXPECT_TRUE(closePlayed);
    // Both are needed: a faded root left active would still be in the scene, over the island
    // screen.
    EXPECT_FALSE(root.activeInHierarchy());
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    Step(40);
    EXPECT_TRUE(view->isReady());
    EXPECT_TRUE(view->isViewOpened());
}

}  // namespace
}  // namespace Mirelo::IslandScene
