/*
 * Keeps one shared, reference-counted entry per key and type, and a separate cache of resources.
 * Start creates a Pending entry and posts RunLoad to the frame loop; RunLoad moves it to Loading,
 * calls the loader without the lock, then settles it as Succeeded or Failed. Release can overtake
 * this at any stage, and the destructor marks the entries still cached ShutDown, so RunLoad checks
 * the state again before it stores a result. Entry state and both caches are guarded by
 * EntryMutex, which must not be held while loaders or asset destructors run, since they may call
 * back into this code.
 */
#include "platform/assets/catalog.h"

#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/assets/resources.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Assets {

namespace Detail {

// Owned by the Catalog, while entries refer to it weakly: a handle that outlives the catalog finds
// no core and leaves the caches alone.
class CatalogCore {
  public:
    using Key = std::pair<std::string, std::type_index>;

    // All guarded by EntryMutex().
    std::filesystem::path root;
    std::map<Key, std::shared_ptr<Entry>> entries;
    // A resource has no count of its own; UnloadUnusedAssets reads the shared_ptr's use count
    // instead.
    std::map<Key, std::shared_ptr<void>> resources;

    // Forgets the entry when it is still the one cached under its key.
    void Forget(const Entry& entry) {
        // The caller must already hold EntryMutex, which is not recursive.
        auto it = entries.find(Key(entry.key, entry.type));
        if (it != entries.end() && it->second.get() == &entry) entries.erase(it);
    }
};

namespace {

std::exception_ptr ReleasedBeforeLoaded(const Entry& entry) {
    return std::make_exception_ptr(
        AssetLoadError(entry.key, entry.typeName, "it was released before it finished loading"));
}

// Runs the loader of a pending entry (outside the lock) and settles it.
void RunLoad(const std::shared_ptr<Entry>& entry) {
    ErasedLoader loader;
    std::filesystem::path root;
    {
        std::lock_guard lock(EntryMutex());
        // The queued run ends here when RunNow has already loaded the entry, or when it was
        // released or shut down first.
        if (entry->state != EntryState::Pending) return;
        auto core = entry->core.lock();
        if (!core) return;
        // Claims the load: a second RunLoad for this entry, even one made from inside its own
        // loader, now returns at the check above.
        entry->state = EntryState::Loading;
        // Loader and root are copied so that the work below needs no lock. The root is the one set
        // when the load runs, not when it was asked for.
        loader = entry->loader;
        root = core->root;
    }

    std::shared_ptr<void> asset;
    std::exception_ptr error;
    // After this block exactly one of asset and error is set, because a null result is turned into
    // an error too.
    try {
        if (!loader.load)
            throw AssetLoadError(entry->key, entry->typeName, "no loader is known for it");
        std::string why;
        auto parsed = ParseKey(entry->key, &why);
        if (!parsed) throw AssetNotFoundError(entry->key, why);
        if (!parsed->subAsset.empty() && !loader.options.subAssets)
            throw AssetLoadError(entry->key, entry->typeName,
                                 "the type has no parts that a key can name in brackets");
        AssetSource source{entry->key, parsed->mainKey, parsed->subAsset,
                           ResolveKeyFile(root, parsed->mainKey)};
        // Loaders that need no file still run with an empty path and decide for themselves whether
        // the key is known.
        if (loader.options.needsFile && !source.HasFile())
            throw AssetNotFoundError(
                entry->key, "no file or folder with an index.json under '" + root.string() + "'");
        asset = loader.load(source);
        if (!asset) throw AssetLoadError(entry->key, entry->typeName, "its loader gave nothing");
    } catch (...) {
        error = std::current_exception();
        asset.reset();
    }

    std::shared_ptr<void> discarded;
    bool settled = false;
    {
        std::lock_guard lock(EntryMutex());
        // The state may have changed while the lock was free; only an entry still Loading may take
        // the result.
        if (entry->state == EntryState::Loading) {
            settled = true;
            if (asset) {
                entry->asset = std::move(asset);
                entry->state = EntryState::Succeeded;
                // Stored after the asset is in place, with release order, so that a thread that
                // reads true with acquire order also sees the asset.
                entry->loaded.store(true, std::memory_order_release);
            } else {
                entry->error = error;
                entry->state = EntryState::Failed;
                // Not cached: the next load of the key tries again.
                if (auto core = entry->core.lock()) core->Forget(*entry);
            }
        } else {
            // Released or shut down while the loader ran.
            discarded = std::move(asset);
        }
    }
    // Destroyed after the lock is gone, as the asset's destructor may release handles and so lock
    // the mutex again.
    discarded.reset();
    // A release or shutdown completes `done` on its own as well, hence the Try form. A loader
    // error is not logged here, since the load was given up.
    if (!settled) {
        entry->done.TrySetException(ReleasedBeforeLoaded(*entry));
        return;
    }
    if (error) {
        Engine::Log::Error("[Assets] " + Engine::Log::Describe(error));
        entry->done.TrySetException(error);
    } else {
        entry->done.TrySetResult();
    }
}

}  // namespace

// One mutex serves every catalog in the process, because entries can outlive the catalog that made
// them and still need a lock.
std::mutex& EntryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Only the count changes: a reference added to an entry that was already unloaded does not bring
// its asset back.
void Retain(Entry& entry) {
    std::lock_guard lock(EntryMutex());
    ++entry.refs;
}

// Drops one reference, and the last one unloads the asset or cancels the load. With two handles
// the count goes 2, 1 and returns early; the second call reaches 0 and goes on to the switch.
void Release(const std::shared_ptr<Entry>& entry) {
    std::shared_ptr<void> unloaded;
    bool cancelled = false;
    {
        std::lock_guard lock(EntryMutex());
        if (entry->refs <= 0 || --entry->refs > 0) return;
        auto core = entry->core.lock();
        switch (entry->state) {
            case EntryState::Pending:
            case EntryState::Loading:
                cancelled = true;
                // A loader that is running now is not interrupted; RunLoad sees the changed state
                // afterwards and throws its result away.
                entry->state = EntryState::Released;
                if (core) core->Forget(*entry);
                break;
            case EntryState::Succeeded:
                entry->state = EntryState::Released;
                entry->loaded.store(false, std::memory_order_release);
                unloaded = std::move(entry->asset);
                if (core) core->Forget(*entry);
                break;
            // A Failed entry left the cache in RunLoad, and a ShutDown one lost its asset in the
            // catalog's destructor, so nothing remains to undo.
            default:
                break;
        }
    }
    // Outside the lock: an asset's destructor may release handles of its own.
    unloaded.reset();
    if (cancelled) entry->done.TrySetException(ReleasedBeforeLoaded(*entry));
}

EntryState StateOf(const Entry& entry) {
    std::lock_guard lock(EntryMutex());
    return entry.state;
}

std::exception_ptr ErrorOf(const Entry& entry) {
    std::lock_guard lock(EntryMutex());
    return entry.error;
}

// The lock covers only the read. The pointer stays good only as long as the caller's reference
// keeps the asset from being unloaded.
void* AssetOf(const Entry& entry) {
    std::lock_guard lock(EntryMutex());
    return entry.asset.get();
}

void RunNow(const std::shared_ptr<Entry>& entry) {
    RunLoad(entry);
    // A load that RunLoad has just run is settled by now, so Loading means that an outer RunLoad
    // of the same entry is still in its loader. Waiting could never end, so this logs and returns.
    if (StateOf(*entry) == EntryState::Loading)
        Engine::Log::Error("[Assets] the asset '" + entry->key +
                           "' was waited for while its own loader ran");
}

void WarnInvalidRelease(const std::string& key) {
    Engine::Log::Warning("[Assets] Release of the asset '" + key +
                         "' ignored: the handle holds nothing (released already, or never "
                         "loaded)");
}

// Resources registered in code, for the whole process.
namespace {
struct ResourceRegistry {
    std::mutex mutex;
    std::unordered_map<std::string, ResourceFactory> factories;
};
ResourceRegistry& TheResourceRegistry() {
    static ResourceRegistry registry;
    return registry;
}
}  // namespace

// Registering a path again replaces its earlier factory.
void RegisterResource(std::string path, ResourceFactory factory) {
    auto& r = TheResourceRegistry();
    std::lock_guard lock(r.mutex);
    r.factories.insert_or_assign(std::move(path), std::move(factory));
}

bool UnregisterResource(std::string_view path) {
    auto& r = TheResourceRegistry();
    std::lock_guard lock(r.mutex);
    return r.factories.erase(std::string(path)) > 0;
}

// Returns a copy, so the factory is called without the registry's lock and may itself register or
// find resources.
std::optional<ResourceFactory> FindResource(std::string_view path) {
    auto& r = TheResourceRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.factories.find(std::string(path));
    if (it == r.factories.end()) return std::nullopt;
    return it->second;
}

}  // namespace Detail

