// UserManager: the state store of the player's account-wide game state, one
// UserSaveData record kept in "Mirelo.SaveSystem.UserSaveData/<userId>.json"
// and published as UserStatus. It turns completed tasks into energy and keys
// (the energy-to-key rule, see AddingEnergy), and marks islands as current,
// seen and completed on the game server, with a local mark when the server
// cannot be reached.
//
// Records: a published record is never changed afterwards, so any thread may
// read it; every change is made on a copy that is then saved and published
// (Update). So a failed save leaves the published record as it was.
//
// Threads: every operation may be called from any thread. The store's work
// runs on the main thread (at once when called there, else at the next queue
// drain), where its record is changed and published; server answers are moved
// there before they touch the record. Every operation that returns a stream
// starts its work at the call and returns a stream that emits one unit and
// completes (or fails), replayed to every subscriber.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/container/lazy.h"
#include "core/user/i_user_status_sync.h"
#include "foundation/events/event_store.h"
#include "foundation/save_system/json_repository.h"
#include "foundation/save_system/user_save_data.h"
#include "host_link/api/api_provider.h"
#include "host_link/bridge/host/i_host.h"
#include "host_link/model/task.h"
#include "platform/async/task.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"

namespace Mirelo {

class DIContainer;
class GameConstantsManager;

class UserManager {
  public:
    static constexpr int ENERGY_TASK_NORMAL = 1;
    static constexpr int ENERGY_TASK_GREAT = 2;

    using Record = std::shared_ptr<const SaveSystem::UserSaveData>;

    // What totalAddKeysEvent carries.
    struct AddKeys {
        int addKeys = 0;
        bool isCleanUpAddKeys = false;
        bool operator==(const AddKeys&) const = default;
    };

    // Services come from `container` on first use: APIProvider, IUserStatusSync,
    // GameConstantsManager, the BridgeHolder's host and EventStore. It must
    // outlive this store. The repository's folder is fixed here, so the
    // persistent-data path must be stored first.
    explicit UserManager(DIContainer& container);
    UserManager(const UserManager&) = delete;
    UserManager& operator=(const UserManager&) = delete;

    // The host's user id, asked on every read.
    int64_t UserId();
    int CurrentIslandId() const { return _userStatus.Value()->currentIslandId; }

    // The current record; at first one of the parameterless constructor (user
    // -1). Every Update notifies, also for the same record.
    Rx::ReadOnlyReactiveProperty<Record> UserStatus() const { return _userStatus.AsReadOnly(); }
    // The energy left over after each use of the energy-to-key rule.
    Rx::Observable<int> energyDidCharge() const { return _energyDidChargeSubject; }
    // (keys gained, false) after each use of the rule; (0, true) when the home
    // screen asks for its running total to be cleared.
    Rx::Observable<AddKeys> totalAddKeysEvent() const { return _totalAddKeysEvent; }
    // The record's energy just before the first positive charge since the
    // last CleanUpLatestLoginEnergy; 0 until then.
    Rx::ReadOnlyReactiveProperty<int> latestLoginEnergy() const {
        return _latestLoginEnergy.AsReadOnly();
    }

    // Loads the user's record (a new one when none is saved), charges the
    // tasks the host completed since its lastSyncAt, saves and publishes it.
    // Never fails: an error logs "[UserManager Init Exception:] ..." and leaves
    // the published record as it was.
    Rx::Observable<Rx::Unit> Init();
    // Deletes every saved user record, then runs Init.
    Rx::Observable<Rx::Unit> Clear();
    // Sets the "island_count" user property, saves the record (a stored file
    // merges it, which sets a currentIslandId that is not unlocked to 1 in
    // `record`), rebuilds its indices and publishes it. A null record logs a
    // warning and changes nothing. The store takes the record; do not change
    // it afterwards.
    Rx::Observable<Rx::Unit> Update(std::shared_ptr<SaveSystem::UserSaveData> record);
    // Adds the tasks' energy (2 for a great task, 1 for any other) to the
    // published record by the energy-to-key rule, stamps lastSyncAt, then
    // Update. The events fire also for no tasks.
    Rx::Observable<Rx::Unit> Charge(std::vector<Task> tasks);

