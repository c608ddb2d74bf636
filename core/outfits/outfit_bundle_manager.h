// OutfitBundleManager: the content key of a mascot outfit and the start of
// its load.
#pragma once

#include "foundation/data/outfit_data.h"
#include "platform/assets/asset_handle.h"

namespace Mirelo {

class OutfitBundleManager {
  public:
    // Starts loading "outfit_{id}/data/outfit_{id}.asset"; the handle is the
    // caller's. Main thread.
    Assets::AssetHandle<Data::OutfitData> LoadOutfitAssets(int outfitId);
};

}  // namespace Mirelo
