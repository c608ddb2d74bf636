/*
 * Switches the outfit in use with a coroutine that hops to the main thread, awaits the asset and
 * then moves the handles along, current to last and new to current. LoadOutfit wraps that
 * coroutine as a stream. ReleaseLastOutfitData empties the last slot.
 */
#include "core/outfits/outfit_manager.h"

#include <memory>
#include <utility>

#include "core/state/main_thread.h"
#include "platform/rx/task_conversions.h"

namespace Mirelo {

OutfitManager::OutfitManager() = default;

OutfitManager::~OutfitManager() {
    *_alive = false;
}

Rx::Observable<OutfitManager::OutfitRef> OutfitManager::LoadOutfit(int outfitId) {
    // An empty result, from a destroyed manager or a null asset, is filtered out, so the stream
    // yields no value then.
    return Rx::FromTask(LoadOutfitAsync(outfitId))
        .Where([](const std::optional<OutfitRef>& outfit) { return outfit.has_value(); })
        .Select([](const std::optional<OutfitRef>& outfit) { return *outfit; });
}

Async::Task<std::optional<OutfitManager::OutfitRef>> OutfitManager::LoadOutfitAsync(int outfitId) {
    // The coroutine keeps its own share of the flag because the manager may be destroyed during a
    // co_await; after a wait, members may be touched only once *alive has been read as true.
    std::shared_ptr<bool> alive = _alive;
    co_await MainThread::Switch();
    if (!*alive) co_return std::nullopt;
    OutfitRef current = _currentOutfit.Value();
    if (current && current->id == outfitId) co_return current;

    Assets::AssetHandle<Data::OutfitData> handle = _outfitBundleManager.LoadOutfitAssets(outfitId);
    OutfitRef loaded = co_await handle.ToTask();
    co_await MainThread::Switch();
    if (!*alive || !loaded) co_return std::nullopt;

    // Assigning over the previous slot drops its reference, so an outfit that
    // was never released does not stay loaded.
    if (_outfitAssetsHandle.IsValid()) _lastOutfitAssetsHandle = std::move(_outfitAssetsHandle);
    // The old handle has already moved to the last slot, so a subscriber that calls
    // ReleaseLastOutfitData from this notification releases the previous outfit.
    _currentOutfit.SetValue(loaded);
    _outfitAssetsHandle = std::move(handle);
    co_return _currentOutfit.Value();
}

void OutfitManager::ReleaseLastOutfitData() {
    if (_lastOutfitAssetsHandle.IsValid()) _lastOutfitAssetsHandle.Release();
}

}  // namespace Mirelo
