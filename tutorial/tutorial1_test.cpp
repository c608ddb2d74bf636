// The first home script against a scripted host and the real chest scene:
// the phases in order with the overlays, touch lock, loading view, requests
// and saved steps; the reward it reveals; the summary's two ways out; the
// tutorial ball missing or its key never coming; a failing phase giving the
// host its touches back; a host that refuses, never answers or garbles an
// overlay; a run resumed in a new process; the energy-per-key rate.
#include "tutorial/tutorial1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "chest/chest_test_fixture.h"
#include "chest/reward/chest_reward_result_router.h"
#include "chest/services/building_reward_item_data.h"
#include "core/constants/game_constants_manager.h"
#include "core/startup/game_manager.h"
#include "foundation/events/event_names.h"
#include "home/board/board_test_support.h"
#include "home/scenes/home_ui_view.h"
#include "platform/assets/catalog.h"
#include "tutorial/tools/request_broker.h"
#include "tutorial/tools/tool_box.h"
#include "tutorial/tutorial_manager.h"

namespace Mirelo::Tutorial {
namespace {

using HomeScene::Testing::FakeWaterBallViewPool;
using HomeScene::Testing::MakeTask;
using LeaveReason = ChestScene::ChestRewardResultRouter::LeaveReason;

constexpr const char* kTrue = R"({"result":true})";

struct Tutorial1Test;

// Start-up's view of the engine, following the fixture's restarts.
struct CurrentEngine : ITutorialManager {
    explicit CurrentEngine(Tutorial1Test& fixture) : fixture(fixture) {}
    std::string FirstHomeTutorialName() const override { return Tutorial1::kName; }
    Async::Task<bool> IsFirstHomeTutorialFinished() override;
    Async::Task<> SetScriptIsFinished(const std::string& name, bool isFinished) override;
    Async::Task<> Reset() override;
    Tutorial1Test& fixture;
};

struct Tutorial1Test : ChestScene::Testing::ChestFixture {
    static constexpr const char* kPageTemplate = "Test/TutorialWaterBallPage";
    static constexpr const char* kIndicatorTemplate = "Test/TutorialPageIndicator";
    static constexpr int kTutorialTaskId = 7;

    Tutorial1Test() {
        Tools::ToolBox::SetRequestBroker(std::make_shared<Tools::AsyncRequestBroker>(container));
        // Start-up's object, unwoken: only its tutorial-mode answer is used.
        Engine::GameObject& game = Engine::GameObject::Create("Game");
        game.SetActive(false);
        gameManager = &game.AddComponent<GameManager>(container);
        container.Add<IGameManager>(
            std::shared_ptr<IGameManager>(std::shared_ptr<void>(), gameManager.Get()));
        container.Add<ITutorialManager>(std::make_shared<CurrentEngine>(*this));
        Script("/building_states?island_id=1&building_id=2", Json::Parse(R"([
            {"id":20,"building_id":2,"level":2,"required_gem_amount":0,
             "required_building_parts_amount":25,"required_story_line_id":null},
            {"id":19,"building_id":2,"level":1,"required_gem_amount":0,
             "required_building_parts_amount":10,"required_story_line_id":null}])"));
        onHostCall = [this](const Java::RecordedCall& call) { OnHost(call); };
        BuildHome();
    }
    ~Tutorial1Test() override {
        // The base fixture outlives this part of the object: its host must
        // not call back into it while it is torn down.
        onHostCall = nullptr;
        // A chest scene the script left open is closed by the base fixture.
        Adopt();
        Tools::ToolBox::SetRequestBroker(nullptr);
        manager.reset();
        Engine::TemplateRegistry::Unregister(kPageTemplate);
        Engine::TemplateRegistry::Unregister(kIndicatorTemplate);
    }

    // ---- the host
    // The host's answer to an overlay; none leaves it unanswered.
    std::function<std::optional<std::string>(const std::string& name)> overlayReply =
        [](const std::string&) { return std::optional<std::string>(kTrue); };
    // The home screen's new-key event once the tutorial task is completed.
    bool newKeyComes = true;

