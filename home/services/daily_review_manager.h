// DailyReviewManager: whether the host's daily review is open now. It keeps
// the last review window the host sent and an availability flag that is
// evaluated again on each new window, on each return to the foreground and by
// two real-time timers: at the window's start and one second after its end
// (the window includes its last second, so a check at that second would
// still find it open). The host's events arrive on host threads and are
// handled on the main thread, where the timers also run. Built once by the
// service container and kept for the process.
#pragma once

#include "host_link/bridge/client/daily_review_time_range.h"
#include "host_link/bridge/client/velo_client.h"
#include "host_link/bridge/host/i_host.h"
#include "platform/rx/disposable.h"
#include "platform/rx/reactive_property.h"

namespace Mirelo::HomeScene {

class DailyReviewManager {
  public:
    using DailyReviewTimeRangeValue = Bridge::Client::DailyReviewTimeRange;

    // Subscribes to the client's window and foreground streams at once; the
    // client must outlive this manager.
    DailyReviewManager(Bridge::Client::VeloClient& client, Bridge::Host::IHost& host);
    ~DailyReviewManager();
    DailyReviewManager(const DailyReviewManager&) = delete;
    DailyReviewManager& operator=(const DailyReviewManager&) = delete;

    // The last window the host sent; {0, 0, false} before any.
    Rx::ReadOnlyReactiveProperty<DailyReviewTimeRangeValue> DailyReviewTimeRange() const {
        return _dailyReviewTimeRange.AsReadOnly();
    }
    // Whether now lies inside the window, both ends included.
    Rx::ReadOnlyReactiveProperty<bool> IsDailyReviewAvailable() const {
        return _isDailyReviewAvailable.AsReadOnly();
    }

    // Hands the user over to the host's daily review.
    void StartDailyReview() { host.StartDailyReview(); }

  private:
    void UpdateIsDailyReviewAvailable(const DailyReviewTimeRangeValue& range);
    // Cancels both pending timers, then sets the start timer (when asked) and
    // the end timer (when asked); each re-evaluates the window stored when it
    // fires. Due times in the past fire at the next timer pass.
    void ScheduleUpdateDailyReviewAvailable(const DailyReviewTimeRangeValue& range,
                                            bool scheduleStart, bool scheduleClose);
    void CancelSchedules();

    Rx::ReactiveProperty<DailyReviewTimeRangeValue> _dailyReviewTimeRange{
        DailyReviewTimeRangeValue{}};
    Rx::ReactiveProperty<bool> _isDailyReviewAvailable{false};
    Bridge::Host::IHost& host;
    Rx::Disposable _setDailyReviewTimeRangeDisposable;
    Rx::Disposable _appDidEnterForegroundDisposable;
    Rx::Disposable _scheduleStartDisposable;
    Rx::Disposable _scheduleCloseDisposable;
};

}  // namespace Mirelo::HomeScene