    // The energy-to-key rule on `record`, in place, with its events (on the
    // calling thread); nothing is saved. With k = GameConstantsManager's
    // EnergyPerKey, read anew at each call:
    //   total = energy + addEnergy + k * keysLeft
    //   keysLeft = total / k, energy = total % k
    // and (keys gained, false) on totalAddKeysEvent, (0, false) when none was
    // gained or addEnergy is not positive, then the new energy on
    // energyDidCharge. A k of 0 or less converts nothing: the energy is added,
    // the keys stay, (0, false) is emitted and a warning logged.
    SaveSystem::UserSaveData& AddingEnergy(int addEnergy, SaveSystem::UserSaveData& record);

    void UpdateTotalAddKeys(int addKeys, bool isCleanUpAddKeys);
    void CleanUpLatestLoginEnergy();

    // The server mark, then a user sync with `config`; the sync's end is the
    // result. When either fails: the island becomes current in a local mark
    // (saved and published), then the stream fails with that error.
    Rx::Observable<Rx::Unit> MarkIslandAsCurrent(
        int islandId, std::optional<Utility::APIProvider::Config> config = std::nullopt);
    // The server mark unless the island is seen already, then the local mark
    // whatever the server said (a server error is logged, not passed on).
    Rx::Observable<Rx::Unit> MarkIslandAsSeen(int islandId);
    Rx::Observable<Rx::Unit> MarkIslandAsSeenLocally(int islandId);
    // The server mark unless the island is completed already, with the
    // "island_complete" analytics event when the server took it, then the
    // local mark whatever the server said.
    Rx::Observable<Rx::Unit> MarkIslandAsCompleted(int islandId);
    Rx::Observable<Rx::Unit> MarkIslandAsComplete(int islandId);

  private:
    enum class IslandList { Seen, Completed };

    Async::Task<> InitAsync();
    Async::Task<> ClearAsync();
    Async::Task<> UpdateAsync(std::shared_ptr<SaveSystem::UserSaveData> record);
    Async::Task<> ChargeAsync(std::vector<Task> tasks);
    Async::Task<> MarkIslandAsCurrentAsync(int islandId,
                                           std::optional<Utility::APIProvider::Config> config);
    Async::Task<> MarkIslandAsSeenAsync(int islandId);
    Async::Task<> MarkIslandAsCompletedAsync(int islandId);
    Async::Task<> MarkLocallyAsync(int islandId, IslandList list);

    // Steps 1, 3 and 4 of a charge on `record`.
    void ChargeInto(SaveSystem::UserSaveData& record, const std::vector<Task>& tasks);
    // A copy of the published record to change; a new one for UserId when the
    // store holds only its first placeholder.
    std::shared_ptr<SaveSystem::UserSaveData> EditableRecord();

    SaveSystem::JsonRepository<SaveSystem::UserSaveData> _userRepository;
    Rx::ReactiveProperty<Record> _userStatus;
    Rx::Subject<int> _energyDidChargeSubject;
    Rx::Subject<AddKeys> _totalAddKeysEvent;
    Rx::ReactiveProperty<int> _latestLoginEnergy{0};
    // The first record, of the parameterless constructor; it belongs to no user.
    Record _placeholder;

    Lazy<Utility::APIProvider> _lazyAPIProvider;
    Lazy<IUserStatusSync> _lazySyncManager;
    Lazy<GameConstantsManager> _lazyGameConstantsManager;
    Lazy<Bridge::Host::IHost> _lazyIHost;
    Lazy<Events::EventStore> _lazyEventStore;
};

}  // namespace Mirelo