    // What the host was asked, in order: overlays with the step stored when
    // they came, requests, the touch lock and the loading view.
    std::vector<std::string> Journal() {
        std::lock_guard lock(_mutex);
        return _journal;
    }
    int Find(const std::string& line, int from = 0) {
        const std::vector<std::string> lines = Journal();
        for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
            if (lines[i].rfind(line, 0) == 0) return i;
        return -1;
    }
    std::vector<Json::Value> Overlays() {
        std::lock_guard lock(_mutex);
        return _overlays;
    }

    // ---- the script
    int Stored() {
        const std::string path = SavePath("Mirelo.Tutorial.TutorialProgress",
                                          TutorialManager::GetIdFromString(Tutorial1::kName));
        if (!std::filesystem::exists(path)) return 0;
        return Json::Parse(*Engine::ReadFileText(path))["currentStep"].get<int>();
    }
    void Activate() {
        script = std::make_shared<Tutorial1>(home.Get(), &container);
        ASSERT_TRUE(manager->Activate(script, [this] { ++ends; }).Result());
    }
    // A new process: the engine forgets its runs; the saved steps stay.
    void Restart() {
        Adopt();
        EndChestScene();
        context.reset();
        root.reset();
        script.reset();
        manager = std::make_unique<TutorialManager>();
        Run(0.1);
    }
    // The script's chest scene, as the fixture's own.
    void Adopt() {
        if (script && script->chestSceneRouterContext()) {
            context = script->chestSceneRouterContext();
            root = script->chestCommonRouter();
        }
    }
    std::shared_ptr<ChestScene::ChestRewardResultRouter> Summary() {
        Adopt();
        return Current<ChestScene::ChestRewardResultRouter>();
    }
    // Taps through the reveal's cards until the summary shows.
    bool UntilSummary() {
        for (double t = 0; t < 20; t += kFrame) {
            if (Summary()) return true;
            if (Current<ChestScene::ChestRewardRouter>()) TapScreen();
            Run(kFrame);
        }
        return false;
    }
    bool SceneLoaded() {
        return Engine::World::Current().GetSceneByName(ChestScene::ChestSceneRouterContext::kSceneName);
    }

    Engine::LogCapture logs;
    static Task TutorialTask() {
        return MakeTask(kTutorialTaskId, false, "text:onboarding_firstrun_task");
    }
    // The host's task list, as the board shows it after its quiet time.
    void SendTasks(const std::vector<Task>& tasks) {
        OnHostThread([&] { client().SetTasks(tasks, false, ++_session); });
        Run(0.6);
    }

    std::unique_ptr<TutorialManager> manager = std::make_unique<TutorialManager>();
    std::shared_ptr<Tutorial1> script;
    Engine::Ref<GameManager> gameManager;
    Engine::Ref<HomeScene::HomeUIView> home;
    Engine::Ref<HomeScene::WaterBallContainerView> board;
    int ends = 0;

  private:
    // A home screen that never starts, with a chest button and a board
    // showing the tutorial task and another one.
    void BuildHome() {
        Engine::World::Current().CreateScene("Home");
        Engine::TemplateRegistry::Register(kPageTemplate, [](Engine::GameObject& root) {
            root.AddComponent<HomeScene::WaterBallPage>();
        });
        Engine::TemplateRegistry::Register(kIndicatorTemplate, [](Engine::GameObject& root) {
            root.AddComponent<UiKit::Image>();
        });
        auto& pool = Engine::GameObject::Create("Pool").AddComponent<FakeWaterBallViewPool>();
        Engine::GameObject& boardObject = Engine::GameObject::Create("Board");
        boardObject.SetActive(false);
        boardObject.AddComponent<HomeScene::WaterBallContainerViewModel>(container);
        auto& view = boardObject.AddComponent<HomeScene::WaterBallContainerView>();
        view.pageTemplate = kPageTemplate;
        view.indicatorTemplate = kIndicatorTemplate;
        view.indicatorContainer = &Engine::GameObject::Create("Indicators").transform();
        view.waterBallPool = &pool;
        boardObject.SetActive(true);
        board = &view;
        Get<TaskStore>();
        Run(0.1);
        // In tutorial mode the host shows the tutorial task alone.
        SendTasks({TutorialTask()});

        Engine::GameObject& homeObject = Engine::GameObject::Create("Home");
        homeObject.SetActive(false);
        home = &homeObject.AddComponent<HomeScene::HomeUIView>();
        home->containerView = &view;
        Engine::GameObject& chestButton = Engine::GameObject::Create("ChestButton");
        chestButton.SetActive(false);
        home->btnChest = &chestButton.AddComponent<ZtButton>();
    }