Catalog::Catalog(Engine::Runtime& runtime)
    : _loop(runtime.loop()), _core(std::make_shared<Detail::CatalogCore>()) {
    _core->root = runtime.application().streamingAssetsPath();
}

// Works in two steps: under the lock the entries are marked and emptied, then assets are destroyed
// and waiting tasks failed without it. Handles released by those destructors meet the ShutDown
// state and change only their count.
Catalog::~Catalog() {
    std::vector<std::shared_ptr<Detail::Entry>> pending;
    std::vector<std::shared_ptr<void>> dropped;
    {
        std::lock_guard lock(Detail::EntryMutex());
        for (auto& [key, entry] : _core->entries) {
            // Loads not yet settled are kept here, because clearing the map may drop the last
            // reference to them.
            if (entry->state == Detail::EntryState::Pending ||
                entry->state == Detail::EntryState::Loading)
                pending.push_back(entry);
            entry->state = Detail::EntryState::ShutDown;
            entry->loaded.store(false, std::memory_order_release);
            dropped.push_back(std::move(entry->asset));
        }
        _core->entries.clear();
        for (auto& [key, resource] : _core->resources)
            dropped.push_back(std::move(resource));
        _core->resources.clear();
    }
    dropped.clear();
    for (auto& entry : pending)
        entry->done.TrySetException(std::make_exception_ptr(AssetLoadError(
            entry->key, entry->typeName, "the catalog shut down before it finished loading")));
}

