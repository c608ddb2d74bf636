/*
 * Turns asset sources into sheets, sprites and textures, and registers the loaders that do so. A
 * sheet load looks for a living sheet under the canonical path of its index file, and reads the
 * index and then the image only when there is none; sprites are looked up by name in the loaded
 * sheet. JSON errors and GfxErrors are rethrown as AssetLoadError with the asset's key.
 */
#include "platform/gfx/scene/asset_loaders.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/assets/asset_error.h"
#include "platform/assets/asset_loaders.h"
#include "platform/engine/object.h"
#include "platform/gfx/gfx_error.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_sheet.h"
#include "platform/gfx/texture_2d.h"

namespace Gfx {

namespace {

// Sheets alive anywhere, by index file: the sprites of "sheet[a]" and
// "sheet[b]" and the sheet itself then share one texture (and batch),
// however many loads asked for them.
struct SheetCache {
    // Held for lookups and inserts only, not while files are read and decoded.
    std::mutex mutex;
    // Weak, so the cache keeps no sheet alive; its users own it.
    std::map<std::string, std::weak_ptr<SpriteSheet>> sheets;
};

SheetCache& TheSheetCache() {
    static SheetCache cache;
    return cache;
}

std::shared_ptr<SpriteSheet> ReadSheet(const Assets::AssetSource& source) {
    const std::string index = source.ReadText();
    std::string image;
    try {
        auto json = nlohmann::json::parse(index);
        // An index such as {"image": 5} passes through here with the name left empty, and so gets
        // the error below instead of a JSON type error.
        if (json.is_object() && json.contains("image") && json["image"].is_string()) {
            image = json["image"].get<std::string>();
        }
    } catch (const nlohmann::json::exception& error) {
        throw Assets::AssetLoadError(source.key, Engine::TypeName<SpriteSheet>(),
                                     std::string("its index is not JSON: ") + error.what());
    }
    if (image.empty()) {
        throw Assets::AssetLoadError(source.key, Engine::TypeName<SpriteSheet>(),
                                     "its index names no \"image\"");
    }
    try {
        // A copy keeps the key and other fields of the source; only the path moves on to the
        // image.
        Assets::AssetSource imageSource = source;
        imageSource.path = source.Resolve(image);
        return SpriteSheet::Load(source.mainKey, imageSource.ReadBytes(), index);
    } catch (const GfxError& error) {
        throw Assets::AssetLoadError(source.key, Engine::TypeName<SpriteSheet>(), error.what());
    }
}

std::shared_ptr<SpriteSheet> LoadSheet(const Assets::AssetSource& source) {
    // Resolves dots and links, so "ui/../ui/index.json" and "ui/index.json" share one entry.
    const std::string path = std::filesystem::weakly_canonical(source.path).string();
    SheetCache& cache = TheSheetCache();
    {
        std::lock_guard lock(cache.mutex);
        auto it = cache.sheets.find(path);
        if (it != cache.sheets.end()) {
            // Null once the last user has let go of the sheet; the load then reads it afresh.
            if (auto alive = it->second.lock()) return alive;
        }
    }
    auto sheet = ReadSheet(source);
    std::lock_guard lock(cache.mutex);
    // Sweeps out dead entries at each insert, so the map does not grow with every sheet ever
    // loaded.
    std::erase_if(cache.sheets, [](const auto& entry) { return entry.second.expired(); });
    cache.sheets[path] = sheet;
    return sheet;
}

std::shared_ptr<Texture2D> LoadTexture(const Assets::AssetSource& source) {
    try {
        return Texture2D::FromImage(source.ReadBytes(), source.key);
    } catch (const GfxError& error) {
        throw Assets::AssetLoadError(source.key, Engine::TypeName<Texture2D>(), error.what());
    }
}

// Installed when this file is linked in; the registry is a function-local
// static, so this is safe before main.
[[maybe_unused]] const bool g_registered = [] {
    RegisterAssetLoaders();
    return true;
}();

}  // namespace

void RegisterAssetLoaders() {
    Assets::Loaders::Register<SpriteSheet>(LoadSheet);
    Assets::Loaders::RegisterSubAsset<SpriteSheet, Sprite>(
        [](SpriteSheet& sheet, std::string_view name) { return sheet.Find(name).get(); });
    Assets::Loaders::Register<Texture2D>(LoadTexture);
}

}  // namespace Gfx
