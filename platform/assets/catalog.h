// Catalog: the assets of one runtime, loaded by key from a content folder
// (asset_source.h gives the key rule, asset_loaders.h how a type is read).
// Reached as Catalog::Current() (a Runtime service) or through the free
// LoadAssetAsync<T>(key).
//
// Loading: LoadAssetAsync starts a load and returns its handle at once. A
// key that is already loaded as T gives a completed handle on the same asset
// at once; any other load runs in the main-thread queue of the next frame, so
// the handle completes during the next Frame() (or earlier through
// WaitForCompletion). Loads of one key asked for before it has run share one
// load. A missing key, a broken file or a type without a loader fails the
// handle with an AssetError naming the key, logged as an error; the frame goes
// on.
//
// Root: the runtime's streamingAssetsPath unless SetRoot names another folder
// (the development host and tests point it at content/ or a test folder).
//
// Threads: main thread. Handles may be released from any thread (the
// catalog's state is locked), but loaders always run on the main thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/assets/asset_handle.h"
#include "platform/assets/asset_loaders.h"

namespace Engine {
class Runtime;
class FrameLoop;
}  // namespace Engine

namespace Assets {

class Catalog {
  public:
    explicit Catalog(Engine::Runtime& runtime);
    // Pending loads fail and every asset is unloaded; handles still around
    // then hold nothing.
    ~Catalog();
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;

    // The current runtime's catalog (Engine::NoRuntimeError when none).
    static Catalog& Current();

    std::filesystem::path root() const;
    // Later loads read from `root`; assets already loaded stay as they are.
    void SetRoot(std::filesystem::path root);

    template <class T>
    AssetHandle<T> LoadAssetAsync(std::string key) {
        return AssetHandle<T>(
            Start(std::move(key), typeid(T), Loaders::Find<T>(), Engine::TypeName<T>()));
    }

    // References held on the key over all types; 0 once unloaded.
    int ReferenceCount(std::string_view key) const;
    // Whether the key is loaded as some type.
    bool IsLoaded(std::string_view key) const;
    // Keys loaded or loading.
    size_t EntryCount() const;

    // Resources (resources.h) cached by this catalog that nothing outside
    // holds any more are dropped; answers how many. Catalog assets need no
    // sweep: they unload with their last handle.
    size_t UnloadUnusedAssets();

    // The resource cache behind Resources::Load.
    std::shared_ptr<void> LoadResource(std::string_view path, std::type_index type,
                                       std::optional<Detail::ErasedLoader> loader,
                                       const std::string& typeName);

  private:
    std::shared_ptr<Detail::Entry> Start(std::string key, std::type_index type,
                                         std::optional<Detail::ErasedLoader> loader,
                                         std::string typeName);

    Engine::FrameLoop& _loop;
    std::shared_ptr<Detail::CatalogCore> _core;
};

// Catalog::Current().LoadAssetAsync<T>(key).
template <class T>
AssetHandle<T> LoadAssetAsync(std::string key) {
    return Catalog::Current().LoadAssetAsync<T>(std::move(key));
}

}  // namespace Assets
