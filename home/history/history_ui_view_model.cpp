/*
 * Feeds the History scene from the host, through a bridge looked up anew on each call. A year
 * becomes a pair of 32-bit Unix stamps, and only a pair that fits is sent on to fetch the
 * completed tasks. Lookups that throw, and a task read that throws, are logged and turned into an
 * empty result, so the scene shows nothing instead of failing.
 */
#include "home/history/history_ui_view_model.h"

#include <limits>

#include "core/container/di_container.h"
#include "core/startup/i_scene_manager.h"
#include "foundation/utility/time_stamp_util.h"
#include "host_link/bridge/bridge_holder.h"
#include "platform/engine/log.h"
#include "platform/json/date_time.h"
#include "platform/rx/operators/creation.h"
#include "ui/scenes/mirelo_scene.h"

namespace Mirelo::HistoryScene {

namespace {

Bridge::BridgeHolder* Bridge(DIContainer& container) {
    try {
        return container.GetObject<Bridge::BridgeHolder>();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[HistoryUIViewModel :] no host bridge");
        return nullptr;
    }
}

}  // namespace

Rx::Observable<int32_t> HistoryUIViewModel::NotifySetYear() {
    if (Bridge::BridgeHolder* bridge = Bridge(container()))
        return bridge->GetClient().SetHistoryViewYearEvent();
    return Rx::Empty<int32_t>();
}

std::optional<std::pair<int32_t, int32_t>> HistoryUIViewModel::YearRange(int year) {
    int64_t from = 0, to = 0;
    try {
        from = Utility::TimeStampUtil::ToUnixtime(
            Json::DateTime(year, 1, 1, 0, 0, 0, Json::DateTimeKind::Local));
        to = Utility::TimeStampUtil::ToUnixtime(
            Json::DateTime(year, 12, 31, 23, 59, 59, Json::DateTimeKind::Local));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Checking the two ends is enough because from lies before to. The largest stamp, 2147483647,
    // falls in January 2038, so 2037 is the last year accepted and the whole of 2038 is refused;
    // without the check the casts below would change the values.
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (from < kMin || to > kMax) return std::nullopt;
    return std::pair{static_cast<int32_t>(from), static_cast<int32_t>(to)};
}

std::vector<Task> HistoryUIViewModel::GetHistoryByYear(int year) {
    const auto range = YearRange(year);
    if (!range) {
        Engine::Log::Error("[HistoryUIViewModel :] year " + std::to_string(year) +
                           " is out of the host's range; nothing to show");
        return {};
    }
    // Reached only with a range that fits, so a refused year never costs the host a call.
    Bridge::BridgeHolder* bridge = Bridge(container());
    if (!bridge) return {};
    try {
        return bridge->GetHost().GetCompletedTasksInRange(range->first, range->second);
    } catch (...) {
        Engine::Log::Exception(
            std::current_exception(),
            "[HistoryUIViewModel :] completed tasks of " + std::to_string(year) + " not read");
        return {};
    }
}

Rx::Observable<Rx::Unit> HistoryUIViewModel::SwitchToHome() {
    try {
        // A null manager falls through to the same empty stream as a lookup that throws, so a
        // subscriber sees it complete without a value.
        if (ISceneManager* scenes = container().GetObject<ISceneManager>())
            return scenes->SwitchScene(static_cast<int32_t>(MireloScene::Home));
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               "[HistoryUIViewModel :] no scene switching");
    }
    return Rx::Empty<Rx::Unit>();
}

}  // namespace Mirelo::HistoryScene
