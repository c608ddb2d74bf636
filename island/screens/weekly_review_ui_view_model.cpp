/*
 * Decides whether a weekly review is due and gathers what the page shows: server counts, completed
 * tasks, a date label and a rotating quote. EnsureStarted loads quotes, preferences and the host's
 * first weekday once, and the methods that rely on them call it themselves, so they also work
 * before Start. Services are looked up at the point of use through a helper that turns a failed
 * lookup into null; the caller then goes on without the service or sends an error. Server answers
 * travel through replay subjects, so one that settles before the page subscribes is not lost.
 */
#include "island/screens/weekly_review_ui_view_model.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "core/container/di_container.h"
#include "core/island/island_manager.h"
#include "core/island/zt_atlas.h"
#include "core/preferences/player_prefs_manager.h"
#include "core/startup/i_localization_manager.h"
#include "core/user/user_manager.h"
#include "foundation/utility/random_list_extenision.h"
#include "foundation/utility/time_stamp_util.h"
#include "host_link/api/api_provider.h"
#include "host_link/api/endpoints.h"
#include "host_link/bridge/bridge_holder.h"
#include "host_link/dialogs/share.h"
#include "host_link/dialogs/share_manager.h"
#include "platform/engine/log.h"

namespace Mirelo::IslandScene {

namespace {

constexpr const char* kPrefix = "[WeeklyReviewUIViewModel :] ";
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kSecondsPerWeek = 7 * kSecondsPerDay;

// Turns a failed lookup into a log entry and a null result, so one absent service costs only the
// feature that needs it. Callers have to check the pointer.
template <class T>
T* Service(DIContainer& container, const char* what) {
    try {
        return container.GetObject<T>();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no " + what);
        return nullptr;
    }
}

// Cuts the text at double newlines. Text without one comes back as a single piece, and empty text
// as a single empty piece, so the result always has at least one element.
std::vector<std::string> SplitParagraphs(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at; (at = text.find("\n\n", start)) != std::string::npos; start = at + 2)
        pieces.push_back(text.substr(start, at - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

// The stored indices that name a quote, each once; anything else is dropped
// (the quote text may have changed with the language).
std::vector<int> ParseShowedQuotes(const std::string& text, size_t quoteCount) {
    std::vector<int> indices;
    if (text.empty()) return indices;
    size_t start = 0;
    // The bound includes size() so that the field after a trailing comma is visited too; it is
    // empty and gets dropped. The loop then ends, as start moves to size() + 1.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        int value = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        auto [ptr, ec] = std::from_chars(first, last, value);
        // Requiring ptr == last rejects fields that are only partly numeric, such as 3x. With five
        // quotes, 1,7,x,1,3 gives {1, 3}: 7 is out of range, x is no number and the second 1 is a
        // duplicate.
        if (ec == std::errc() && ptr == last && first != last && value >= 0 &&
            static_cast<size_t>(value) < quoteCount &&
            std::find(indices.begin(), indices.end(), value) == indices.end())
            indices.push_back(value);
        start = end + 1;
    }
    return indices;
}

// Whole days from `from` to `to` (Unix seconds), truncated toward zero.
int64_t WholeDays(int64_t from, int64_t to) { return (to - from) / kSecondsPerDay; }

}  // namespace

void WeeklyReviewUIViewModel::Start() { EnsureStarted(); }

void WeeklyReviewUIViewModel::OnDestroy() {
    _subscriptions.Dispose();
    _getBuildingPartsRequestDisposable.Dispose();
    _getOpenChestsRequestDisposable.Dispose();
}

void WeeklyReviewUIViewModel::EnsureStarted() {
    if (_started) return;
    // Set before the loading, so a step that fails is logged once and not retried on every call.
    // The steps do not depend on each other's success: without quotes, the review time and the
    // first weekday are still loaded.
    _started = true;
    try {
        _allQuotes = SplitParagraphs(
            _lazyLocalizationManager->GetLocalizedString("island_weekly_share_quote"));
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no quotes");
        _allQuotes.clear();
    }
    // Must follow the splitting of the quotes, because their number is the upper bound for the
    // stored indices. With no quotes, all stored indices are dropped.
    if (auto* prefs = Service<PlayerPrefsManager>(container(), "preferences")) {
        _showedQuotes = ParseShowedQuotes(prefs->ShowedQuotes(), _allQuotes.size());
        _lastWeeklyReviewTime = prefs->LastWeeklyReviewTime();
    }
    // Until the host sends a day, _firstDayOfWeek keeps the value it had, and
    // ShouldShowWeeklyReview compares against that.
    if (auto* bridge = Service<Bridge::BridgeHolder>(container(), "host bridge")) {
        Engine::Ref<WeeklyReviewUIViewModel> self(this);
        _subscriptions.Add(bridge->GetClient()
                               .SetFirstDayOfWeekSubjectEvent()
                               .ObserveOnMainThread()
                               .Subscribe([self](int32_t day) {
                                   if (WeeklyReviewUIViewModel* model = self.Get())
                                       model->_firstDayOfWeek = day;
                               }));
    }
}

// Apart from the first call's loading this only reads, so PlaceIslandForReview and Show can both
// ask. A missing user store or user record counts as not due.
bool WeeklyReviewUIViewModel::ShouldShowWeeklyReview(int islandID) {
    EnsureStarted();
    auto* users = Service<UserManager>(container(), "user store");
    UserManager::Record user = users ? users->UserStatus().Value() : nullptr;
    if (!user || !user->IsIslandSeen(islandID)) return false;

    // Monday 1 ... Saturday 6, Sunday 7, in UTC.
    const int weekday = static_cast<int>(Utility::TimeStampUtil::UtcNow().DayOfWeek());
    // Only Sunday needs converting, from 0 to 7; the other days already carry the numbers used
    // here.
    if ((weekday == 0 ? 7 : weekday) != _firstDayOfWeek) return false;

    const int64_t today = Utility::TimeStampUtil::GetDateTimeStamp(
        Utility::TimeStampUtil::NowInSeconds());
    const int64_t unlocked =
        Utility::TimeStampUtil::GetDateTimeStamp(user->IslandCreatedAt(islandID));
    // Days are truncated, so a difference of 6 days and 23 hours counts as 6 and is refused, while
    // exactly 7 days passes.
    if (WholeDays(unlocked, today) <= 6) return false;
    return WholeDays(_lastWeeklyReviewTime, today) > 6;
}

// Covers seven full days and leaves today out: on the 15th, from the start of the 8th to the end
// of the 14th. Both ends come from one reading of the clock, so a call around midnight cannot
// stretch the range.
std::pair<Json::DateTime, Json::DateTime> WeeklyReviewUIViewModel::WeekRange() {
    const Json::DateTime now = Utility::TimeStampUtil::UtcNow();
    return {Utility::TimeStampUtil::StartOfDay(now.AddDays(-7)),
            Utility::TimeStampUtil::EndOfDay(now.AddDays(-1))};
}

Rx::Observable<WeeklyReviewUIViewModel::BuildingParts> WeeklyReviewUIViewModel::GetBuildingParts(
    int islandId) {
    auto subject = std::make_shared<Rx::ReplaySubject<BuildingParts>>();
    _buildingParts = subject;
    // The earlier request is cancelled before the client is looked up, so it does not run on even
    // when this call ends in an error.
    _getBuildingPartsRequestDisposable.Set(Rx::Disposable());
    auto* api = Service<Utility::APIProvider>(container(), "server client");
    if (!api) {
        subject->OnError(std::make_exception_ptr(std::runtime_error("no server client")));
        return subject->AsObservable();
    }
    auto [from, to] = WeekRange();
    Engine::Ref<WeeklyReviewUIViewModel> self(this);
    _getBuildingPartsRequestDisposable.Set(
        api->Request(Utility::Endpoints::GetBuildingPartsEndpoint(from, to))
            .ObserveOnMainThread()
            .Take(1)
            .Subscribe(
                [self, subject, islandId](
                    const std::vector<Utility::Endpoints::GetBuildingPartsEndpointResponseBody>&
                        answer) {
                    WeeklyReviewUIViewModel* model = self.Get();
                    // Looked up when the answer arrives, so the icons come from the atlas that is
                    // current at that moment. Without an atlas the parts are still listed, with
                    // their amounts but no icon.
                    auto* islands =
                        model ? Service<IslandManager>(model->container(), "island store")
                              : nullptr;
                    std::shared_ptr<ZtAtlas> atlas =
                        islands ? islands->currentIslandZtAtlas() : nullptr;
                    BuildingParts parts;
                    for (const auto& entry : answer) {
                        // The answer can hold entries for other islands. Those kept stay in the
                        // server's order, which decides what the page shows when there are more
                        // parts than slots.
                        if (entry.island_gid != islandId) continue;
                        WeeklyReviewBuildingPartData data;
                        if (atlas)
                            data.buildingIcon = atlas->GetSprite(
                                "building_icon_" + std::to_string(entry.building_gid));
                        data.amount = entry.amount;
                        parts.push_back(std::move(data));
                    }
                    // An empty list is sent as well; the page needs it to hide the row of parts.
                    subject->OnNext(parts);
                    subject->OnCompleted();
                },
                [subject](const Rx::Error& error) { subject->OnError(error); }));
    return subject->AsObservable();
}

// Follows the same pattern as GetBuildingParts, but the handler uses nothing of the view model and
// so captures no Ref to it.
Rx::Observable<int> WeeklyReviewUIViewModel::GetOpenChests(int islandId) {
    auto subject = std::make_shared<Rx::ReplaySubject<int>>();
    _openChests = subject;
    _getOpenChestsRequestDisposable.Set(Rx::Disposable());
    auto* api = Service<Utility::APIProvider>(container(), "server client");
    if (!api) {
        subject->OnError(std::make_exception_ptr(std::runtime_error("no server client")));
        return subject->AsObservable();
    }
    auto [from, to] = WeekRange();
    _getOpenChestsRequestDisposable.Set(
        api->Request(Utility::Endpoints::GetOpenChestsEndpoint(from, to))
            .ObserveOnMainThread()
            .Take(1)
            .Subscribe(
                [subject, islandId](
                    const std::vector<Utility::Endpoints::GetOpenChestsEndpointResponseBody>&
                        answer) {
                    // Stays 0 when the island has no entry, so the page shows a zero and not an
                    // error. The first matching entry is taken; amounts are not added up.
                    int amount = 0;
                    for (const auto& entry : answer)
                        if (entry.island_gid == islandId) {
                            amount = entry.amount;
                            break;
                        }
                    subject->OnNext(amount);
                    subject->OnCompleted();
                },
                [subject](const Rx::Error& error) { subject->OnError(error); }));
    return subject->AsObservable();
}

// Asks the host directly and returns the number of tasks in WeekRange. If the host call throws,
// the result is 0 and the page can still open.
int WeeklyReviewUIViewModel::GetCompleteTaskCountLastWeek() {
    auto [from, to] = WeekRange();
    try {
        return static_cast<int>(
            _lazyHost
                ->GetCompletedTasksInRange(
                    static_cast<int32_t>(Utility::TimeStampUtil::ToUnixtime(from)),
                    static_cast<int32_t>(Utility::TimeStampUtil::ToUnixtime(to)))
                .size());
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               std::string(kPrefix) + "completed tasks not read");
        return 0;
    }
}

std::string WeeklyReviewUIViewModel::GetDateString() {
    const int64_t now = Utility::TimeStampUtil::NowInSeconds();
    try {
        // Steps back the same seven and one days as WeekRange, so on the 15th the label runs from
        // the 8th to the 14th. If either date fails, the whole label is left empty.
        std::string first = _lazyHost->GetLocalizedDateString(now - kSecondsPerWeek, false, false);
        std::string last = _lazyHost->GetLocalizedDateString(now - kSecondsPerDay, false, false);
        return first + " - " + last;
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no dates");
        return {};
    }
}

// Draws at random from the quotes not yet used in this cycle, so none repeats before the cycle is
// through. Each call uses up a quote, so call it once per showing.
std::string WeeklyReviewUIViewModel::GetQuote() {
    EnsureStarted();
    if (_allQuotes.empty()) return {};
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(_allQuotes.size()); ++i)
        if (std::find(_showedQuotes.begin(), _showedQuotes.end(), i) == _showedQuotes.end())
            candidates.push_back(i);
    if (candidates.empty()) {
        // Only a broken rotation gets here; start a new cycle.
        _showedQuotes.clear();
        for (int i = 0; i < static_cast<int>(_allQuotes.size()); ++i)
            candidates.push_back(i);
    }
    const int chosen = Utility::RandomListExtenision::Shuffled(candidates);
    _showedQuotes.push_back(chosen);
    // The cycle ends as soon as its last quote is drawn. With three quotes and {0, 2} used, 1 is
    // the only candidate; the list then reaches three entries and is cleared. The next cycle draws
    // from all three, so it may begin with the same quote.
    if (_showedQuotes.size() >= _allQuotes.size()) _showedQuotes.clear();
    StoreShowedQuotes();
    return _allQuotes[static_cast<size_t>(chosen)];
}

