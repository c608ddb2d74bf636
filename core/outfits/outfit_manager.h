// OutfitManager: the mascot's outfit in use. LoadOutfit makes an outfit
// current, loading its content asset when it is not the current one; the
// previous outfit's handle is kept until the home screen has shown the new
// outfit and calls ReleaseLastOutfitData. Only one previous handle is kept:
// when another outfit becomes current first, the older previous handle is
// released then, so no handle is ever dropped while still counted.
//
// Threads: LoadOutfit may be called from any thread; its work runs on the
// main thread (at once when called there, else at the next queue drain),
// where CurrentOutfit and the handles change. The load starts at the call;
// the stream it returns yields the outfit once and completes, replayed to
// every subscriber, or fails with the load's error (nothing changes then).
// ReleaseLastOutfitData belongs to the main thread.
#pragma once

#include <memory>
#include <optional>

#include "core/outfits/outfit_bundle_manager.h"
#include "foundation/data/outfit_data.h"
#include "platform/assets/asset_handle.h"
#include "platform/async/task.h"
#include "platform/rx/observable.h"
#include "platform/rx/reactive_property.h"

namespace Mirelo {

class OutfitManager {
  public:
    using OutfitRef = Assets::AssetRef<Data::OutfitData>;

    OutfitManager();
    ~OutfitManager();
    OutfitManager(const OutfitManager&) = delete;
    OutfitManager& operator=(const OutfitManager&) = delete;

    // Empty at first, and reads as empty once the engine has unloaded it.
    Rx::ReadOnlyReactiveProperty<OutfitRef> CurrentOutfit() const {
        return _currentOutfit.AsReadOnly();
    }

    Rx::Observable<OutfitRef> LoadOutfit(int outfitId);
    // Releases the previous outfit's handle when it still holds its asset.
    void ReleaseLastOutfitData();

    // Whether a previous outfit's handle is still held; for tests and tools.
    bool HasLastOutfitHandle() const { return _lastOutfitAssetsHandle.IsValid(); }

  private:
    Async::Task<std::optional<OutfitRef>> LoadOutfitAsync(int outfitId);

    OutfitBundleManager _outfitBundleManager;
    Rx::ReactiveProperty<OutfitRef> _currentOutfit;
    Assets::AssetHandle<Data::OutfitData> _outfitAssetsHandle;
    Assets::AssetHandle<Data::OutfitData> _lastOutfitAssetsHandle;
    // Cleared when the manager goes, so a load that ends later touches nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Mirelo
