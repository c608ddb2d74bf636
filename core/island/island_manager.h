// IslandManager: the island the player is building. It holds the island's
// content asset (CurrentIsland), its UI sprite sheet (currentIslandZtAtlas)
// and its save record (IslandStatus, from
// "Mirelo.SaveSystem.IslandSaveData/<islandId>.json"), with the content
// handles of the current and the previous island until they are released.
// It also stores island screenshots ("<persistent data>/screenshots/island/
// <id>.jpg"), builds the previews of the selection screens, buys islands with
// gems on the server and carries the island screens' offline flag.
//
// Records: a published record is never changed afterwards, so any thread may
// read it; an empty IslandStatus (null) means "not loaded".
//
// Threads: every operation may be called from any thread; the work runs on
// the main thread (at once when called there, else at the next queue drain),
// where the island's values change and are published. Every operation that
// returns a stream starts its work at the call and returns a stream that
// emits one value and completes (or fails), replayed to every subscriber.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/container/lazy.h"
#include "core/island/island_bundle_manager.h"
#include "core/island/island_preview_item_data.h"
#include "core/island/zt_atlas.h"
#include "foundation/data/island_data.h"
#include "foundation/events/event_store.h"
#include "foundation/images/image_repository.h"
#include "foundation/save_system/island_product.h"
#include "foundation/save_system/island_save_data.h"
#include "foundation/save_system/json_repository.h"
#include "host_link/api/api_provider.h"
#include "platform/assets/asset_handle.h"
#include "platform/async/task.h"
#include "platform/gfx/fwd.h"
#include "platform/rx/behavior_subject.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"

namespace Mirelo {

class DIContainer;
class IUserStatusSync;
class UserManager;

class IslandManager {
  public:
    static constexpr const char* ISLAND_SCREENSHOT_FOLDER = "screenshots/island";

    using IslandRef = Assets::AssetRef<Data::IslandData>;
    using Record = std::shared_ptr<const SaveSystem::IslandSaveData>;

    // Services come from `container` on first use: UserManager, APIProvider,
    // EventStore and IUserStatusSync. It must outlive this store. The
    // repositories' folders are fixed here, so the persistent-data path must
    // be stored first.
    explicit IslandManager(DIContainer& container);
    IslandManager(const IslandManager&) = delete;
    IslandManager& operator=(const IslandManager&) = delete;

    // The current island's content asset; empty at first, and reads as empty
    // once the engine has unloaded it.
    Rx::ReadOnlyReactiveProperty<IslandRef> CurrentIsland() const {
        return _currentIsland.AsReadOnly();
    }
    // The current island's UI sheet; null until an island loads.
    std::shared_ptr<ZtAtlas> currentIslandZtAtlas() const { return _currentIslandZtAtlas; }
    // The current island's record; null while none is loaded.
    Rx::ReadOnlyReactiveProperty<Record> IslandStatus() const { return _islandStatus.AsReadOnly(); }

    // The sum of the levels that are 0 or more over the current record's
    // building progresses; 0 without a record.
    int SumOfCurrentBuildingLevel() const;
    // Whether the current record holds a progress of that building at exactly
    // that level.
    bool IsBuildingProgressContainsBuildingAtLevel(int buildingGid, int level) const;
    // Whether every story, building and inhabitant of the current island is
    // done: each story graph has a progress, no building's progress is below
    // its maxLevel, every inhabitant is visible. False without a loaded island
    // or a record.
    bool CheckIsCurrentIslandCompleted() const;

    bool isOfflineMode() const { return _isOfflineMode.Value(); }
    // The current value first, then every value set, on the setting thread.
    Rx::Observable<bool> offlineModeEvent() const { return _isOfflineMode; }
    // Notifies also an unchanged value.
    void SetOfflineMode(bool isOffline) { _isOfflineMode.OnNext(isOffline); }

    // Loads and publishes the record of the user's current island (a new one
    // when none is saved). Never fails: an error logs
    // "[IslandManager Init Exception:] ..." and publishes a new record.
    Rx::Observable<Rx::Unit> InitIslandStatus();
    // Deletes every island record and every screenshot, then InitIslandStatus.
    Rx::Observable<Rx::Unit> Clear();
    // Any island's saved record (a new empty one, island 0, when none is
    // saved), indexed; IslandStatus does not change.
    Rx::Observable<std::shared_ptr<SaveSystem::IslandSaveData>> GetIslandStatusById(int islandId);
    // Saves the record, and publishes it (forced) when it belongs to the
    // user's current island. A null record does nothing. The store takes the
    // record; do not change it afterwards.
    Rx::Observable<Rx::Unit> Update(std::shared_ptr<SaveSystem::IslandSaveData> record);

