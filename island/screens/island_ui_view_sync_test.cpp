// The island screen's sync routine and reconnect button on a scripted host:
// the indicator's animator run through its syncing, synced and closing
// states, the story triggers around the server's answer, offline mode with
// its reconnect button and dialogs, driven by the frame clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host_link/dialogs/dialog_manager.h"
#include "island/screens/island_ui_view.h"
#include "island/services/island_service_test_fixture.h"
#include "platform/anim/animator_controller.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"
#include "platform/uikit/event_system.h"
#include "ui/scenes/scene_dressing.h"
#include "ui/text/font_manager.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::IslandScene {
namespace {

using ::testing::ElementsAre;

// The animator controller creates JournalState without arguments, so the state cannot be handed a
// journal and finds it here. The fixture's constructor sets the pointer and its destructor clears
// it.
std::vector<std::string>* g_journal = nullptr;

// Journals the indicator's states as the animator enters them.
class JournalState : public Anim::StateMachineBehaviour {
  public:
    void OnStateEnter(Anim::Animator&, const Anim::AnimatorStateInfo& info, int) override {
        if (!g_journal) return;
        // Only these three states are journalled. Entering idle leaves no entry, which is why no
        // expected list below mentions it.
        for (const char* name : {"syncing", "synced", "closing"})
            if (info.IsName(name)) g_journal->push_back(std::string("state ") + name);
    }
};

// idle -> syncing while "Syncing"; then synced, closing (with the hook) and
// idle again, one second each.
std::shared_ptr<Anim::AnimatorController> IndicatorController() {
    using Mode = Anim::AnimatorConditionMode;
    auto c = std::make_shared<Anim::AnimatorController>("offline_tips");
    c->AddParameter("Syncing", Anim::AnimatorControllerParameterType::Bool);
    auto& layer = c->AddLayer("Base Layer");
    layer.defaultState = "idle";
    layer.AddState("idle").AddTransition("syncing").AddCondition(Mode::If, 0, "Syncing");
    // With no exit time here, the indicator stays in syncing for as long as "Syncing" is true. A
    // request that is never answered therefore keeps it running.
    layer.AddState("syncing").AddBehaviour<JournalState>().AddTransition("synced").AddCondition(
        Mode::IfNot, 0, "Syncing");
    layer.AddState("synced").AddBehaviour<JournalState>().AddTransition("closing").hasExitTime =
        true;
    // The routine under test waits until the animator has stopped playing, so this state must
    // carry the closing behaviour for a successful sync to end.
    layer.AddState("closing")
        .AddBehaviour<JournalState>()
        .AddBehaviour<SyncFinishCloseStateBehaviour>()
        .AddTransition("idle")
        .hasExitTime = true;
    return c;
}

// Runs the real SyncIslandRoutine against the scripted server. The animator states, the trigger
// calls and the step behind the sync all write to one journal, so a test can check their order
// against each other.
struct IslandSyncScreen : Testing::IslandServiceFixture {
    Engine::Scene& scene = Engine::World::Current().CreateScene("Island");
    IslandUIView* view = nullptr;
    OfflineTipsAnimator* tips = nullptr;
    ZtTextButton* reconnect = nullptr;
    std::vector<std::string> journal;
    std::vector<Json::Value> dialogs;

    IslandSyncScreen() {
        g_journal = &journal;
        // This state is static and would otherwise carry over from an earlier test in the same
        // process, changing what the first failed sync does.
        IslandUIViewModel::ResetFirstTimeSynchronizeIsland();
        LocalizationManager::Register(container);
        Utility::FontManager::Register(container);
        container.Register<Utility::DialogManager>(
            [this] { return std::make_shared<Utility::DialogManager>(*requests); });
        // Every dialog is answered at once.
        // Texts come back as "text:" + key.
        onHostCall = [this](const Java::RecordedCall& call) -> std::optional<Java::Value> {
            if (call.method == "getText")
                return Java::Value("text:" + call.args.at(0).Get<std::string>());
            // Requests other than dialogs are passed over, so the dialogs list holds dialog
            // requests alone.
            if (call.method != "sendRequest" || call.args.at(1).Get<std::string>() != "DIALOG")
                return std::nullopt;
            dialogs.push_back(Json::Parse(call.args.at(2).Get<std::string>()));
            // The answer goes back under the id of the request, its first argument, while the
            // request call is still running.
            api.Call<void>("receiveResponse", call.args.at(0).Get<std::string>(),
                           std::string(R"({"confirm":true})"));
            return std::nullopt;
        };
    }
    // The journal pointer is cleared last, because animators may still enter a state until the
    // scene is unloaded and the frame has run.
    ~IslandSyncScreen() override {
        Engine::World::Current().UnloadSceneAsync(scene);
        Frame();
        g_journal = nullptr;
    }

