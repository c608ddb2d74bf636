// WaterBallContainerViewModel: the water-ball board's link to the host and
// the app: the host's theme, the task list refreshes, the new-task notice,
// opening and completing a task, the ball-limit toast and how many balls fit
// on one page.
#pragma once

#include <utility>
#include <vector>

#include "core/container/lazy.h"
#include "host_link/bridge/bridge_holder.h"
#include "host_link/model/task.h"
#include "platform/rx/observable.h"
#include "ui/views/ui_view_model.h"

namespace Mirelo {
class IGameManager;
class ScreenAspectManager;
class TaskStore;
}  // namespace Mirelo

namespace Mirelo::HomeScene {

class WaterBallContainerViewModel : public Utility::UIViewModel {
  public:
    using ThemeStyle = Bridge::Client::VeloClient::ThemeStyle;
    using RefreshTasks = std::pair<std::vector<Task>, bool>;

    WaterBallContainerViewModel();
    explicit WaterBallContainerViewModel(DIContainer& container);

    // 6 on a camera narrower than 0.56 (width / height), else 5.
    int BallCapacityPerPage();

    // The host's theme; each value is stored in CurrentThemeStyle first.
    Rx::Observable<ThemeStyle> OnThemeChanged();
    ThemeStyle CurrentThemeStyle() const { return _currentThemeStyle; }

    // (the store's current tasks, false) on every task list from the host
    // and on every change of the tutorial mode.
    Rx::Observable<RefreshTasks> RefreshTasksEvent();
    Rx::Observable<Rx::Unit> NotifyCreateNewTask();

    void ViewTask(const Task& task);
    void CompleteTask(const Task& task);
    // Outside the tutorial, tells the user when the list holds more tasks
    // than the board can show.
    void ShowToastIfOverBallLimit();

    // Resolved on every use; null when the container has none.
    IGameManager* GameManager();
    // Where the board's pages and slots take their services.
    DIContainer& services() { return container(); }

  private:
    Bridge::Host::IHost& host();
    Bridge::Client::VeloClient& client();

    Lazy<Bridge::BridgeHolder> _lazyBridgeHolder;
    Lazy<TaskStore> _lazyTaskStore;
    Lazy<ScreenAspectManager> _lazyScreenAspectManager;
    ThemeStyle _currentThemeStyle = ThemeStyle::Default;
};

}  // namespace Mirelo::HomeScene
