// Resources: assets by path, loaded at once (no handle, no counting). A path
// is answered by a builder registered in code for it (any thread, for the
// whole process), else by the file "<content root>/Resources/<path>" with or
// without an extension (asset_source.h), read by the type's loader; object
// templates come from the engine's template registry under the path itself.
// Loaded resources are cached per runtime until UnloadUnusedAssets finds
// nothing holding them.
//
// A missing resource gives null and logs nothing (callers say what they
// missed); a broken one, or one registered as another type, gives null and
// logs an error naming the path. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/assets/catalog.h"

namespace Assets {

namespace Detail {

struct ResourceFactory {
    std::type_index type;
    std::string typeName;
    std::function<std::shared_ptr<void>()> make;
};

void RegisterResource(std::string path, ResourceFactory factory);
bool UnregisterResource(std::string_view path);
std::optional<ResourceFactory> FindResource(std::string_view path);

}  // namespace Detail

class Resources {
  public:
    // The folder under the content root that resource files live in.
    static constexpr std::string_view kFolder = "Resources";

    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(Catalog::Current().LoadResource(
            path, typeid(T), Loaders::Find<T>(), Engine::TypeName<T>()));
    }

    // `make` builds the resource on its first load in each runtime. A path
    // registered again is replaced.
    template <class T>
    static void Register(std::string path, std::function<std::shared_ptr<T>()> make) {
        Detail::RegisterResource(
            std::move(path),
            Detail::ResourceFactory{
                typeid(T), Engine::TypeName<T>(),
                [make = std::move(make)]() -> std::shared_ptr<void> { return make(); }});
    }
    static bool Unregister(std::string_view path) { return Detail::UnregisterResource(path); }

    // Drops the current runtime's cached resources that nothing holds.
    static size_t UnloadUnusedAssets() { return Catalog::Current().UnloadUnusedAssets(); }
};

}  // namespace Assets