Catalog& Catalog::Current() {
    return Engine::Runtime::Current().Service<Catalog>();
}

std::filesystem::path Catalog::root() const {
    std::lock_guard lock(Detail::EntryMutex());
    return _core->root;
}

void Catalog::SetRoot(std::filesystem::path root) {
    std::lock_guard lock(Detail::EntryMutex());
    // Loads still queued are affected as well, since RunLoad reads the root only when it runs.
    _core->root = std::move(root);
}

std::shared_ptr<Detail::Entry> Catalog::Start(std::string key, std::type_index type,
                                              std::optional<Detail::ErasedLoader> loader,
                                              std::string typeName) {
    std::shared_ptr<Detail::Entry> entry;
    {
        std::lock_guard lock(Detail::EntryMutex());
        auto it = _core->entries.find(Detail::CatalogCore::Key(key, type));
        if (it != _core->entries.end()) {
            // A cached entry is Pending, Loading or Succeeded, as failed ones are removed, so
            // joining it is right in each state and no second run is posted.
            ++it->second->refs;
            return it->second;
        }
        // A missing loader is not refused here: the empty one makes RunLoad fail the handle, so
        // the caller sees it like any other load error.
        entry = std::make_shared<Detail::Entry>(key, type, loader.value_or(Detail::ErasedLoader{}),
                                                std::move(typeName));
        entry->core = _core;
        entry->refs = 1;
        _core->entries.emplace(Detail::CatalogCore::Key(std::move(key), type), entry);
    }
    // The queue holds the entry weakly, so one released before the next frame can be freed at once
    // instead of waiting for its turn.
    _loop.Post([weak = std::weak_ptr<Detail::Entry>(entry)] {
        if (auto e = weak.lock()) Detail::RunLoad(e);
    });
    return entry;
}

