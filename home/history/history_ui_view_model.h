// HistoryUIViewModel: the scene model of the History scene ("History"). It
// reads one calendar year of completed tasks from the host, passes on the
// year the host wants shown, and leaves for Home through scene switching.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host_link/model/task.h"
#include "platform/rx/observable.h"
#include "platform/rx/unit.h"
#include "ui/views/ui_view_scene_model.h"

namespace Mirelo::HistoryScene {

class HistoryUIViewModel : public Utility::UIViewSceneModel {
  public:
    using UIViewSceneModel::UIViewSceneModel;

    std::string SceneName() const override { return "History"; }

    // The year the host wants shown; replays the current one (2022 before the
    // host has sent one), on the host's thread. Empty without a bridge.
    Rx::Observable<int32_t> NotifySetYear();

    // The tasks completed from local 1 January 00:00:00 to local 31 December
    // 23:59:59 of the year, in the host's order. A year the host cannot be
    // asked about, or a failing host, gives none (logged).
    std::vector<Task> GetHistoryByYear(int year);

    // That range as Unix seconds; none when it does not fit the host's
    // 32-bit stamps or the calendar.
    static std::optional<std::pair<int32_t, int32_t>> YearRange(int year);

    // Ends when the switch back to Home has.
    Rx::Observable<Rx::Unit> SwitchToHome();
};

}  // namespace Mirelo::HistoryScene
