// SyncManager: moves the player's game state between the game server and the
// four state stores. It loads the stores' local records at start-up
// (InitAll), pulls the server's state into them (SyncAll and the single
// syncs), wipes the synced local data (ClearAllSyncedData) and asks the host
// to push its own data to the server (SyncNativeData). It keeps no state:
// each sync builds a whole new record from the server's answers and hands it
// to the store that owns it, which saves and publishes it.
//
//   store                  record                 server calls (issued together)
//   GameConstantsManager   the two constants      1
//   UserManager            the user record        7
//   IslandManager          one record per island  5 per island
//   GemProductManager      the island price list  2
//
// A sync that fails falls back to the store's local record (re-read, never
// overwritten with partial server data), unless the caller asked for the
// error. Records reach the stores on the main thread; answers are read on
// whichever thread they arrive.
//
// Every operation starts its work at the call and returns a stream that
// emits one value and completes (or fails), replayed to every subscriber.
// Any thread.
#pragma once

#include <cstdint>
#include <optional>

#include "core/container/lazy.h"
#include "core/user/i_user_status_sync.h"
#include "foundation/events/event_store.h"
#include "foundation/save_system/island_save_data.h"
#include "foundation/save_system/user_save_data.h"
#include "host_link/api/api_provider.h"
#include "host_link/api/endpoints.h"
#include "host_link/bridge/host/i_host.h"
#include "host_link/request/async_request_manager.h"
#include "platform/async/task.h"
#include "platform/json/record.h"
#include "platform/rx/observable.h"

namespace Mirelo {

class DIContainer;
class GameConstantsManager;
class GemProductManager;
class IslandManager;
class UserManager;

class SyncManager : public IUserStatusSync {
  public:
    using Config = Utility::APIProvider::Config;

    // The host's answer to a data-sync request.
    struct SyncNativeDataPayload {
        bool success = false;

        static auto JsonFields() {
            return Json::Fields(Json::Field("success", &SyncNativeDataPayload::success));
        }
    };

    // What a data-sync request carries.
    struct SyncNativeDataRequest {
        bool isForeground = false;

        static auto JsonFields() {
            return Json::Fields(Json::Field("isForeground", &SyncNativeDataRequest::isForeground));
        }
    };

    // Real seconds between a user sync's publication and its end, so screens
    // that wait for the end see the new record settled; counted also while
    // game time stands still.
    static constexpr double kUserStatusSettleSeconds = 0.3;

    // The stores, the request channel, the bus and the host come from
    // `container` on first use; both must outlive this.
    SyncManager(Utility::APIProvider& apiProvider, DIContainer& container);
    SyncManager(const SyncManager&) = delete;
    SyncManager& operator=(const SyncManager&) = delete;

    // The local loads of the constants, user, island and price stores, in
    // that order, each one's file read before the next starts. Never fails.
    Rx::Observable<Rx::Unit> InitAll();
    // Constants, then the user record (on the main thread), then every
    // unlocked island together with the price list. Never fails: each step
    // falls back to its store's local record.
    Rx::Observable<Rx::Unit> SyncAll();
    // On an error the constants store re-reads its record.
    Rx::Observable<Rx::Unit> SyncGameConstants();
    // The user record of `userId` from seven calls, each with `config` (the
    // client's default when none), then kUserStatusSettleSeconds. On an
    // error: passed on when `isRethrow`, else UserManager::Init. A gid that
    // the unlocked-islands answer repeats is dropped, and a missing seen or
    // finished list reads as empty (both logged).
    Rx::Observable<Rx::Unit> SyncUserStatus(int64_t userId, bool isRethrow,
                                            std::optional<Config> config) override;
    // SyncIslandStatus for every island unlocked in the published user record,
    // all at once. On the first error the current island's record is
    // re-read.
    Rx::Observable<Rx::Unit> SyncAllIslandStatus();
    // One island's record from five calls; saved, and published when it is
    // the current island's. Publishes "ScheduleInhabitantAppear" for each
    // unlocked inhabitant. A diary whose gid repeats an earlier one is
    // dropped (logged). Errors are passed on.
    Rx::Observable<Rx::Unit> SyncIslandStatus(int islandId);
    // The island price list from two calls. Two islands answered with one id
    // fail the sync. On an error: passed on when `isRethrow`, else
    // GemProductManager::Init.
    Rx::Observable<Rx::Unit> SyncGemProducts(std::optional<Config> config, bool isRethrow);
    // Clears the user, island (screenshots included) and price stores
    // together, each then reloading its defaults; the constants stay. Never
    // fails: an error logs "Clear Data Error".
    Rx::Observable<Rx::Unit> ClearAllSyncedData();
    // Asks the host to sync its own data ("DATA_SYNC"): at most `retryCount`
    // attempts in all, each sent anew and given `timeout` seconds of game
    // time. True when the host reports success. An error is logged, then
    // passed on when `isRethrowException`, else the result is false.
    Rx::Observable<bool> SyncNativeData(bool isForeground, bool isRethrowException, float timeout,
                                        int retryCount);

  private:
    Async::Task<> InitAllAsync();
    Async::Task<> SyncAllAsync();
    Async::Task<> SyncGameConstantsAsync();
    Async::Task<> SyncUserStatusAsync(int64_t userId, bool isRethrow, std::optional<Config> config);
    Async::Task<> SyncAllIslandStatusAsync();
    Async::Task<> SyncIslandStatusAsync(int islandId);
    Async::Task<> SyncGemProductsAsync(std::optional<Config> config, bool isRethrow);
    Async::Task<> ClearAllSyncedDataAsync();
    Async::Task<bool> SyncNativeDataAsync(bool isForeground, bool isRethrowException, float timeout,
                                          int retryCount);

    // The user record built from the seven answers.
    Async::Task<std::shared_ptr<SaveSystem::UserSaveData>> FetchUserStatus(
        int64_t userId, std::optional<Config> config);
    // The island record built from the five answers.
    Async::Task<std::shared_ptr<SaveSystem::IslandSaveData>> FetchIslandStatus(int islandId);
    // A list of island gids; a missing answer body or a null one reads as
    // empty, with a warning.
    Rx::Observable<std::vector<int>> RequestIdList(
        const Utility::APIProvider::IEndpoint<>& endpoint, std::optional<Config> config);

    Utility::APIProvider& _apiProvider;
    Lazy<Utility::AsyncRequestManager> _lazyAsyncRequestManager;
    Lazy<UserManager> _lazyUserManager;
    Lazy<Events::EventStore> _lazyEventStore;
    Lazy<IslandManager> _lazyIslandManager;
    Lazy<Bridge::Host::IHost> _lazyIHost;
    Lazy<GemProductManager> _lazyGemProductManager;
    Lazy<GameConstantsManager> _lazyGameConstantsManager;
};

}  // namespace Mirelo