    void OnHost(const Java::RecordedCall& call) {
        std::string line;
        std::optional<std::string> reply;
        if (call.method == "setTouchEventEnable") {
            line = std::string("touch ") + (call.args.at(0).Get<bool>() ? "on" : "off");
        } else if (call.method == "setLoadingViewEnable") {
            line = std::string("loading ") + (call.args.at(0).Get<bool>() ? "on" : "off");
        } else if (call.method == "startDailyReviewTutorial") {
            line = "daily review tutorial";
        } else if (call.method == "onTaskCompleted") {
            line = "complete task " + std::to_string(call.args.at(0).Get<int32_t>());
        } else if (call.method == "sendRequest") {
            const std::string name = call.args.at(1).Get<std::string>();
            Json::Value payload = Json::Parse(call.args.at(2).Get<std::string>());
            if (name == "NETWORK") {
                line = payload.value("method", std::string()) + " " +
                       payload.value("uri", std::string());
            } else if (name.rfind("TUTORIAL_", 0) == 0) {
                line = name + " after step " + std::to_string(Stored());
                std::lock_guard lock(_mutex);
                _overlays.push_back(payload["data"]);
                reply = overlayReply(name);
            } else {
                line = name;
            }
        }
        if (!line.empty()) {
            std::lock_guard lock(_mutex);
            _journal.push_back(line);
        }
        if (call.method == "onTaskCompleted" && newKeyComes) {
            Events::Event event;
            event.name = Events::EventNames::NewKeyAnimationDidComplete;
            Get<Events::EventStore>().Publish(event);
        }
        if (reply) api.Call<void>("receiveResponse", call.args.at(0).Get<std::string>(), *reply);
    }

    int32_t _session = 0;
    std::mutex _mutex;
    std::vector<std::string> _journal;
    std::vector<Json::Value> _overlays;
};

Async::Task<bool> CurrentEngine::IsFirstHomeTutorialFinished() {
    // The chest screens still ask while the fixture winds down.
    if (!fixture.manager) co_return true;
    co_return co_await fixture.manager->IsFirstHomeTutorialFinished();
}
Async::Task<> CurrentEngine::SetScriptIsFinished(const std::string& name, bool isFinished) {
    return fixture.manager->SetScriptIsFinished(name, isFinished);
}
Async::Task<> CurrentEngine::Reset() {
    return fixture.manager->Reset();
}

TEST_F(Tutorial1Test, RunsItsPhasesInOrderAndLeavesTheSummaryForTheDailyReview) {
    ASSERT_TRUE(gameManager->IsTutorialMode());
    EXPECT_EQ(Get<GameConstantsManager>().EnergyPerKey(), GameConstantsManager::ENERGY_PER_KEY_TUTORIAL);

    Activate();
    ASSERT_TRUE(UntilSummary());
    const std::vector<std::string> expected = {
        "TUTORIAL_DIALOGUE after step 0",
        "touch off",
        "TUTORIAL_FINGER after step 1",
        "complete task 7",
        "TUTORIAL_FINGER after step 2",
        "TUTORIAL_FINGER after step 2",
        "TUTORIAL_FINGER after step 3",
        "loading on",
        "loading off",
        "GET /building_states?island_id=1&building_id=2",
        "touch on",
    };
    int at = -1;
    for (const std::string& line : expected) {
        const int next = Find(line, at + 1);
        ASSERT_GT(next, at) << line << " missing or out of order";
        at = next;
    }
    // The sync between the loading view's two ends is the full one.
    EXPECT_GT(Find("GET /unlocks/chest_with_key_status", Find("loading on")), 0);

    const std::vector<Json::Value> overlays = Overlays();
    ASSERT_EQ(overlays.size(), 5u);
    EXPECT_EQ(overlays[0], "text:onboarding_firstrun_3");
    EXPECT_EQ(overlays[1]["type"], 1);
    EXPECT_EQ(overlays[1]["x"], 0.5);
    EXPECT_EQ(overlays[1]["y"], 0.5);
    for (size_t i = 2; i < overlays.size(); ++i)
        EXPECT_EQ(overlays[i]["type"], 0) << i;

    // Building 2 filled from nothing to its first level.
    const ChestScene::RewardItems& rewards = Summary()->GetViewModel()->Rewards();
    ASSERT_EQ(rewards.size(), 1u);
    auto* building = dynamic_cast<ChestScene::BuildingRewardItemData*>(rewards[0].get());
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->buildingId, 2);
    EXPECT_EQ(building->oldCount, 0);
    EXPECT_EQ(building->maxCount, 10);
    EXPECT_EQ(building->count(), 10);
    EXPECT_TRUE(building->isNew());
    EXPECT_TRUE(gameManager->IsTutorialMode());
    EXPECT_EQ(Stored(), 4);