    void Log(const std::string& step) { journal.push_back(step); }

    // The screen on island 1 (finished, so the island-complete step follows
    // the sync), stepped until its first record's sync has ended.
    void Enter() {
        SaveSystem::IslandSaveData record(1);
        SaveSystem::BuildingProgress progress(1);
        progress.level = progress.maxLevel = 1;
        record.buildingProgresses.push_back(progress);
        // The record must be current before the view model and the view are added, so that they
        // start on island 1.
        MakeCurrent(1, &record);
        auto& root = scene.CreateGameObject("IslandUIView");
        root.AddComponent<IslandUIViewModel>(container);
        view = &root.AddComponent<IslandUIView>();
        view->uiRoot = SceneDressing::Dress(root, SceneDressing::PaletteColor("green", "200", {}),
                                            "Island", container)
                           .uiRoot;
        auto& indicator = scene.CreateGameObject("OfflineTips");
        tips = &indicator.AddComponent<OfflineTipsAnimator>();
        auto& animator = indicator.AddComponent<Anim::Animator>(IndicatorController());
        // The animator starts disabled, so it does not run before the indicator is opened.
        animator.SetEnabled(false);
        tips->animator = &animator;
        reconnect = &scene.CreateGameObject("Reconnect").AddComponent<ZtTextButton>(container);
        reconnect->playSound = false;
        view->offlineTipsAnimator = tips;
        view->btnReconnect = reconnect;
        IslandUIView::Steps& s = view->steps;
        // The sync step itself is not replaced here, unlike in a fixture that only checks the
        // order of the steps, so the real routine runs.
        s.setStoryCanBeTriggered = [this](bool on) { Log(on ? "triggers on" : "triggers off"); };
        s.isNewInhabitantPresenting = [] { return false; };
        // The record's chain goes on behind the sync.
        s.closeSyncIndicator = [this] { Log("after the sync"); };
        // Ten seconds on the frame clock leave room for the sync and for the synced and closing
        // states of one second each.
        RunFor(10);
    }