// Writes the format that ParseShowedQuotes reads back: {0, 2} becomes 0,2.
void WeeklyReviewUIViewModel::StoreShowedQuotes() {
    std::string joined;
    for (int index : _showedQuotes) {
        if (!joined.empty()) joined += ',';
        joined += std::to_string(index);
    }
    if (auto* prefs = Service<PlayerPrefsManager>(container(), "preferences")) {
        prefs->SetShowedQuotes(joined);
        prefs->Save();
    }
}

// The time is kept once for all islands, so a review shown for one island counts for the others
// too. Without preferences it still holds in memory for as long as this object lives.
void WeeklyReviewUIViewModel::MarkWeeklyReviewTime() {
    EnsureStarted();
    _lastWeeklyReviewTime = Utility::TimeStampUtil::NowInSeconds();
    if (auto* prefs = Service<PlayerPrefsManager>(container(), "preferences")) {
        prefs->SetLastWeeklyReviewTime(_lastWeeklyReviewTime);
        prefs->Save();
    }
}

// Shares the file at GetShareScreenshotPath, so the picture has to be saved first; the view calls
// this only after SaveShareScreenshot has emitted.
Rx::Observable<Rx::Unit> WeeklyReviewUIViewModel::ShareImage() {
    try {
        Utility::GalleryShare record(
            std::vector<std::string>{GetShareScreenshotPath()},
            std::string("mirelo_island_weekly_review"),
            _lazyLocalizationManager->GetLocalizedString("island_weekly_referral_default_content"));
        return _lazyShareManager->Share(record).Select([](bool) { return Rx::unit; });
    } catch (...) {
        // An exception thrown while the share is being prepared becomes a stream error, so the
        // subscriber's error handler covers both kinds of failure.
        return Rx::Throw<Rx::Unit>(std::current_exception());
    }
}

}  // namespace Mirelo::IslandScene