    Run(1);
    Summary()->GetViewModel()->Leave(LeaveReason::OnClickBack);
    ASSERT_TRUE(RunUntil([this] { return ends == 1; }));
    EXPECT_LT(Find("daily review tutorial"), Find("PUT /goals/1/complete"));
    EXPECT_EQ(Stored(), 6);
    EXPECT_FALSE(gameManager->IsTutorialMode());
    EXPECT_EQ(Get<GameConstantsManager>().EnergyPerKey(), 5);
    ASSERT_TRUE(RunUntil([this] { return !SceneLoaded(); }));
}

TEST_F(Tutorial1Test, OnlyTheBackButtonStartsTheDailyReviewTutorial) {
    struct Case {
        LeaveReason reason;
        bool dailyReview;
    };
    for (const Case& c : {Case{LeaveReason::OnClickBack, true}, Case{LeaveReason::OnClickIsland, false}}) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        Restart();
        ends = 0;
        manager->SetScriptIsFinished(Tutorial1::kName, false).Result();
        SendTasks({TutorialTask()});
        const int before = static_cast<int>(Journal().size());
        Activate();
        ASSERT_TRUE(UntilSummary());
        Run(1);
        Summary()->GetViewModel()->Leave(c.reason);
        ASSERT_TRUE(RunUntil([this] { return ends == 1 && !SceneLoaded(); }));
        EXPECT_EQ(Find("daily review tutorial", before) >= 0, c.dailyReview);
        EXPECT_GE(Find("PUT /goals/1/complete", before), 0);
    }
}

// Phase 2 passes within `passesWithin` seconds of the script's start.
void BallPhasePasses(Tutorial1Test& t, bool ball, bool newKey, double passesWithin) {
    t.newKeyComes = newKey;
    if (!ball) {
        // A home screen whose board holds no tutorial ball.
        Engine::GameObject& other = Engine::GameObject::Create("OtherHome");
        other.SetActive(false);
        auto& view = other.AddComponent<HomeScene::HomeUIView>();
        view.btnChest = t.home->btnChest;
        t.home = &view;
    }
    t.Activate();
    if (passesWithin > 1) {
        t.Run(passesWithin - 1.5);
        EXPECT_EQ(t.script->currentStep(), 2) << "still waiting for the key";
    }
    ASSERT_TRUE(t.RunUntil([&t] { return t.script->currentStep() >= 3; }, passesWithin));
    EXPECT_GE(t.Stored(), 2);
    // The rest of the run as usual.
    ASSERT_TRUE(t.UntilSummary());
    t.Summary()->GetViewModel()->Leave(LeaveReason::OnClickBack);
    EXPECT_TRUE(t.RunUntil([&t] { return t.ends == 1; }));
}

TEST_F(Tutorial1Test, WithoutTheTutorialBallTheBallPhasePassesAtOnce) {
    BallPhasePasses(*this, false, true, 1);
}

