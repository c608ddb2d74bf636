// WeeklyReviewUIViewModel: the weekly review's logic. Whether the review is
// due for an island (once a week, on the user's first day of the week in
// UTC, for an island seen and unlocked more than six local days ago, more
// than six days after the last review), the past week's figures (building
// parts and opened chests from the server, completed tasks from the host),
// the week's date range, and the quote rotation that shows every quote once
// before any repeats. The review's picture is shared as "share.jpg".
// Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/fwd.h"
#include "platform/json/date_time.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/replay_subject.h"
#include "platform/rx/serial_disposable.h"
#include "ui/views/ui_share_image_view_model.h"

namespace Mirelo::IslandScene {

// One building-part slot: the building's icon and the parts won for it.
struct WeeklyReviewBuildingPartData {
    std::shared_ptr<Gfx::Sprite> buildingIcon;
    int amount = 0;
};

class WeeklyReviewUIViewModel : public Utility::UIShareImageViewModel {
  public:
    using BuildingParts = std::vector<WeeklyReviewBuildingPartData>;

    using UIShareImageViewModel::UIShareImageViewModel;

    void Start() override;
    void OnDestroy() override;

    bool ShouldShowWeeklyReview(int islandID);

    // Each call cancels the pending request of its kind. One value, then
    // completion; the request's error otherwise.
    Rx::Observable<BuildingParts> GetBuildingParts(int islandId);
    Rx::Observable<int> GetOpenChests(int islandId);
    int GetCompleteTaskCountLastWeek();
    // "<seven days ago> - <yesterday>" as the host writes dates, without
    // year and weekday.
    std::string GetDateString();
    std::string GetQuote();
    // Now, kept and stored as the last review's time.
    void MarkWeeklyReviewTime();
    // The saved picture to the host's share sheet; one unit once it answered.
    Rx::Observable<Rx::Unit> ShareImage();

    // The UTC days from seven days ago to yesterday: 00:00 of the first and
    // the last tick of the last.
    static std::pair<Json::DateTime, Json::DateTime> WeekRange();

    int firstDayOfWeek() const { return _firstDayOfWeek; }
    int64_t lastWeeklyReviewTime() const { return _lastWeeklyReviewTime; }

  protected:
    bool _saveJPG() const override { return true; }

  private:
    // Reads the quotes, the stored rotation and time and follows the host's
    // first day of the week; once, at start or at the first use before it.
    void EnsureStarted();
    void StoreShowedQuotes();

    bool _started = false;
    int _firstDayOfWeek = 0;
    int64_t _lastWeeklyReviewTime = 0;
    std::vector<std::string> _allQuotes;
    std::vector<int> _showedQuotes;
    Rx::SerialDisposable _getBuildingPartsRequestDisposable;
    Rx::SerialDisposable _getOpenChestsRequestDisposable;
    // The streams last handed out, kept until the next call of their kind.
    std::shared_ptr<Rx::ReplaySubject<BuildingParts>> _buildingParts;
    std::shared_ptr<Rx::ReplaySubject<int>> _openChests;
    Rx::CompositeDisposable _subscriptions;
};

}  // namespace Mirelo::IslandScene
