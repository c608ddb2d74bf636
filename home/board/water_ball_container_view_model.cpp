/*
 * Carries host events to the board and board actions back to the host. The bridge, task store and
 * screen metrics are wrapped in lazy holders, so building the view model resolves none of them.
 * Task and tutorial changes are reduced to a bare trigger, and the list is read from the store
 * when the trigger fires. The ball limit is worked out from the page capacity, so it follows the
 * screen's aspect too.
 */
#include "home/board/water_ball_container_view_model.h"

#include "core/constants/i_game_manager.h"
#include "home/board/water_ball_const.h"
#include "host_link/tasks/task_store.h"
#include "platform/engine/log.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo::HomeScene {

WaterBallContainerViewModel::WaterBallContainerViewModel()
    : _lazyBridgeHolder([this] { return container().GetObject<Bridge::BridgeHolder>(); }),
      _lazyTaskStore([this] { return container().GetObject<TaskStore>(); }),
      _lazyScreenAspectManager([this] { return container().GetObject<ScreenAspectManager>(); }) {}

// The lambdas need this->container() because the parameter of the same name hides the member
// function.
WaterBallContainerViewModel::WaterBallContainerViewModel(DIContainer& container)
    : UIViewModel(container),
      _lazyBridgeHolder([this] { return this->container().GetObject<Bridge::BridgeHolder>(); }),
      _lazyTaskStore([this] { return this->container().GetObject<TaskStore>(); }),
      _lazyScreenAspectManager(
          [this] { return this->container().GetObject<ScreenAspectManager>(); }) {}

Bridge::Host::IHost& WaterBallContainerViewModel::host() {
    return _lazyBridgeHolder->GetHost();
}

Bridge::Client::VeloClient& WaterBallContainerViewModel::client() {
    return _lazyBridgeHolder->GetClient();
}

int WaterBallContainerViewModel::BallCapacityPerPage() {
    return _lazyScreenAspectManager->Aspect() < 0.56f ? 6 : 5;
}

Rx::Observable<WaterBallContainerViewModel::ThemeStyle>
WaterBallContainerViewModel::OnThemeChanged() {
    // The style is stored as a side effect of the returned stream, so CurrentThemeStyle stays at
    // its last value while nobody is subscribed.
    return client().onThemeStyleChanged().Do(
        [this](const ThemeStyle& style) { _currentThemeStyle = style; });
}

Rx::Observable<WaterBallContainerViewModel::RefreshTasks>
WaterBallContainerViewModel::RefreshTasksEvent() {
    Rx::Observable<Rx::Unit> changes = _lazyTaskStore->TasksDidChange().AsUnitObservable();
    // Looked up once per call: a game manager registered later does not join a stream already
    // handed out.
    if (IGameManager* gameManager = GameManager())
        changes = changes.Merge(
            gameManager->IsTutorialModeDidChange().DistinctUntilChanged().AsUnitObservable());
    TaskStore* store = _lazyTaskStore.Value();
    return changes.Select([store](const Rx::Unit&) {
        // A store without a list yields an empty vector, so subscribers need not tell the two
        // apart.
        return RefreshTasks{store->tasks().value_or(std::vector<Task>{}), false};
    });
}

Rx::Observable<Rx::Unit> WaterBallContainerViewModel::NotifyCreateNewTask() {
    return client().NotifyCreateNewTaskEvent();
}

void WaterBallContainerViewModel::ViewTask(const Task& task) {
    host().EnterTask(task.id);
}

void WaterBallContainerViewModel::CompleteTask(const Task& task) {
    host().CompleteTask(task.id);
}

void WaterBallContainerViewModel::ShowToastIfOverBallLimit() {
    IGameManager* gameManager = GameManager();
    if (gameManager && gameManager->IsTutorialMode()) return;
    std::optional<std::vector<Task>> tasks = _lazyTaskStore->tasks();
    if (!tasks) return;
    // With four pages of six balls, 24 tasks still fit and the 25th brings the toast.
    if (static_cast<int>(tasks->size()) > WaterBallConst::MAX_PAGE_COUNT * BallCapacityPerPage())
        host().ShowToast(host().GetLocalizedString("toast_waterball_view_limitation"));
}

IGameManager* WaterBallContainerViewModel::GameManager() {
    try {
        return container().GetObject<IGameManager>();
    } catch (const DIContainer::KeyNotFoundException&) {
        // A missing game manager is an expected state and is not logged; other failures are
        // logged, and callers see null for both.
        return nullptr;
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[WaterBallContainerViewModel :] ");
        return nullptr;
    }
}

}  // namespace Mirelo::HomeScene
