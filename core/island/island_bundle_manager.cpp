/*
 * Derives asset keys from island ids, starts the loads and tracks the sheet handles in a map by
 * island id. The observable methods only wrap their Async counterparts, so the loading logic sits
 * in the tasks. A handle enters the map as soon as its load starts, and it leaves through a newer
 * load for the same island or through ReleaseCatalogHandle.
 */
#include "core/island/island_bundle_manager.h"

#include <stdexcept>
#include <utility>

#include "platform/assets/catalog.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_sheet.h"
#include "platform/rx/task_conversions.h"

namespace Mirelo {

std::string IslandBundleManager::GetUIZtAtlasCatalogKey(int islandId) {
    return "island_" + std::to_string(islandId) + "_ui";
}

std::string IslandBundleManager::GetDefaultIslandScreenShotKey(int islandId) {
    // The same name stands before and inside the brackets: island 3 gives
    // "placeholder_island_3[placeholder_island_3]".
    const std::string name = "placeholder_island_" + std::to_string(islandId);
    return name + "[" + name + "]";
}

Assets::AssetHandle<Data::IslandData> IslandBundleManager::LoadIslandAssets(int islandId) {
    return Assets::LoadAssetAsync<Data::IslandData>(Data::IslandData::AssetKey(islandId));
}

Rx::Observable<std::shared_ptr<ZtAtlas>> IslandBundleManager::LoadIslandZtAtlas(int islandId,
                                                                                std::string key) {
    return Rx::FromTask(LoadIslandZtAtlasAsync(islandId, std::move(key)));
}

Async::Task<std::shared_ptr<ZtAtlas>> IslandBundleManager::LoadIslandZtAtlasAsync(int islandId,
                                                                                  std::string key) {
    Assets::AssetHandle<Gfx::SpriteSheet> handle =
        Assets::LoadAssetAsync<Gfx::SpriteSheet>(std::move(key));
    // The task is taken before the handle moves into the map. The new load also starts before the
    // old handle is released, so reloading the same key never leaves the sheet without a handle.
    Async::Task<Assets::AssetRef<Gfx::SpriteSheet>> loaded = handle.ToTask();
    auto it = _spritesHandleDictionary.find(islandId);
    if (it != _spritesHandleDictionary.end()) {
        if (it->second.IsValid()) it->second.Release();
        it->second = std::move(handle);
    } else {
        _spritesHandleDictionary.emplace(islandId, std::move(handle));
    }
    // The entry is stored before the load ends, so a failed load leaves it in the map until it is
    // replaced or released.
    return loaded.Then([](const Assets::AssetRef<Gfx::SpriteSheet>& sheet) {
        // operator* throws naming the key when the sheet went away meanwhile.
        return std::make_shared<ZtAtlas>((*sheet).sprites());
    });
}

Rx::Observable<std::shared_ptr<Gfx::Sprite>> IslandBundleManager::GetDefaultIslandScreenShot(
    int islandId) {
    return Rx::FromTask(GetDefaultIslandScreenShotAsync(islandId));
}

Async::Task<std::shared_ptr<Gfx::Sprite>> IslandBundleManager::GetDefaultIslandScreenShotAsync(
    int islandId) {
    // Shared so that the continuation can keep the handle after this function returns.
    auto handle = std::make_shared<Assets::AssetHandle<Gfx::Sprite>>(
        Assets::LoadAssetAsync<Gfx::Sprite>(GetDefaultIslandScreenShotKey(islandId)));
    // The result uses shared_ptr's aliasing constructor: it points at the sprite but shares
    // ownership of the handle.
    return handle->ToTask().Then([handle](const Assets::AssetRef<Gfx::Sprite>& sprite) {
        // The sprite keeps its handle, so the sheet stays loaded while it is held.
        return std::shared_ptr<Gfx::Sprite>(handle, &*sprite);
    });
}

void IslandBundleManager::ReleaseCatalogHandle(int islandId) {
    auto it = _spritesHandleDictionary.find(islandId);
    // An island without an entry is no error, so releasing twice does no harm.
    if (it == _spritesHandleDictionary.end()) return;
    if (it->second.IsValid()) it->second.Release();
    _spritesHandleDictionary.erase(it);
}

bool IslandBundleManager::HasCatalogHandle(int islandId) const {
    auto it = _spritesHandleDictionary.find(islandId);
    return it != _spritesHandleDictionary.end() && it->second.IsValid();
}

}  // namespace Mirelo
