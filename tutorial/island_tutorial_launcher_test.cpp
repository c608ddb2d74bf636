// The island screen's tutorial steps as the launcher fills them: which
// script each step runs from the saved progress, the running flag and the
// host's completion, the island-1 pair in order, and a script that will not
// run (again) or is dropped by a reset not holding the screen's sequence.
#include "tutorial/island_tutorial_launcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/rx/composite_disposable.h"
#include "tutorial/island_tutorial_test_fixture.h"
#include "tutorial/tutorial10.h"
#include "tutorial/tutorial11.h"
#include "tutorial/tutorial2.h"
#include "tutorial/tutorial_services.h"

namespace Mirelo::Tutorial {
namespace {

using Step = IslandScene::IslandUIView::Step;

// Adds a launcher attached to the fixture's hand-built screen. Tests call the steps the launcher
// filled in and count the units that come out of them.
struct IslandTutorialLauncherTest : Testing::IslandTutorialFixture {
    std::shared_ptr<IslandTutorialLauncher> launcher =
        std::make_shared<IslandTutorialLauncher>(*manager, &container);
    Rx::CompositeDisposable running;
    int emitted = 0;

    IslandTutorialLauncherTest() {
        launcher->Attach(*view);
        // Gives Tutorial10 a reward of 5 gems to find, so its run can go through the claim.
        Script("/achievements/10", Json::Parse(R"({"aid":10,"achievement_rewards":[
            {"rewardable":{"amount":5}}]})"));
    }
    ~IslandTutorialLauncherTest() override {
        // The subscriptions go first, since their callbacks write to `emitted`, then the launcher,
        // which refers to the manager. The base destructor afterwards answers held overlays and
        // runs frames, and by then neither may be reached.
        running.Dispose();
        launcher.reset();
    }
    void Start(const Step& step) {
        ASSERT_TRUE(step);
        // `emitted` adds up over the steps a test starts, so expected values are running totals.
        running.Add(step().Subscribe([this](const Rx::Unit&) { ++emitted; }));
    }
    int Count(const std::string& line) {
        int n = 0;
        // Compares whole lines, unlike Find, which accepts a line that merely starts with the
        // text.
        for (const std::string& l : Journal())
            n += l == line;
        return n;
    }
};

TEST_F(IslandTutorialLauncherTest, TheStoryStepRunsTutorial2OnceAndEmitsAtItsEnd) {
    // No answer: the overlay stays held and the script waits in its pages until AnswerHeld.
    overlayReply = [](const std::string&) { return std::optional<std::string>(); };
    Start(view->steps.storyTutorial);
    Run(1);
    EXPECT_GT(Find("TUTORIAL_PAGES"), Find("touch off"));
    EXPECT_EQ(emitted, 0) << "the enter sequence waits for the script";
    EXPECT_TRUE(model->isTutorialRunning);
    EXPECT_EQ(launcher->tutorialScripts().count(Tutorial2::kName), 1u);

    AnswerHeld();
    ASSERT_TRUE(RunUntil([this] { return emitted == 1; }));
    EXPECT_EQ(Count("complete Tutorial_2"), 1);
    EXPECT_GT(Find("complete Tutorial_2"), Find("PUT /goals/2/complete"));
    EXPECT_FALSE(model->isTutorialRunning);
    EXPECT_TRUE(launcher->tutorialScripts().empty());

    // Finished: the next entry passes at once.
    const size_t overlays = Overlays().size();
    Start(view->steps.storyTutorial);
    EXPECT_EQ(emitted, 2);
    EXPECT_EQ(Overlays().size(), overlays);
    EXPECT_EQ(Count("complete Tutorial_2"), 1);
}

// Fresh progress runs both scripts; with 10 finished its stream emits at once and Tutorial11
// follows; with both finished the step passes without an overlay.
TEST_F(IslandTutorialLauncherTest, TheIslandStepRunsTutorial10ThenTutorial11FromTheSavedProgress) {
    struct Case {
        const char* what;
        bool tutorial10Finished;
        bool tutorial11Finished;
    };
    for (const Case& c : {Case{"fresh", false, false}, Case{"10 finished", true, false},
                          Case{"both finished", true, true}}) {
        SCOPED_TRACE(c.what);
        // The cases share one manager, which refuses a script it has already run, so it is reset
        // before the progress of the case is written.
        manager->Reset().Result();
        manager->SetScriptIsFinished(Tutorial10::kName, c.tutorial10Finished).Result();
        manager->SetScriptIsFinished(Tutorial11::kName, c.tutorial11Finished).Result();
        emitted = 0;
        // Searches start here, so lines journalled by an earlier case cannot satisfy this one.
        const int from = static_cast<int>(Journal().size());
        Start(view->steps.islandTutorials);
        ASSERT_TRUE(RunUntil([this] { return emitted == 1; }));
        // Another second of frames, to catch a second unit or a late overlay.
        Run(1);
        EXPECT_EQ(emitted, 1);
        EXPECT_EQ(Find("TUTORIAL_PAGES", from) >= 0, !c.tutorial10Finished);
        EXPECT_EQ(Find("complete Tutorial_10", from) >= 0, !c.tutorial10Finished);
        EXPECT_EQ(Find("complete Tutorial_11", from) >= 0, !c.tutorial11Finished);
        if (!c.tutorial10Finished) {
            // The finger is Tutorial11's first overlay, so it may come only after the host has
            // heard of Tutorial10's end.
            EXPECT_LT(Find("complete Tutorial_10", from), Find("TUTORIAL_FINGER", from));
        }
        EXPECT_FALSE(model->isTutorialRunning);
        Navigation::NavigationStack::Default().Pop();
    }
}

TEST_F(IslandTutorialLauncherTest, TheShareStepShowsTheTooltipUntilTheShareButtonIsTapped) {
    Start(view->steps.shareTutorial);
    Run(1);
    // The tooltip is a child of the share button, so the child count tells whether it is up.
    EXPECT_EQ(share->transform().childCount(), 1);
    EXPECT_EQ(emitted, 0);
    Click(*share);
    ASSERT_TRUE(RunUntil([this] { return emitted == 1; }));
    EXPECT_EQ(share->transform().childCount(), 0);
    EXPECT_GT(Find("complete Tutorial_13"), Find("PUT /goals/15/complete"));
}

// The running total goes 0 for the held story, 1 for its refused repeat, still 1 for the held
// Tutorial10, 2 for that one's repeat, and 4 once the reset drops the two held runs.
TEST_F(IslandTutorialLauncherTest, AScriptThatWillNotEndDoesNotHoldTheScreen) {
    overlayReply = [](const std::string&) { return std::optional<std::string>(); };
    Start(view->steps.storyTutorial);
    Run(1);
    ASSERT_EQ(emitted, 0);
    // The island entered again while the first run still waits: the engine
    // refuses a second run, and the screen goes on.
    Start(view->steps.storyTutorial);
    EXPECT_EQ(emitted, 1);
    EXPECT_TRUE(model->isTutorialRunning) << "the first run is still on";

    // Likewise Tutorial10, whose screen then does not start Tutorial11 over
    // the run still on.
    Start(view->steps.islandTutorials);
    Run(1);
    ASSERT_EQ(Count("TUTORIAL_PAGES"), 2) << "Tutorial2's pages and Tutorial10's, both held";
    const int held = static_cast<int>(Journal().size());
    Start(view->steps.islandTutorials);
    Run(1);
    EXPECT_EQ(emitted, 2);
    // Neither new pages nor Tutorial11's finger: the repeat of Tutorial10 is refused, and its
    // progress is still unfinished.
    EXPECT_EQ(Find("TUTORIAL_", held), -1);

    // A reset drops the first runs: their screens go on too.
    manager->Reset().Result();
    ASSERT_TRUE(RunUntil([this] { return emitted == 4; }, 1));
    // A dropped run lets the screen go on but is not reported to the host as completed.
    EXPECT_EQ(Find("complete Tutorial_"), -1);
}

TEST_F(IslandTutorialLauncherTest, TheTutorialServicesHandTheLauncherToTheIslandScreen) {
    DIContainer services;
    TutorialServices::Register(services);
    Engine::GameObject& object = Engine::GameObject::Create("OtherIsland");
    // Kept inactive, like the fixture's own screen, as only the lookup of the launcher is wanted.
    object.SetActive(false);
    auto& other = object.AddComponent<IslandScene::IslandUIViewModel>(services);
    EXPECT_NE(dynamic_cast<IslandTutorialLauncher*>(other.TutorialLauncher()), nullptr);
    EXPECT_EQ(model->TutorialLauncher(), nullptr) << "a container without the engine has none";
    // Destroyed while `services`, which the model was built with, still exists.
    Engine::Object::DestroyImmediate(&object);
    // Registers the tooltips with the fixture's container again, so they are not left with
    // `services`, which ends with this test.
    Tools::ShareTooltips::Register(&container);
}

}  // namespace
}  // namespace Mirelo::Tutorial