// Compares the key as written, so references to "sheet[icon]" are not counted under "sheet".
int Catalog::ReferenceCount(std::string_view key) const {
    std::lock_guard lock(Detail::EntryMutex());
    int count = 0;
    for (const auto& [k, entry] : _core->entries)
        if (k.first == key) count += entry->refs;
    return count;
}

bool Catalog::IsLoaded(std::string_view key) const {
    std::lock_guard lock(Detail::EntryMutex());
    for (const auto& [k, entry] : _core->entries)
        if (k.first == key && entry->state == Detail::EntryState::Succeeded) return true;
    return false;
}

size_t Catalog::EntryCount() const {
    std::lock_guard lock(Detail::EntryMutex());
    return _core->entries.size();
}

size_t Catalog::UnloadUnusedAssets() {
    std::vector<std::shared_ptr<void>> dropped;
    {
        std::lock_guard lock(Detail::EntryMutex());
        for (auto it = _core->resources.begin(); it != _core->resources.end();) {
            // A use count of 1 is the cache's own reference. A resource held only by another one
            // dropped in this sweep still counts 2 here and goes in a later sweep.
            if (it->second.use_count() == 1) {
                // Moved out before the erase so that destructors run when `dropped` goes out of
                // scope, after the lock.
                dropped.push_back(std::move(it->second));
                it = _core->resources.erase(it);
            } else {
                ++it;
            }
        }
    }
    return dropped.size();
}

// Loads at once on the calling thread, without the queue. Something missing gives a quiet null; a
// wrong type, bad path or broken file is logged and gives null too. Neither is cached, so the next
// call tries again.
std::shared_ptr<void> Catalog::LoadResource(std::string_view path, std::type_index type,
                                            std::optional<Detail::ErasedLoader> loader,
                                            const std::string& typeName) {
    const Detail::CatalogCore::Key cacheKey(std::string(path), type);
    std::filesystem::path root;
    {
        std::lock_guard lock(Detail::EntryMutex());
        auto it = _core->resources.find(cacheKey);
        if (it != _core->resources.end()) return it->second;
        root = _core->root / std::string(Resources::kFolder);
    }

    std::shared_ptr<void> resource;
    try {
        // Resources registered in code come before files, and their paths are not put through
        // ParseKey.
        if (auto factory = Detail::FindResource(path)) {
            if (factory->type != type)
                throw AssetLoadError(std::string(path), typeName,
                                     "the resource is registered as " + factory->typeName);
            resource = factory->make();
        } else {
            std::string why;
            auto parsed = ParseKey(path, &why);
            if (!parsed || !parsed->subAsset.empty())
                throw AssetLoadError(std::string(path), typeName,
                                     parsed ? "resources have no sub-assets" : why);
            AssetSource source{
                std::string(path), parsed->mainKey, {}, ResolveResourceFile(root, parsed->mainKey)};
            if (!loader) {
                // Content that exists but cannot be read as this type is an error worth logging;
                // no content at all is merely missing.
                if (source.HasFile())
                    throw AssetLoadError(source.key, typeName, "no loader is known for it");
                return nullptr;
            }
            if (loader->options.needsFile && !source.HasFile()) return nullptr;
            resource = loader->load(source);
        }
    } catch (const AssetNotFoundError&) {
        return nullptr;
    } catch (...) {
        Engine::Log::Error("[Assets] " + Engine::Log::Describe(std::current_exception()));
        return nullptr;
    }
    if (!resource) return nullptr;

    // `resource` is declared before this lock, so a duplicate that loses is destroyed after the
    // mutex is free.
    std::lock_guard lock(Detail::EntryMutex());
    // A loader may have loaded the same resource meanwhile; the first one stays.
    auto [it, inserted] = _core->resources.emplace(cacheKey, resource);
    return it->second;
}

}  // namespace Assets
