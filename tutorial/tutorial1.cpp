/*
 * Implements the script's phases as coroutines, listed in running order by GetAllPhases. They hand
 * state on through members: the ball phase sets a flag that the chest phase tests, the chest phase
 * creates the router that the reward and closing phases need, and the reward phase leaves a task
 * for the closing phase to await. A phase whose input is absent returns early, which counts as a
 * normal end and lets the script move on. Subscriptions to the chest routers are collected in one
 * disposable, so that Abandon can cut them together.
 */
#include "tutorial/tutorial1.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "chest/key/chest_router.h"
#include "chest/key/chest_ui_view.h"
#include "chest/select/chest_select_router.h"
#include "chest/services/building_reward_item_data.h"
#include "core/audio/audio_bundle_manager.h"
#include "core/container/di_container.h"
#include "core/island/island_manager.h"
#include "core/island/zt_atlas.h"
#include "core/sync/sync_manager.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "home/board/water_ball_container_view.h"
#include "home/scenes/home_ui_view.h"
#include "host_link/api/api_provider.h"
#include "host_link/api/endpoints.h"
#include "host_link/bridge/bridge_holder.h"
#include "platform/engine/log.h"
#include "tutorial/scripts/script_steps.h"
#include "tutorial/tools/tool_box.h"
#include "ui/navigation/stack_root_element_extensions.h"
#include "ui/text/localization_manager.h"
#include "ui/text/zt_text_button.h"
#include "ui/views/scene_router_context_stack_element.h"