    // A click is a press and a release on the same object, so the event names the button both as
    // the raycast hit and as the pressed object.
    void Click() {
        UiKit::PointerEventData event;
        event.pointerCurrentRaycast.gameObject = &reconnect->gameObject();
        event.pointerPress = &reconnect->gameObject();
        reconnect->OnPointerDown(event);
        reconnect->OnPointerUp(event);
    }
    // Counts all mark requests since the test began. A test that looks at one reconnect compares
    // with a count taken before the tap.
    size_t Marks(int islandId) {
        return CountRequests("PUT /islands/" + std::to_string(islandId) + "/mark_as_current");
    }
};

TEST_F(IslandSyncScreen, ASuccessfulSyncPlaysTheIndicatorThroughItsClosingBeforeTheChainGoesOn) {
    Enter();
    EXPECT_EQ(Marks(1), 1u);
    // Off when the island is placed, again when the sync starts.
    EXPECT_THAT(journal, ElementsAre("triggers off", "triggers off", "state syncing", "triggers on",
                                     "state synced", "state closing", "after the sync"));
    EXPECT_FALSE(tips->AnimatorPlaying());
    EXPECT_FALSE(islands().isOfflineMode());
    EXPECT_FALSE(reconnect->gameObject().activeSelf());
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(IslandSyncScreen, NoNetworkShowsTheReconnectButtonAndEachFailedReconnectTheDialog) {
    // Set before entering, so that the very first mark already fails.
    offline = true;
    Enter();
    // No world update and no closing: the routine ends at the failure.
    EXPECT_THAT(journal,
                ElementsAre("triggers off", "triggers off", "state syncing", "after the sync"));
    EXPECT_TRUE(islands().isOfflineMode());
    EXPECT_TRUE(reconnect->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(reconnect->initialAlpha, IslandUIView::kReconnectAlpha);
    // The indicator is off although the journal has no "state closing": the offline event closed
    // it through ShowReconnectBtn, not through the closing state.
    EXPECT_FALSE(tips->AnimatorOn());
    ASSERT_EQ(dialogs.size(), 1u) << "the first failure of the process";
    EXPECT_EQ(dialogs[0].value("title", std::string()), "text:dialog_offline_mode_tutorial_title");

    // A failed reconnect shows the dialog again and the button once more.
    journal.clear();
    Click();
    // A short frame lets the tap arrive but does not let the failing run end, so the reconnecting
    // flag can be seen while it is set.
    Frame(0.05);
    EXPECT_TRUE(view->isReconnecting());
    RunFor(30);
    EXPECT_FALSE(view->isReconnecting());
    EXPECT_EQ(dialogs.size(), 2u);
    // One "triggers off" is enough here, because the island is not placed again. "after the sync"
    // is absent because a reconnect runs the sync alone, outside the record's chain.
    EXPECT_THAT(journal, ElementsAre("triggers off", "state syncing"));
    EXPECT_TRUE(reconnect->gameObject().activeSelf());

    // Back online, the next reconnect syncs and hides the button.
    offline = false;
    journal.clear();
    // Earlier attempts may already be in the total, so only the difference counts.
    const size_t marks = Marks(1);
    Click();
    RunFor(6);
    EXPECT_EQ(Marks(1), marks + 1);
    EXPECT_THAT(journal, ElementsAre("triggers off", "state syncing", "triggers on", "state synced",
                                     "state closing"));
    EXPECT_FALSE(islands().isOfflineMode());
    EXPECT_FALSE(reconnect->gameObject().activeSelf());
    // The finish step of OnReconnectClicked closes the indicator once the run has completed.
    EXPECT_FALSE(tips->AnimatorOn()) << "closed after the reconnect";
    EXPECT_EQ(dialogs.size(), 2u);
}

TEST_F(IslandSyncScreen, TapsWhileTheIndicatorRunsAreNoReconnects) {
    offline = true;
    Enter();
    // The mark now hangs without an answer, which holds the routine at its first await and the
    // indicator in syncing.
    unanswered.insert("/islands/1/mark_as_current");
    offline = false;
    const size_t marks = Marks(1);
    Click();
    Frame(0.05);
    ASSERT_TRUE(tips->AnimatorOn());
    RunFor(1);  // past the throttle
    // The throttle window has passed, so only the check for a running indicator can drop these two
    // taps.
    Click();
    Click();
    RunFor(1);
    EXPECT_EQ(Marks(1), marks + 1) << "one reconnect";
}

TEST_F(IslandSyncScreen, TheIslandOnScreenIsMarkedWhateverTheUserRecordSays) {
    Enter();
    auto user = std::make_shared<SaveSystem::UserSaveData>(*users().UserStatus().Value());
    // The user record now says island 2 while the screen still shows island 1.
    user->currentIslandId = 2;
    ASSERT_TRUE(Run(users().Update(user)).completed);
    bool ended = false;
    // Asks for island 2, but the last loaded island is 1, which is above 0 and differs from the
    // model's 2, so 1 is marked. Marks(1) goes from the one on entering to 2, and Marks(2) stays
    // 0.
    watching.Add(view->PlaySyncIslandAnim(2).Subscribe(
        [](const Rx::Unit&) {}, [](const Rx::Error&) {}, [&ended] { ended = true; }));
    RunFor(4);
    // Completion shows that the routine also got past its wait for the indicator to close.
    EXPECT_TRUE(ended);
    EXPECT_EQ(Marks(1), 2u);
    EXPECT_EQ(Marks(2), 0u);
}

}  // namespace
}  // namespace Mirelo::IslandScene
