/*
 * Holds the current island, its sprite atlas and its save record, and ties them to storage, asset
 * loads and server calls. The observable methods wrap tasks, which switch to the main thread
 * before they touch the shared state. LoadIsland replaces the current island and parks the
 * previous one in the _last fields until ReleaseLastIslandData is called. The record is published
 * apart from the island: initialising falls back to a fresh record, loading publishes null when
 * none is stored, and updating publishes only a record of the user's current island.
 */
#include "core/island/island_manager.h"

#include <exception>
#include <string>
#include <utility>

#include "core/container/di_container.h"
#include "core/state/main_thread.h"
#include "core/state/store_log.h"
#include "core/user/i_user_status_sync.h"
#include "core/user/user_manager.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/images/image_type.h"
#include "foundation/images/save_root_option.h"
#include "host_link/api/endpoints.h"
#include "platform/engine/log.h"
#include "platform/gfx/texture_2d.h"
#include "platform/rx/task_conversions.h"

namespace Mirelo {

using SaveSystem::IslandProduct;
using SaveSystem::IslandSaveData;
namespace Endpoints = Utility::Endpoints;

namespace {

constexpr const char* kPrefix = "[IslandManager] ";

// A stored exception can be examined only by throwing it again, so the type test is a catch
// clause. The pointer must not be null, because rethrowing a null one is undefined.
bool IsNetworkUnavailable(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Utility::APIProvider::NetworkUnavailable&) {
        return true;
    } catch (...) {
        return false;
    }
}

// An empty optional becomes a stream that completes without a value, so subscribers of LoadIsland
// see no item at all instead of an empty island.
template <class T>
Rx::Observable<T> ValueOrEmpty(Async::Task<std::optional<T>> task) {
    return Rx::FromTask(std::move(task)).SelectMany([](const std::optional<T>& value) {
        return value ? Rx::Return(*value) : Rx::Empty<T>();
    });
}

}  // namespace

// Nothing is requested from the container here, so a service that itself needs this manager does
// not cause a cycle during construction.
IslandManager::IslandManager(DIContainer& container)
    : _screenshotRepository(SaveSystem::SaveRootOption::PersistentDataPath,
                            std::string(ISLAND_SCREENSHOT_FOLDER)),
      _lazyUserManager(container),
      _lazyAPIProvider(container),
      _lazyEventStore(container),
      _lazySyncManager(container) {}

// ---- the current record

int IslandManager::SumOfCurrentBuildingLevel() const {
    // The local shared pointer keeps this record alive for the whole loop, even if the status is
    // replaced meanwhile.
    Record record = _islandStatus.Value();
    if (!record) return 0;
    // Negative levels are left out: levels 2, -1 and 3 add up to 5.
    int sum = 0;
    for (const auto& progress : record->buildingProgresses)
        if (progress.level >= 0) sum += progress.level;
    return sum;
}

bool IslandManager::IsBuildingProgressContainsBuildingAtLevel(int buildingGid, int level) const {
    Record record = _islandStatus.Value();
    if (!record) return false;
    // The level must match exactly: a building at level 3 does not count as being at level 2.
    for (const auto& progress : record->buildingProgresses)
        if (progress.buildingGid == buildingGid && progress.level == level) return true;
    return false;
}

bool IslandManager::CheckIsCurrentIslandCompleted() const {
    Record record = _islandStatus.Value();
    IslandRef island = _currentIsland.Value();
    const Data::IslandData* data = island.Get();
    // Without both the record and the island's data nothing can be compared, and the answer is
    // "not completed".
    if (!record || !data) return false;
    for (const auto& story : data->storyGraphs)
        if (story && !record->GetStoryLineProgress(story->storyGid)) return false;
    for (const auto& building : data->buildings) {
        // Null entries are skipped in all three lists, so they cannot block completion.
        if (!building) continue;
        const SaveSystem::BuildingProgress progress = record->GetBuildingProgress(building->id);
        // Both numbers come from the saved progress, not from the island's content. Level 2 with a
        // maximum of 3 means the island is unfinished.
        if (progress.level < progress.maxLevel) return false;
    }
    for (const auto& inhabitant : data->inhabitants)
        if (inhabitant && !record->IsInhabitantUnlocked(inhabitant->id)) return false;
    // Reached when no list held an unfinished entry, so an island whose lists are empty counts as
    // completed.
    return true;
}

// ---- records

Rx::Observable<Rx::Unit> IslandManager::InitIslandStatus() {
    return Rx::FromTask(InitIslandStatusAsync());
}

Rx::Observable<Rx::Unit> IslandManager::Clear() {
    return Rx::FromTask(ClearAsync());
}

