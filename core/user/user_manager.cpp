/*
 * Holds the current user's record as a shared read-only snapshot and carries every change to it. A
 * change edits a private copy and passes it to UpdateAsync, which saves it, builds its index and
 * only then publishes it. Loading and charging also turn completed tasks into energy and energy
 * into keys, with events sent along the way. The public methods wrap coroutines as Rx streams, and
 * the coroutines switch to the main thread before they touch the record. Island marks go to the
 * server first, unless the local variant is called.
 */
#include "core/user/user_manager.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "core/constants/game_constants_manager.h"
#include "core/container/di_container.h"
#include "core/state/main_thread.h"
#include "core/state/store_log.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/analytics_user_property_extension.h"
#include "foundation/utility/time_stamp_util.h"
#include "host_link/api/endpoints.h"
#include "host_link/bridge/bridge_holder.h"
#include "platform/engine/log.h"
#include "platform/rx/task_conversions.h"

namespace Mirelo {

using SaveSystem::UserSaveData;
using Utility::TimeStampUtil;
namespace Endpoints = Utility::Endpoints;

namespace {

constexpr const char* kPrefix = "[UserManager] ";

// Gives null when the container has no bridge holder, which UserId turns into an exception.
Bridge::Host::IHost* HostOf(DIContainer& container) {
    Bridge::BridgeHolder* holder = container.GetObject<Bridge::BridgeHolder>();
    return holder ? &holder->GetHost() : nullptr;
}

int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

}  // namespace

// _placeholder keeps the same pointer as the first published value, so EditableRecord can tell by
// identity that no real record has arrived. That needs _userStatus to be declared before
// _placeholder. The host lambda keeps a reference to the container, so the container must outlive
// this object.
UserManager::UserManager(DIContainer& container)
    : _userStatus(std::make_shared<const UserSaveData>()),
      _placeholder(_userStatus.Value()),
      _lazyAPIProvider(container),
      _lazySyncManager(container),
      _lazyGameConstantsManager(container),
      _lazyIHost([&container] { return HostOf(container); }),
      _lazyEventStore(container) {}

int64_t UserManager::UserId() {
    Bridge::Host::IHost* host = _lazyIHost.Value();
    if (!host) throw std::logic_error("UserManager: no host to ask for the user id");
    return host->GetUserId();
}

Rx::Observable<Rx::Unit> UserManager::Init() {
    return Rx::FromTask(InitAsync());
}

Rx::Observable<Rx::Unit> UserManager::Clear() {
    return Rx::FromTask(ClearAsync());
}

Rx::Observable<Rx::Unit> UserManager::Update(std::shared_ptr<UserSaveData> record) {
    return Rx::FromTask(UpdateAsync(std::move(record)));
}

Rx::Observable<Rx::Unit> UserManager::Charge(std::vector<Task> tasks) {
    return Rx::FromTask(ChargeAsync(std::move(tasks)));
}

Rx::Observable<Rx::Unit> UserManager::MarkIslandAsCurrent(
    int islandId, std::optional<Utility::APIProvider::Config> config) {
    return Rx::FromTask(MarkIslandAsCurrentAsync(islandId, config));
}

Rx::Observable<Rx::Unit> UserManager::MarkIslandAsSeen(int islandId) {
    return Rx::FromTask(MarkIslandAsSeenAsync(islandId));
}

Rx::Observable<Rx::Unit> UserManager::MarkIslandAsSeenLocally(int islandId) {
    return Rx::FromTask(MarkLocallyAsync(islandId, IslandList::Seen));
}

Rx::Observable<Rx::Unit> UserManager::MarkIslandAsCompleted(int islandId) {
    return Rx::FromTask(MarkIslandAsCompletedAsync(islandId));
}

Rx::Observable<Rx::Unit> UserManager::MarkIslandAsComplete(int islandId) {
    return Rx::FromTask(MarkLocallyAsync(islandId, IslandList::Completed));
}

// Adds energy, then recomputes keys from the combined worth of both. With 10 energy per key, a
// record of 7 energy and 2 keys that gains 15 has 22 energy, a total of 42, and ends with 4 keys
// and 2 energy; the event reports 2 new keys. The record is changed in place and not saved here.
UserSaveData& UserManager::AddingEnergy(int addEnergy, UserSaveData& record) {
    // Zero doubles as "not set": the energy held before the first gain is kept until
    // CleanUpLatestLoginEnergy resets it.
    if (addEnergy > 0 && _latestLoginEnergy.Value() == 0)
        _latestLoginEnergy.SetValue(record.energy);
    // Widened to 64 bits before the addition, so a large sum is clamped instead of overflowing.
    record.energy = ClampToInt(int64_t{record.energy} + addEnergy);

    const int k = _lazyGameConstantsManager->EnergyPerKey();
    if (k <= 0) {
        // Dividing by it would wipe or negate the keys already held.
        Engine::Log::Warning(std::string(kPrefix) + "energy per key is " + std::to_string(k) +
                             "; no energy was turned into keys");
        // Both events are sent on this path too, so listeners hear of a charge even when no keys
        // could be worked out.
        _totalAddKeysEvent.OnNext({0, false});
        _energyDidChargeSubject.OnNext(record.energy);
        return record;
    }

    const int64_t total = int64_t{record.energy} + int64_t{k} * record.keysLeft;
    const int64_t keys = total / k;
    // Keys formed without a gain, from energy already in the record, are stored but reported as 0.
    if (keys > record.keysLeft && addEnergy > 0) {
        _totalAddKeysEvent.OnNext({ClampToInt(keys - record.keysLeft), false});
    } else {
        _totalAddKeysEvent.OnNext({0, false});
    }
    record.keysLeft = ClampToInt(keys);
    record.energy = ClampToInt(total - keys * k);
    _energyDidChargeSubject.OnNext(record.energy);
    return record;
}

void UserManager::UpdateTotalAddKeys(int addKeys, bool isCleanUpAddKeys) {
    _totalAddKeysEvent.OnNext({addKeys, isCleanUpAddKeys});
}

void UserManager::CleanUpLatestLoginEnergy() {
    _latestLoginEnergy.SetValue(0);
}

// An empty task list still runs the key conversion, sends the events and moves the sync time.
void UserManager::ChargeInto(UserSaveData& record, const std::vector<Task>& tasks) {
    int addEnergy = 0;
    for (const Task& task : tasks)
        addEnergy += task.isGreatBall ? ENERGY_TASK_GREAT : ENERGY_TASK_NORMAL;
    AddingEnergy(addEnergy, record);
    // InitAsync asks the host for tasks completed since this time, so leaving it unchanged would
    // request the same period again.
    record.lastSyncAt = TimeStampUtil::NowInSeconds();
}

// Returns a copy because readers may still hold the published record, which must not change under
// them.
std::shared_ptr<UserSaveData> UserManager::EditableRecord() {
    Record published = _userStatus.Value();
    // The placeholder belongs to no user: a change saved on it would go to
    // "-1.json", which no load ever reads.
    if (!published || published == _placeholder) return std::make_shared<UserSaveData>(UserId());
    return std::make_shared<UserSaveData>(*published);
}

// Errors are logged and not passed on, so the Init stream ends normally even when loading fails.
// The record published before then stays in place.
Async::Task<> UserManager::InitAsync() {
    std::exception_ptr error;
    try {
        co_await MainThread::Switch();
        const int64_t userId = UserId();
        std::optional<UserSaveData> stored = co_await _userRepository.Get(userId);
        auto record = stored ? std::make_shared<UserSaveData>(std::move(*stored))
                             : std::make_shared<UserSaveData>(userId);
        ChargeInto(*record, _lazyIHost->GetCompletedTasks(record->lastSyncAt));
        co_await UpdateAsync(record);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) StoreLog::Warning("[UserManager Init Exception:] ", error);
}

// The reload replaces the published record, which clearing the repository alone would leave as it
// was. An error from the clearing itself does reach the caller.
Async::Task<> UserManager::ClearAsync() {
    co_await MainThread::Switch();
    co_await _userRepository.Clear();
    co_await InitAsync();
}

// A null record is logged and skipped without an error. Otherwise the object passed in becomes the
// published one, so the caller must not edit it afterwards.
Async::Task<> UserManager::UpdateAsync(std::shared_ptr<UserSaveData> record) {
    co_await MainThread::Switch();
    if (!record) {
        Engine::Log::Warning(
            "[UserManager Update Warnging:] saveData get null!!  Please checking saveData "
            "passing!!");
        co_return;
    }
    Events::AnalyticsUserPropertyExtension::Set(
        Events::AnalyticsUserProperty("island_count",
                                      std::to_string(record->unlockedIslandIds.size())),
        *_lazyEventStore);
    // Saving comes first: if it throws, nothing is published and readers keep the old record. The
    // index has to be built before publishing, since the record is read-only from then on.
    co_await _userRepository.Update(*record);
    record->BuildIndex();
    _userStatus.SetValueAndForceNotify(std::move(record));
}

Async::Task<> UserManager::ChargeAsync(std::vector<Task> tasks) {
    co_await MainThread::Switch();
    std::shared_ptr<UserSaveData> record = EditableRecord();
    ChargeInto(*record, tasks);
    co_await UpdateAsync(std::move(record));
}

// On success the record comes from the server sync, with no local edit. If either the request or
// the sync fails, the island is marked locally and the server error is still thrown to the caller.
Async::Task<> UserManager::MarkIslandAsCurrentAsync(
    int islandId, std::optional<Utility::APIProvider::Config> config) {
    // The error is carried out of the handler because C++ does not allow co_await inside a catch
    // block, and the fallback has to await.
    std::exception_ptr error;
    try {
        co_await MainThread::WhenEnded(
            _lazyAPIProvider->Request(Endpoints::MarkIslandAsCurrentEndpoint(islandId)));
        co_await MainThread::Switch();
        // Passing true for isRethrow lets a sync failure reach the fallback; with false it would
        // end normally and look like success.
        co_await MainThread::WhenEnded(_lazySyncManager->SyncUserStatus(UserId(), true, config));
        co_await MainThread::Switch();
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) co_return;

    co_await MainThread::Switch();
    // Kept apart from the server error, so a failed local save is only logged and cannot replace
    // the error the caller receives.
    std::exception_ptr localError;
    try {
        std::shared_ptr<UserSaveData> record = EditableRecord();
        record->currentIslandId = islandId;
        co_await UpdateAsync(std::move(record));
    } catch (...) {
        localError = std::current_exception();
    }
    if (localError)
        Engine::Log::Exception(localError, std::string(kPrefix) + "local current-island mark");
    std::rethrow_exception(error);
}

// A failed request is logged and the local mark is made anyway. An island already seen ends the
// call early, with no request and no new publish.
Async::Task<> UserManager::MarkIslandAsSeenAsync(int islandId) {
    co_await MainThread::Switch();
    if (_userStatus.Value()->IsIslandSeen(islandId)) co_return;
    std::exception_ptr error;
    try {
        co_await MainThread::WhenEnded(
            _lazyAPIProvider->Request(Endpoints::MarkIslandAsSeenEndpoint(islandId)));
    } catch (...) {
        error = std::current_exception();
    }
    if (error) Engine::Log::Exception(error, std::string(kPrefix) + "mark island as seen");
    co_await MainThread::Switch();
    co_await MarkLocallyAsync(islandId, IslandList::Seen);
}

Async::Task<> UserManager::MarkIslandAsCompletedAsync(int islandId) {
    co_await MainThread::Switch();
    if (_userStatus.Value()->IsIslandCompleted(islandId)) co_return;
    std::exception_ptr error;
    try {
        co_await MainThread::WhenEnded(
            _lazyAPIProvider->Request(Endpoints::MarkIslandAsCompletedEndpoint(islandId)));
    } catch (...) {
        error = std::current_exception();
    }
    co_await MainThread::Switch();
    if (error) {
        Engine::Log::Exception(error, std::string(kPrefix) + "mark island as completed");
    } else {
        // Logged only after the server accepted the request, whereas the local mark below is made
        // in both cases.
        Events::AnalyticsEventExtension::Log("island_complete", {{"island_id", islandId}},
                                             _lazyEventStore.Value());
    }
    co_await MarkLocallyAsync(islandId, IslandList::Completed);
}

Async::Task<> UserManager::MarkLocallyAsync(int islandId, IslandList list) {
    co_await MainThread::Switch();
    std::shared_ptr<UserSaveData> record = EditableRecord();
    std::vector<int>& ids =
        list == IslandList::Seen ? record->seenIslandIds : record->completedIslandIds;
    // A repeated id is not added to the list twice, though the record is still saved and published
    // again.
    if (std::find(ids.begin(), ids.end(), islandId) == ids.end()) ids.push_back(islandId);
    (list == IslandList::Seen ? record->seenIslandIdIndices : record->completedIslandIdIndices)
        .insert(islandId);
    co_await UpdateAsync(std::move(record));
}

}  // namespace Mirelo
