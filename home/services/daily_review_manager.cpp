/*
 * Turns the host's review window into a flag that follows the clock. Each window from the client
 * is stored, tested at once and given fresh timers; a timer or a return to the foreground later
 * tests whatever window is stored then. The order store, test, schedule matters, because the
 * choice of timers depends on the result of the test.
 */
#include "home/services/daily_review_manager.h"

#include <string>

#include "foundation/utility/time_stamp_util.h"
#include "platform/engine/log.h"
#include "platform/rx/scheduler.h"

namespace Mirelo::HomeScene {

namespace {

void LogStreamError(const char* stream, const Rx::Error& error) {
    Engine::Log::Exception(error, std::string("[DailyReviewManager] ") + stream);
}

}  // namespace

DailyReviewManager::DailyReviewManager(Bridge::Client::VeloClient& client,
                                       Bridge::Host::IHost& host)
    : host(host) {
    _setDailyReviewTimeRangeDisposable =
        client.SetDailyReviewTimeRangeEvent().ObserveOnMainThread().Subscribe(
            [this](const DailyReviewTimeRangeValue& range) {
                _dailyReviewTimeRange.SetValue(range);
                UpdateIsDailyReviewAvailable(range);
                // The start timer is set only while the review is closed. With from 100, to 200
                // and now 150 the flag is already true, so only the end timer is set, due in 51
                // seconds.
                ScheduleUpdateDailyReviewAvailable(range, !_isDailyReviewAvailable.Value(), true);
            },
            [](const Rx::Error& error) { LogStreamError("daily review time range", error); });
    _appDidEnterForegroundDisposable =
        client.AppDidEnterForegroundEvent().ObserveOnMainThread().Subscribe(
            [this](Rx::Unit) { UpdateIsDailyReviewAvailable(_dailyReviewTimeRange.Value()); },
            [](const Rx::Error& error) { LogStreamError("app did enter foreground", error); });
}

DailyReviewManager::~DailyReviewManager() {
    // The callbacks of both streams and both timers capture this, so they must all be stopped
    // before the members go.
    _setDailyReviewTimeRangeDisposable.Dispose();
    _appDidEnterForegroundDisposable.Dispose();
    CancelSchedules();
}

void DailyReviewManager::UpdateIsDailyReviewAvailable(const DailyReviewTimeRangeValue& range) {
    const int64_t now = Utility::TimeStampUtil::NowInSeconds();
    // The default window {0, 0} is long past, so a foreground event before the first window leaves
    // the flag false.
    _isDailyReviewAvailable.SetValue(range.from <= now && now <= range.to);
}

void DailyReviewManager::CancelSchedules() {
    _scheduleStartDisposable.Dispose();
    _scheduleCloseDisposable.Dispose();
    _scheduleStartDisposable = Rx::Disposable();
    _scheduleCloseDisposable = Rx::Disposable();
}

void DailyReviewManager::ScheduleUpdateDailyReviewAvailable(const DailyReviewTimeRangeValue& range,
                                                            bool scheduleStart,
                                                            bool scheduleClose) {
    CancelSchedules();
    const int64_t now = Utility::TimeStampUtil::NowInSeconds();
    // Reads the stored window when it fires; capturing range would keep a reference that may be
    // gone by then.
    auto reevaluate = [this] { UpdateIsDailyReviewAvailable(_dailyReviewTimeRange.Value()); };
    const auto scheduler = Rx::Scheduler::RealTime();
    if (scheduleStart)
        _scheduleStartDisposable = scheduler.Schedule(double(range.from - now), reevaluate);
    // `to` itself still lies in the window: look again one second later.
    if (scheduleClose)
        _scheduleCloseDisposable = scheduler.Schedule(double(range.to - now) + 1.0, reevaluate);
}

}  // namespace Mirelo::HomeScene