Rx::Observable<std::shared_ptr<IslandSaveData>> IslandManager::GetIslandStatusById(int islandId) {
    return Rx::FromTask(GetIslandStatusByIdAsync(islandId));
}

Rx::Observable<Rx::Unit> IslandManager::Update(std::shared_ptr<IslandSaveData> record) {
    return Rx::FromTask(UpdateAsync(std::move(record)));
}

Async::Task<> IslandManager::InitIslandStatusAsync() {
    std::exception_ptr error;
    // Stands in when the failure happens before the user's island id is known; the recovery record
    // below then belongs to island 1.
    int islandId = 1;
    try {
        co_await MainThread::Switch();
        islandId = _lazyUserManager->CurrentIslandId();
        std::optional<IslandSaveData> stored = co_await _islandRepository.Get(islandId);
        // Having nothing stored is a normal case and yields a new record for this island, so
        // observers get a record either way.
        _islandStatus.SetValue(stored ? std::make_shared<const IslandSaveData>(std::move(*stored))
                                      : std::make_shared<const IslandSaveData>(islandId));
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        StoreLog::Warning("[IslandManager Init Exception:] ", error);
        Engine::Log::Error(std::string(kPrefix) + Engine::Log::Describe(error));
        // The error ends here, so callers see initialisation succeed with a fresh record. Only the
        // published status changes; nothing is written to the repository.
        _islandStatus.SetValue(std::make_shared<const IslandSaveData>(islandId));
    }
}

Async::Task<> IslandManager::ClearAsync() {
    co_await MainThread::Switch();
    // Storage is emptied first, so the initialisation at the end finds no record and publishes a
    // fresh one. If either deletion throws, that step is not reached and the old status stays.
    co_await _islandRepository.Clear();
    co_await _screenshotRepository.DeleteAll();
    co_await InitIslandStatusAsync();
}

Async::Task<std::shared_ptr<IslandSaveData>> IslandManager::GetIslandStatusByIdAsync(int islandId) {
    co_await MainThread::Switch();
    std::optional<IslandSaveData> stored = co_await _islandRepository.Get(islandId);
    // The caller gets an object of its own, never null. Changes to it reach storage and the
    // published status only when it is passed to Update.
    auto record = stored ? std::make_shared<IslandSaveData>(std::move(*stored))
                         : std::make_shared<IslandSaveData>();
    record->BuildIndex();
    co_return record;
}

Async::Task<> IslandManager::UpdateAsync(std::shared_ptr<IslandSaveData> record) {
    co_await MainThread::Switch();
    // A null record is ignored without an error.
    if (!record) co_return;
    // Stored before it is published: if the write throws, observers keep the previous record.
    co_await _islandRepository.Update(*record);
    // A record of any other island is stored without touching the published status.
    if (record->islandId == _lazyUserManager->CurrentIslandId()) {
        record->BuildIndex();
        // Notification is forced because a caller may pass the same object again with changed
        // contents, and comparing pointers would show no difference.
        _islandStatus.SetValueAndForceNotify(std::move(record));
    }
}

// ---- island content

Rx::Observable<IslandManager::IslandRef> IslandManager::LoadIsland(int islandId) {
    return ValueOrEmpty(LoadIslandAsync(islandId));
}

Rx::Observable<std::shared_ptr<ZtAtlas>> IslandManager::LoadIslandZtAtlas(int islandId) {
    // The manager and the id are parameters and not captures: the closure is a temporary that is
    // gone after this statement, while a coroutine copies its parameters into its own frame. The
    // manager itself must outlive the task.
    return Rx::FromTask([](IslandManager* self, int id) -> Async::Task<std::shared_ptr<ZtAtlas>> {
        co_await MainThread::Switch();
        co_return co_await self->_islandBundleManager.LoadIslandZtAtlasAsync(
            id, IslandBundleManager::GetUIZtAtlasCatalogKey(id));
    }(this, islandId));
}