namespace Mirelo::Tutorial {

namespace {

constexpr const char* kPrefix = "[Tutorial_1] ";

using Tools::ToolBox;
using LeaveReason = ChestScene::ChestRewardResultRouter::LeaveReason;

// Outside the coroutines: GCC 12 cannot take braced initialisers there.
void LogReward(int amount, Events::EventStore* store) {
    // The building id is part of the reward's name, so building 2 is logged as "parts_2".
    Events::AnalyticsEventExtension::Log("reward_get",
                                         {{"reward_name", "parts_" + std::to_string(Tutorial1::kBuildingId)},
                                          {"source", "tutorial"},
                                          {"amount", amount}},
                                         store);
}

// To be called from inside a catch block: it logs the exception being handled at that moment, and
// outside a handler there is none.
void LogError(const std::string& what) {
    Engine::Log::Exception(std::current_exception(), kPrefix + what);
}

}  // namespace

// The view may be null and is held through a Ref, so the phases fetch it with Get and test it each
// time instead of keeping a raw pointer.
Tutorial1::Tutorial1(HomeScene::HomeUIView* homeUIView, DIContainer* container)
    : TutorialScript(typeid(Tutorial1), kName),
      _eventStore(ScriptSteps::From<Events::EventStore>(container)),
      _bridgeHolder(ScriptSteps::From<Bridge::BridgeHolder>(container)),
      _LocalizationManager(ScriptSteps::From<LocalizationManager>(container)),
      _IslandManager(ScriptSteps::From<IslandManager>(container)),
      _SyncManager(ScriptSteps::From<SyncManager>(container)),
      _audioBundleManager(ScriptSteps::From<AudioBundleManager>(container)),
      _apiProvider(ScriptSteps::From<Utility::APIProvider>(container)),
      _container(container),
      _homeUIView(homeUIView) {}

Tutorial1::~Tutorial1() = default;

void Tutorial1::Abandon() {
    // The chest routers hold the streams a waiting phase listens to, and the
    // phase holds this script.
    compositeDisposable.Clear();
    // The subscriptions go first, so that letting go of the routers cannot push a last event into
    // the script. With the router null, the reward and closing phases also take their early
    // return.
    _chestCommonRouter.reset();
    _chestSceneRouterContext.reset();
}

std::vector<TutorialScript::Phase> Tutorial1::GetAllPhases() {
    // The lambdas hold only a plain `this`; each phase takes its own shared pointer when it
    // starts. The order is part of the logic, since later phases read members that earlier ones
    // set.
    return {
        [this] { return PresentDialog(); },
        [this] { return ExplodeTutorialWaterBall(); },
        [this] { return OpenChestUIView(); },
        [this] { return OpenRewardView(); },
        [this] { return WaitForClickButton(); },
        [this] { return MarkAchievementGoalAsCompleted(); },
    };
}

// Called from catch blocks that rethrow afterwards, so nothing may escape from here: a second
// exception would replace the one that made the phase fail.
void Tutorial1::ReleaseHost() {
    try {
        ScriptSteps::SetTouchEventEnable(_bridgeHolder.Value(), true);
        ScriptSteps::SetLoadingViewEnable(_bridgeHolder.Value(), false);
    } catch (...) {
        LogError("the host's touches cannot be given back");
    }
}

Async::Task<> Tutorial1::PresentDialog() {
    // Lives in the coroutine frame and so keeps the script alive while the phase is suspended.
    // Unlike shared_from_this, lock() gives null instead of throwing when no shared pointer owns
    // the script.
    auto keep = weak_from_this().lock();
    std::vector<std::string> phrases{_LocalizationManager->GetLocalizedString("onboarding_firstrun_3")};
    // The host's true or false is not looked at: either answer ends the phase. A failure needs no
    // ReleaseHost, as touches are not locked yet.
    co_await ScriptSteps::Signal(ToolBox::PresentDialog(phrases));
}

Async::Task<> Tutorial1::ExplodeTutorialWaterBall() {
    auto keep = weak_from_this().lock();
    // Set before the first wait, so it records that the phase began in this run, whether or not a
    // ball is found.
    _ballPhaseRan = true;
    ScriptSteps::SetTouchEventEnable(_bridgeHolder.Value(), false);
    try {
        co_await ScriptSteps::Signal(
            ToolBox::PointFingerAt({0.5f, 0.5f}, ToolBox::FingerType::TWICE, 0));
        // Fetched after the wait, not before, because the home view may go away while the finger
        // is showing.
        HomeScene::HomeUIView* view = _homeUIView.Get();
        HomeScene::WaterBallContainerView* board = view ? view->containerView.Get() : nullptr;
        const std::string title = _LocalizationManager->GetLocalizedString("onboarding_firstrun_task");
        // The ball is looked up by its localized title, so the text under this key has to match
        // the ball's title in the current language.
        HomeScene::IWaterBallView* ball = board ? board->GetBallViewByTitle(title) : nullptr;
        if (!ball) {
            // Nothing would explode and no key would come.
            Engine::Log::Warning(std::string(kPrefix) + "no ball titled \"" + title + "\"");
            // A normal end, not a failure: touches stay off and the chest phase follows.
            co_return;
        }
        // Subscribed before the explosion, whose key may come at once; a key
        // animation that never ends does not hold the script.
        Async::Task<> newKey = ScriptSteps::Signal(
            Events::EventStoreReactiveExtensions::SubscribeEvent(
                *_eventStore, Events::EventNames::NewKeyAnimationDidComplete)
                .Take(1)
                .AsUnitObservable()
                .Merge(Rx::Timer(kNewKeyTimeout, Rx::Scheduler::RealTime()).AsUnitObservable()));
        board->ExplodeWaterBall(ball);
        // The timer is merged into the same stream, so the key event or ten real seconds end the
        // wait, and the code from here on cannot tell which it was.
        co_await newKey;
    } catch (...) {
        ReleaseHost();
        throw;
    }
}

Async::Task<> Tutorial1::OpenChestUIView() {
    auto keep = weak_from_this().lock();
    if (!_ballPhaseRan) {
        // Resumed after the chest had opened once: a second visit would show
        // the reward again.
        ReleaseHost();
        co_return;
    }
    try {
        HomeScene::HomeUIView* view = _homeUIView.Get();
        co_await ScriptSteps::PointOnceAt(view ? view->btnChest.Get() : nullptr, "chest button");
        ScriptSteps::PlayTapSound(_audioBundleManager.Value());

        _chestSceneRouterContext = std::make_shared<ChestScene::ChestSceneRouterContext>(_container);
        _chestCommonRouter = Tavrinex::Navigation::MakeRouter<ChestScene::ChestCommonRouter>(
            false, _chestSceneRouterContext);
        if (view) {
            Navigation::StackRootElementExtensions::Push(
                view, std::make_shared<Tavrinex::Navigation::SceneRouterContextStackElement>(
                          _chestSceneRouterContext));
        }
        // Nothing waits for the scene's result, as the script closes the scene itself in a later
        // phase. An activation error is only logged and does not stop this phase.
        compositeDisposable.Add(_chestCommonRouter->Activate().Subscribe(
            [](const ChestScene::ChestCommonRouter::LeaveReason&) {},
            [](const Rx::Error& error) {
                Engine::Log::Exception(error, std::string(kPrefix) + "chest scene");
            }));
        co_await ScriptSteps::Wait(kChestOpenDelay);

        // The screen is found by asking the context which router is current after the delay. The
        // cast gives null when there is none or it is of another type.
        auto router = std::dynamic_pointer_cast<ChestScene::ChestRouter>(
            _chestSceneRouterContext->currentRouter());
        // The common router stays set, so the reward phase still runs and goes on to the island
        // select.
        if (!router) co_return;
        ChestScene::ChestUIView* keyScreen = router->GetView().Get();
        co_await ScriptSteps::PointOnceAt(keyScreen ? keyScreen->btnOpenChest.Get() : nullptr,
                                          "open button");
        ScriptSteps::PlayTapSound(_audioBundleManager.Value());
        router->Dismiss(ChestScene::ChestRouter::LeaveReason::LeaveAndDoNothing);
    } catch (...) {
        ReleaseHost();
        throw;
    }
}

Async::Task<> Tutorial1::OpenRewardView() {
    auto keep = weak_from_this().lock();
    if (!_chestCommonRouter) {
        // Resumed in a new process: the chest scene of phase 3 is gone.
        ReleaseHost();
        co_return;
    }
    try {
        // Parentheses matter: this is one element with the value kIslandId, while braces would
        // make two elements.
        const std::vector<int> islandIds(1, kIslandId);
        std::vector<IslandPreviewItemData> previews = co_await ScriptSteps::First(
            _IslandManager->RequestAllIslandPreviewItemData(islandIds));
        // previews.front() is used further down, so an empty list must stop the phase here. The
        // throw lands in the catch below, which gives the touches back.
        if (previews.empty()) throw std::runtime_error("no preview of island 1");
        compositeDisposable.Add(_chestCommonRouter->ToChestSelect(previews).Subscribe(
            [](const ChestScene::ChestSelectRouter::SelectResult&) {},
            [](const Rx::Error& error) {
                Engine::Log::Exception(error, std::string(kPrefix) + "island select");
            }));
        co_await ScriptSteps::Wait(kSelectOpenDelay);

        // If another screen is current, tapping and syncing are skipped and the reward is shown
        // all the same.
        if (auto router = std::dynamic_pointer_cast<ChestScene::ChestSelectRouter>(
                _chestSceneRouterContext->currentRouter())) {
            ChestScene::ChestSelectUIView* select = router->GetView().Get();
            co_await ScriptSteps::PointOnceAt(select ? select->btnOpen.Get() : nullptr,
                                              "open button");
            ScriptSteps::PlayTapSound(_audioBundleManager.Value());
            // The loading view covers the sync. If SyncAll fails, the line that hides it is not
            // reached, and ReleaseHost does it instead.
            ScriptSteps::SetLoadingViewEnable(_bridgeHolder.Value(), true);
            co_await ScriptSteps::Signal(_SyncManager->SyncAll());
            ScriptSteps::SetLoadingViewEnable(_bridgeHolder.Value(), false);
            router->Dismiss(ChestScene::ChestSelectRouter::SelectResult(-1, std::nullopt, true));
        }

        std::vector<Utility::Endpoints::Models::BuildingState> states;
        try {
            states = co_await ScriptSteps::First(_apiProvider->Request(
                Utility::Endpoints::GetBuildingStateEndpoint(kIslandId, kBuildingId)));
        } catch (...) {
            // A failed request is logged and tolerated: `states` stays empty and the reward is
            // shown with an amount of 0.
            LogError("building states");
        }
        int max = 0;
        // Takes the parts needed for level 1 from the first state of that level. With levels 0, 1,
        // 2 and amounts 5, 20, 50 the result is 20; without a level 1 it stays 0.
        for (const auto& state : states) {
            if (state.level != 1) continue;
            max = state.required_building_parts_amount;
            break;
        }

        // Kept in a member because the reward screens outlast this coroutine; the closing phase
        // drops it.
        _atlas = co_await ScriptSteps::First(_IslandManager->LoadIslandZtAtlas(kIslandId));
        auto reward = std::make_shared<ChestScene::BuildingRewardItemData>(
            kBuildingId, 0, max, true, max,
            _atlas ? _atlas->GetSprite("building_icon_" + std::to_string(kBuildingId)) : nullptr);
        ChestScene::RewardItems rewards(1, reward);

        // Waited on by the next phase; taken before the chain can answer.
        _leaveReason = ScriptSteps::First(_onChestLeaveSubject.AsObservable());
        // Held weakly, since the subscription would otherwise keep the router alive after Abandon
        // has reset it.
        std::weak_ptr<ChestScene::ChestCommonRouter> common = _chestCommonRouter;
        // A plain pointer to a member. compositeDisposable is declared after the subject, so it is
        // destroyed before it.
        auto* subject = &_onChestLeaveSubject;
        compositeDisposable.Add(
            _chestCommonRouter->ToChestReward(previews.front(), rewards)
                .SelectMany([common](const std::optional<ChestScene::RewardItems>& shown)
                                -> Rx::Observable<LeaveReason> {
                    // If the router is gone or the reveal hands back no items, the chain completes
                    // without a leave reason and no summary is opened.
                    auto root = common.lock();
                    if (!root || !shown) return Rx::Empty<LeaveReason>();
                    return root->ToChestRewardResult(*shown);
                })
                .Subscribe([subject](LeaveReason reason) { subject->OnNext(reason); },
                           [subject](const Rx::Error& error) { subject->OnError(error); },
                           [subject] { subject->OnCompleted(); }));

        // Logged once the reveal has been started, without waiting for the user to leave the
        // summary.
        LogReward(max, _eventStore.Value());
        // From here the user acts alone: the next phase points at nothing and only waits for the
        // summary to be left.
        ScriptSteps::SetTouchEventEnable(_bridgeHolder.Value(), true);
    } catch (...) {
        ReleaseHost();
        throw;
    }
}

Async::Task<> Tutorial1::WaitForClickButton() {
    auto keep = weak_from_this().lock();
    if (!_chestCommonRouter) {
        ReleaseHost();
        co_return;
    }
    // Stays empty when there is no task to wait for or the wait fails. An empty optional equals no
    // reason, so the daily-review hand-over is then skipped.
    std::optional<LeaveReason> reason;
    if (_leaveReason.valid()) {
        try {
            reason = co_await _leaveReason;
        } catch (...) {
            // The summary never showed: the scene closes all the same.
            LogError("reward summary");
        }
    }
    if (reason == LeaveReason::OnClickBack) _bridgeHolder->host().StartDailyReviewTutorial();
    // Reached for every outcome of the wait, so the chest scene is closed even after a failed
    // summary.
    _chestCommonRouter->Dismiss(ChestScene::ChestCommonRouter::LeaveReason::OnRewardResultEnd);
    // The catalog handle and the atlas are given up only after the scene that shows the reward's
    // sprite has been dismissed.
    _IslandManager->RelaseCatalogHandle(kIslandId);
    _atlas = nullptr;
}

Async::Task<> Tutorial1::MarkAchievementGoalAsCompleted() {
    auto keep = weak_from_this().lock();
    // Needs only the API and nothing from the earlier phases, so it works just as well in a
    // resumed run.
    co_await ScriptSteps::CompleteGoal(*_apiProvider, kGoalId);
}

}  // namespace Mirelo::Tutorial