    // Makes the island current: its content asset and UI sheet load together,
    // the previous island's handle and asset move to the release slots, and
    // its saved record is published (null when it has none). The island
    // already current and loaded is yielded at once. Never fails: an error is
    // logged and the value CurrentIsland holds then is yielded. Ends without
    // a value when the asset went away before it could be taken.
    Rx::Observable<IslandRef> LoadIsland(int islandId);
    // The island's UI sheet by "island_{0}_ui", its handle kept per island.
    Rx::Observable<std::shared_ptr<ZtAtlas>> LoadIslandZtAtlas(int islandId);

    // The current island's content handle and asset become the previous ones.
    void SaveCurrentIslandForRelease();
    // Releases the previous island's content handle and UI sheet; a second
    // call releases nothing more.
    void ReleaseLastIslandData();
    // Releases the current island's content handle and UI sheet; the
    // published values stay.
    void ReleaseCurrentIslandData();
    // Releases the island's UI sheet.
    void RelaseCatalogHandle(int islandId);

    // Buys the island's gem product on the server and logs "island_build".
    // The island's unlock reaches the user record through the next user sync;
    // when the server cannot be reached that sync runs at once (the server may
    // have taken the purchase), and the error is then passed on. The purchase
    // is never sent twice.
    Rx::Observable<Rx::Unit> PurchaseIsland(int islandId, int productId, int64_t expectedPrice);

    // One preview per element, loaded together, in input order; an empty list
    // at once for no elements. A placeholder that cannot load fails it.
    Rx::Observable<std::vector<IslandPreviewItemData>> RequestAllIslandPreviewItemData(
        std::vector<SaveSystem::IslandProduct> products);
    Rx::Observable<std::vector<IslandPreviewItemData>> RequestAllIslandPreviewItemData(
        std::vector<int> islandIds);
    Rx::Observable<IslandPreviewItemData> GetIslandPreviewItemData(
        SaveSystem::IslandProduct product);
    Rx::Observable<IslandPreviewItemData> GetIslandPreviewItemData(int islandId);
    // The saved screenshot's bytes (empty when there is none) and the
    // island's placeholder sprite.
    Rx::Observable<IslandScreenShot> GetIslandScreenshot(int islandId);
    // Writes the texture as the island's JPEG screenshot and destroys it.
    Rx::Observable<Rx::Unit> SaveIslandScreenshot(int islandId,
                                                  std::shared_ptr<Gfx::Texture2D> texture);

    IslandBundleManager& islandBundleManager() { return _islandBundleManager; }

  private:
    Async::Task<> InitIslandStatusAsync();
    Async::Task<> ClearAsync();
    Async::Task<std::shared_ptr<SaveSystem::IslandSaveData>> GetIslandStatusByIdAsync(int islandId);
    Async::Task<> UpdateAsync(std::shared_ptr<SaveSystem::IslandSaveData> record);
    Async::Task<std::optional<IslandRef>> LoadIslandAsync(int islandId);
    Async::Task<> PurchaseIslandAsync(int islandId, int productId, int64_t expectedPrice);
    Async::Task<IslandScreenShot> GetIslandScreenshotAsync(int islandId);
    Async::Task<> SaveIslandScreenshotAsync(int islandId, std::shared_ptr<Gfx::Texture2D> texture);
    // Releases a content handle and the UI sheet of the island it held.
    void Release(Assets::AssetHandle<Data::IslandData>& handle, const IslandRef& island);

    IslandBundleManager _islandBundleManager;
    SaveSystem::ImageRepository _screenshotRepository;
    SaveSystem::JsonRepository<SaveSystem::IslandSaveData> _islandRepository;

    Lazy<UserManager> _lazyUserManager;
    Lazy<Utility::APIProvider> _lazyAPIProvider;
    Lazy<Events::EventStore> _lazyEventStore;
    Lazy<IUserStatusSync> _lazySyncManager;

    Rx::ReactiveProperty<IslandRef> _currentIsland;
    std::shared_ptr<ZtAtlas> _currentIslandZtAtlas;
    Rx::ReactiveProperty<Record> _islandStatus;
    Assets::AssetHandle<Data::IslandData> _islandAssetsHandle;
    Assets::AssetHandle<Data::IslandData> _lastIslandAssetsHandle;
    IslandRef _lastIslandData;
    Rx::BehaviorSubject<bool> _isOfflineMode{false};
};

}  // namespace Mirelo