Async::Task<std::optional<IslandManager::IslandRef>> IslandManager::LoadIslandAsync(int islandId) {
    co_await MainThread::Switch();
    IslandRef current = _currentIsland.Value();
    // Asking for the island already shown starts no load and leaves the record as it is.
    if (current && current->id == islandId) co_return current;

    // Both loads start before either is awaited, so they run together.
    Assets::AssetHandle<Data::IslandData> handle = _islandBundleManager.LoadIslandAssets(islandId);
    Async::Task<IslandRef> assetTask = handle.ToTask();
    Async::Task<std::shared_ptr<ZtAtlas>> atlasTask = _islandBundleManager.LoadIslandZtAtlasAsync(
        islandId, IslandBundleManager::GetUIZtAtlasCatalogKey(islandId));

    std::exception_ptr error;
    IslandRef asset;
    std::shared_ptr<ZtAtlas> atlas;
    // Each task is awaited in its own try, so a failed asset load still waits for the sheet. By
    // the time the cleanup below runs, neither load is under way.
    try {
        asset = co_await assetTask;
    } catch (...) {
        error = std::current_exception();
    }
    try {
        atlas = co_await atlasTask;
    } catch (...) {
        // The first error is the one that gets reported; a second one is dropped.
        if (!error) error = std::current_exception();
    }

    // Tells the cleanup whether the new island became current. Once it has, a later error must not
    // release the sheet it is using.
    bool taken = false;
    if (!error) {
        try {
            co_await MainThread::Switch();
            // If either result is null without an error, nothing is replaced and the method ends
            // with an empty optional.
            if (asset && atlas) {
                // Must come before the assignments below, which overwrite the previous island and
                // its handle.
                SaveCurrentIslandForRelease();
                _currentIsland.SetValue(asset);
                _currentIslandZtAtlas = atlas;
                _islandAssetsHandle = std::move(handle);
                taken = true;
                std::optional<IslandSaveData> stored;
                try {
                    stored = co_await _islandRepository.Get(islandId);
                } catch (...) {
                    // The previous island's record must not stand for this one.
                    _islandStatus.SetValue(nullptr);
                    // Goes to the outer catch to be logged. `taken` is already true, so the sheet
                    // stays and the method still returns the new island, now with a null record.
                    throw;
                }
                _islandStatus.SetValue(
                    stored ? std::make_shared<const IslandSaveData>(std::move(*stored)) : nullptr);
                co_await MainThread::Switch();
                // Read again rather than returning `asset`, since another load may have changed
                // the current island during the awaits.
                co_return _currentIsland.Value();
            }
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (!taken) {
        // The sheet kept for an island that did not become current is freed now.
        IslandRef shown = _currentIsland.Value();
        // If island 3 is shown and loading 5 fails, the sheet of 5 is released. If an overlapping
        // load has made 5 current meanwhile, the sheet belongs to the shown island and is kept.
        if (!shown || shown->id != islandId) _islandBundleManager.ReleaseCatalogHandle(islandId);
    }
    if (!error) co_return std::nullopt;
    Engine::Log::Exception(error,
                           std::string(kPrefix) + "LoadIsland(" + std::to_string(islandId) + ")");
    // Errors are logged and not thrown. The caller gets whatever island is current, so it has to
    // compare the id to learn whether its request succeeded.
    co_return _currentIsland.Value();
}

void IslandManager::SaveCurrentIslandForRelease() {
    IslandRef current = _currentIsland.Value();
    // An invalid handle is not moved, so the first load, which has no predecessor, leaves the
    // parked fields as they were.
    if (_islandAssetsHandle.IsValid()) _lastIslandAssetsHandle = std::move(_islandAssetsHandle);
    if (current) _lastIslandData = current;
}

void IslandManager::Release(Assets::AssetHandle<Data::IslandData>& handle,
                            const IslandRef& island) {
    // The id is read first: releasing the last handle unloads the asset.
    const Data::IslandData* data = island.Get();
    const std::optional<int> islandId = data ? std::optional<int>(data->id) : std::nullopt;
    // Handle and sheet are checked separately, so one is released even when the other is missing.
    if (handle.IsValid()) handle.Release();
    if (islandId) _islandBundleManager.ReleaseCatalogHandle(*islandId);
}

void IslandManager::ReleaseLastIslandData() {
    Release(_lastIslandAssetsHandle, _lastIslandData);
}

void IslandManager::ReleaseCurrentIslandData() {
    Release(_islandAssetsHandle, _currentIsland.Value());
}

void IslandManager::RelaseCatalogHandle(int islandId) {
    _islandBundleManager.ReleaseCatalogHandle(islandId);
}

// ---- purchase

Rx::Observable<Rx::Unit> IslandManager::PurchaseIsland(int islandId, int productId,
                                                       int64_t expectedPrice) {
    return Rx::FromTask(PurchaseIslandAsync(islandId, productId, expectedPrice));
}

Async::Task<> IslandManager::PurchaseIslandAsync(int islandId, int productId,
                                                 int64_t expectedPrice) {
    std::exception_ptr error;
    try {
        co_await MainThread::WhenEnded(_lazyAPIProvider->Request(
            Endpoints::PurchaseGemProductEndpoint(productId, expectedPrice)));
    } catch (...) {
        // The error is kept for later because co_await is not allowed inside a catch handler, and
        // the recovery below has to wait for a sync.
        error = std::current_exception();
    }
    co_await MainThread::Switch();
    if (!error) {
        // Logged only once the request has succeeded; a purchase whose outcome is unknown produces
        // no event here.
        Events::AnalyticsEventExtension::Log("island_build",
                                             {{"island_id", islandId}, {"cost", expectedPrice}},
                                             _lazyEventStore.Value());
        co_return;
    }
    if (IsNetworkUnavailable(error)) {
        // The server may have taken the purchase before the answer was lost;
        // the user record shows whether it did.
        std::exception_ptr syncError;
        try {
            co_await MainThread::WhenEnded(
                _lazySyncManager->SyncUserStatus(_lazyUserManager->UserId(), false, std::nullopt));
        } catch (...) {
            syncError = std::current_exception();
        }
        // A failed sync is only logged, so it cannot take the place of the purchase error.
        if (syncError)
            Engine::Log::Exception(syncError, std::string(kPrefix) + "user sync after a purchase");
        co_await MainThread::Switch();
    }
    // Thrown even when the sync went through. A caller that sees NetworkUnavailable must look at
    // the user record before it offers the purchase again.
    std::rethrow_exception(error);
}

// ---- previews and screenshots

Rx::Observable<std::vector<IslandPreviewItemData>> IslandManager::RequestAllIslandPreviewItemData(
    std::vector<IslandProduct> products) {
    std::vector<Async::Task<IslandPreviewItemData>> previews;
    previews.reserve(products.size());
    // Every screenshot request is made before any is awaited. The continuation copies its product,
    // because the vector is gone once this function returns.
    for (const IslandProduct& product : products)
        previews.push_back(GetIslandScreenshotAsync(product.islandId)
                               .Then([product](const IslandScreenShot& screenshot) {
                                   return IslandPreviewItemData(product, screenshot);
                               }));
    return Rx::FromTask(Async::WhenAll(std::move(previews)));
}

Rx::Observable<std::vector<IslandPreviewItemData>> IslandManager::RequestAllIslandPreviewItemData(
    std::vector<int> islandIds) {
    std::vector<Async::Task<IslandPreviewItemData>> previews;
    previews.reserve(islandIds.size());
    for (int islandId : islandIds)
        previews.push_back(
            GetIslandScreenshotAsync(islandId).Then([islandId](const IslandScreenShot& screenshot) {
                return IslandPreviewItemData(islandId, screenshot);
            }));
    return Rx::FromTask(Async::WhenAll(std::move(previews)));
}

Rx::Observable<IslandPreviewItemData> IslandManager::GetIslandPreviewItemData(
    IslandProduct product) {
    return Rx::FromTask(GetIslandScreenshotAsync(product.islandId)
                            .Then([product](const IslandScreenShot& screenshot) {
                                return IslandPreviewItemData(product, screenshot);
                            }));
}

Rx::Observable<IslandPreviewItemData> IslandManager::GetIslandPreviewItemData(int islandId) {
    return Rx::FromTask(
        GetIslandScreenshotAsync(islandId).Then([islandId](const IslandScreenShot& screenshot) {
            return IslandPreviewItemData(islandId, screenshot);
        }));
}

Rx::Observable<IslandScreenShot> IslandManager::GetIslandScreenshot(int islandId) {
    return Rx::FromTask(GetIslandScreenshotAsync(islandId));
}

Async::Task<IslandScreenShot> IslandManager::GetIslandScreenshotAsync(int islandId) {
    co_await MainThread::Switch();
    // Requested before the user's image is read, so the two loads overlap. It is awaited in every
    // case, so a placeholder that cannot be loaded fails the call even when the user has a
    // screenshot.
    Async::Task<std::shared_ptr<Gfx::Sprite>> placeholder =
        _islandBundleManager.GetDefaultIslandScreenShotAsync(islandId);
    IslandScreenShot screenshot;
    screenshot.userScreenshotData = co_await _screenshotRepository.LoadImage(
        std::to_string(islandId), std::string(SaveSystem::ImageType::JPG));
    screenshot.defaultScreenshot = co_await placeholder;
    co_return screenshot;
}

Rx::Observable<Rx::Unit> IslandManager::SaveIslandScreenshot(
    int islandId, std::shared_ptr<Gfx::Texture2D> texture) {
    return Rx::FromTask(SaveIslandScreenshotAsync(islandId, std::move(texture)));
}

Async::Task<> IslandManager::SaveIslandScreenshotAsync(int islandId,
                                                       std::shared_ptr<Gfx::Texture2D> texture) {
    co_await MainThread::Switch();
    // The name and type must match those read in GetIslandScreenshotAsync: island 7 is saved and
    // looked up as "7" with the JPG type.
    co_await _screenshotRepository.SaveImage(std::to_string(islandId),
                                             std::string(SaveSystem::ImageType::JPG), texture);
}

}  // namespace Mirelo