TEST_F(Tutorial1Test, AKeyAnimationThatNeverEndsHoldsTheBallPhaseTenSeconds) {
    BallPhasePasses(*this, true, false, 11);
}

TEST_F(Tutorial1Test, AFailingRewardPhaseGivesTheHostItsTouchesBackAndClosesTheScene) {
    Activate();
    ASSERT_TRUE(RunUntil([this] { return Stored() == 3; }));
    // The island's preview cannot load any more.
    Assets::Catalog::Current().SetRoot(std::filesystem::path(runtime.application().temporaryCachePath()) / "none");
    const int before = static_cast<int>(Journal().size());
    ASSERT_TRUE(RunUntil([this] { return ends == 1; }));
    const int touch = Find("touch on", before);
    const int loading = Find("loading off", before);
    ASSERT_GE(touch, 0);
    ASSERT_GE(loading, 0);
    EXPECT_LT(std::max(touch, loading), Find("PUT /goals/1/complete", before));
    EXPECT_EQ(Stored(), 6);
    EXPECT_TRUE(RunUntil([this] { return !SceneLoaded(); }));
}

TEST_F(Tutorial1Test, AHostThatRefusesOrGarblesOverlaysDoesNotStopTheScript) {
    int fingers = 0;
    overlayReply = [&fingers](const std::string& name) -> std::optional<std::string> {
        if (name == "TUTORIAL_FINGER" && ++fingers == 1) return "not json";
        return R"({"result":false})";
    };
    Activate();
    ASSERT_TRUE(UntilSummary());
    // The garbled finger of phase 2 ended it with an error: touches back on
    // before the chest button's finger.
    const int touchOn = Find("touch on");
    ASSERT_GE(touchOn, 0);
    EXPECT_LT(Find("touch off"), touchOn);
    EXPECT_LT(touchOn, Find("TUTORIAL_FINGER after step 2"));
    Summary()->GetViewModel()->Leave(LeaveReason::OnClickBack);
    ASSERT_TRUE(RunUntil([this] { return ends == 1; }));
    EXPECT_EQ(Stored(), 6);
}

TEST_F(Tutorial1Test, AnUnansweredOverlayHoldsOnlyTheScriptAndARestartResumesIt) {
    overlayReply = [](const std::string& name) -> std::optional<std::string> {
        if (name == "TUTORIAL_FINGER") return std::nullopt;
        return kTrue;
    };
    Activate();
    Run(5);
    EXPECT_EQ(script->currentStep(), 2);
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(ends, 0);
    // The game goes on meanwhile.
    const double before = runtime.loop().time();
    Run(1);
    EXPECT_GT(runtime.loop().time(), before);

    Restart();
    overlayReply = [](const std::string&) { return std::optional<std::string>(kTrue); };
    const int resumed = static_cast<int>(Journal().size());
    Activate();
    ASSERT_TRUE(UntilSummary());
    // The last saved phase runs again, then the one that was held.
    EXPECT_EQ(Find("TUTORIAL_DIALOGUE after step 1", resumed), resumed);
    EXPECT_GT(Find("TUTORIAL_FINGER after step 1", resumed), resumed);
}

TEST_F(Tutorial1Test, ARunResumedAfterTheChestOpenedGoesOnToTheGoalWithoutTheScene) {
    script = std::make_shared<Tutorial1>(home.Get(), &container);
    ASSERT_TRUE(manager->Activate(script, {1, 3}, {}).Result());
    ASSERT_TRUE(RunUntil([this] { return Stored() == 3; }));
    Restart();
    const int resumed = static_cast<int>(Journal().size());
    Activate();
    ASSERT_TRUE(RunUntil([this] { return ends == 1; }));
    EXPECT_EQ(Find("TUTORIAL_", resumed), -1);
    const int touch = Find("touch on", resumed);
    ASSERT_GE(touch, 0);
    EXPECT_LT(touch, Find("PUT /goals/1/complete", resumed));
    EXPECT_EQ(Find("touch off", resumed), -1);
    EXPECT_EQ(Stored(), 6);
    Run(1);
    EXPECT_FALSE(SceneLoaded());
}

}  // namespace
}  // namespace Mirelo::Tutorial
