// IslandBundleManager: the content keys of an island and the handles of the
// islands' UI sprite sheets, one per island id. The island's content asset
// handle goes to the caller; the sheet handles stay here until released.
//
//   content asset       "island_{0}_island/data/data.asset"
//   UI sprite sheet     "island_{0}_ui"
//   placeholder sprite  "placeholder_island_{0}[placeholder_island_{0}]"
//
// Loading a sheet again for an island releases the handle it replaces, and
// ReleaseCatalogHandle releases only that island's entry, so no handle is
// ever dropped without its release. Main thread (assets load there).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/island/zt_atlas.h"
#include "foundation/data/island_data.h"
#include "platform/assets/asset_handle.h"
#include "platform/async/task.h"
#include "platform/gfx/fwd.h"
#include "platform/rx/observable.h"

namespace Mirelo {

class IslandBundleManager {
  public:
    IslandBundleManager() = default;
    IslandBundleManager(const IslandBundleManager&) = delete;
    IslandBundleManager& operator=(const IslandBundleManager&) = delete;

    static std::string GetUIZtAtlasCatalogKey(int islandId);
    static std::string GetDefaultIslandScreenShotKey(int islandId);

    // Starts loading the island's content asset; the handle is the caller's.
    Assets::AssetHandle<Data::IslandData> LoadIslandAssets(int islandId);

    // Starts loading all sprites of the sheet `key` and keeps the handle under
    // `islandId` (releasing one kept there before); yields a ZtAtlas over the
    // sheet's sprites, or fails with the load's error.
    Rx::Observable<std::shared_ptr<ZtAtlas>> LoadIslandZtAtlas(int islandId, std::string key);
    Async::Task<std::shared_ptr<ZtAtlas>> LoadIslandZtAtlasAsync(int islandId, std::string key);

    // The island's placeholder sprite; fails when it cannot be loaded.
    Rx::Observable<std::shared_ptr<Gfx::Sprite>> GetDefaultIslandScreenShot(int islandId);
    Async::Task<std::shared_ptr<Gfx::Sprite>> GetDefaultIslandScreenShotAsync(int islandId);

    // Releases the island's sheet handle when it is still valid and removes
    // its entry; the other islands' entries stay.
    void ReleaseCatalogHandle(int islandId);

    // Whether a handle that still holds its reference is kept for the island.
    bool HasCatalogHandle(int islandId) const;

  private:
    std::map<int, Assets::AssetHandle<Gfx::SpriteSheet>> _spritesHandleDictionary;
};

}  // namespace Mirelo
