/*
 * Turns an outfit id into its asset key and starts the load without waiting.
 */
#include "core/outfits/outfit_bundle_manager.h"

#include "platform/assets/catalog.h"

namespace Mirelo {

Assets::AssetHandle<Data::OutfitData> OutfitBundleManager::LoadOutfitAssets(int outfitId) {
    return Assets::LoadAssetAsync<Data::OutfitData>(Data::OutfitData::AssetKey(outfitId));
}

}  // namespace Mirelo
