/*
 * Holds the mutex-guarded table of type-erased loaders behind the Loaders templates, keyed by C++
 * type, and turns JSON errors into load errors.
 */
#include "platform/assets/asset_loaders.h"

#include <mutex>
#include <unordered_map>

namespace Assets::Detail {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, ErasedLoader> loaders;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterErased(std::type_index type, ErasedLoader loader) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.loaders.insert_or_assign(type, std::move(loader));
}

bool UnregisterErased(std::type_index type) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.loaders.erase(type) > 0;
}

std::optional<ErasedLoader> FindErased(std::type_index type) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.loaders.find(type);
    if (it == r.loaders.end()) return std::nullopt;
    // Returns a copy, so the loader runs with the mutex free. A sub-asset loader looks up its
    // container's loader while running, which would deadlock on this non-recursive mutex if it
    // were still held.
    return it->second;
}

void ThrowJsonLoadError(const AssetSource& source, std::string_view typeName,
                        const std::exception& error) {
    // Only the what() text of the JSON error is carried over.
    throw AssetLoadError(source.key, typeName, error.what());
}

}  // namespace Assets::Detail
