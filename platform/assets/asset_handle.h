// AssetHandle<T>: one counted reference on an asset loaded by key, and
// AssetRef<T>: a weak view of the loaded asset.
//
// Counting: every handle that IsValid() holds one reference. Copying a valid
// handle (or Retain()) adds one; Release(), destroying the handle or
// assigning over it drops it. When the last reference of a key goes the
// asset is unloaded at once: its AssetRefs read as empty and a later load
// reads the content again. Releasing a handle that holds nothing (released
// already, empty, or from a catalog that shut down) logs a warning and does
// nothing.
//
// A failed load still counts while its handle lives, but it is not cached: a
// later load of the key tries again.
//
// Threads: handles may be copied, released and dropped on any thread;
// WaitForCompletion runs loaders and belongs to the main thread.
#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>

#include "platform/assets/asset_loaders.h"
#include "platform/async/task.h"

namespace Assets {

enum class AssetStatus {
    None,       // empty or released: holds nothing
    Pending,    // the load has not run yet
    Succeeded,  // Result() holds the asset
    Failed,     // Error() tells why
};

namespace Detail {

class CatalogCore;

enum class EntryState { Pending, Loading, Succeeded, Failed, Released, ShutDown };

// One key loaded as one type. The mutable fields are guarded by EntryMutex().
struct Entry {
    Entry(std::string key, std::type_index type, ErasedLoader loader, std::string typeName)
        : key(std::move(key)),
          type(type),
          typeName(std::move(typeName)),
          loader(std::move(loader)) {}

    const std::string key;
    const std::type_index type;
    const std::string typeName;
    std::weak_ptr<CatalogCore> core;

    EntryState state = EntryState::Pending;
    int refs = 0;
    ErasedLoader loader;
    std::shared_ptr<void> asset;
    std::exception_ptr error;
    // Read without the lock by AssetRef, on any thread.
    std::atomic<bool> loaded{false};
    Async::TaskCompletionSource<void> done;
};

std::mutex& EntryMutex();
void Retain(Entry& entry);
void Release(const std::shared_ptr<Entry>& entry);
EntryState StateOf(const Entry& entry);
std::exception_ptr ErrorOf(const Entry& entry);
void* AssetOf(const Entry& entry);
// Runs a pending load on the calling thread.
void RunNow(const std::shared_ptr<Entry>& entry);
void WarnInvalidRelease(const std::string& key);

}  // namespace Detail

// Empty, or the asset of one load while that asset stays loaded; it never
// dangles. Two refs compare equal when they show the same object (an
// unloaded one compares like an empty one).
template <class T>
class AssetRef {
  public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}  // NOLINT: an empty ref reads naturally

    // A ref that owns an object made outside any catalog (tests, built-in
    // content); it stays loaded while a copy lives.
    static AssetRef Adopt(std::shared_ptr<T> object, std::string key = {}) {
        AssetRef ref;
        ref._ptr = object.get();
        ref._owned = std::move(object);
        ref._key = std::move(key);
        return ref;
    }

    T* Get() const {
        if (_owned) return _ptr;
        auto entry = _entry.lock();
        return entry && entry->loaded.load(std::memory_order_acquire) ? _ptr : nullptr;
    }
    bool IsLoaded() const { return Get() != nullptr; }
    explicit operator bool() const { return IsLoaded(); }

    // Throws std::logic_error naming the key when empty or unloaded.
    T* operator->() const { return &operator*(); }
    T& operator*() const {
        T* p = Get();
        if (!p)
            throw std::logic_error("the asset '" + _key + "' (" + Engine::TypeName<T>() +
                                   ") is not loaded");
        return *p;
    }

    const std::string& key() const { return _key; }

    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.Get() == b.Get(); }

  private:
    template <class>
    friend class AssetHandle;
    AssetRef(const std::shared_ptr<Detail::Entry>& entry, T* ptr)
        : _entry(entry), _ptr(ptr), _key(entry->key) {}

    std::weak_ptr<Detail::Entry> _entry;
    T* _ptr = nullptr;
    std::shared_ptr<T> _owned;
    std::string _key;
};

template <class T>
class AssetHandle {
  public:
    AssetHandle() = default;
    ~AssetHandle() { Drop(); }

    AssetHandle(const AssetHandle& other) : _entry(other._entry), _held(other._held) {
        if (_held) Detail::Retain(*_entry);
    }
    AssetHandle(AssetHandle&& other) noexcept
        : _entry(std::move(other._entry)), _held(std::exchange(other._held, false)) {}
    AssetHandle& operator=(const AssetHandle& other) {
        if (this != &other) {
            AssetHandle copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    AssetHandle& operator=(AssetHandle&& other) noexcept {
        if (this != &other) {
            Drop();
            _entry = std::move(other._entry);
            _held = std::exchange(other._held, false);
        }
        return *this;
    }

    // Whether this handle holds its reference.
    bool IsValid() const {
        return _held && Detail::StateOf(*_entry) != Detail::EntryState::ShutDown;
    }

    AssetStatus Status() const {
        if (!IsValid()) return AssetStatus::None;
        switch (Detail::StateOf(*_entry)) {
            case Detail::EntryState::Succeeded:
                return AssetStatus::Succeeded;
            case Detail::EntryState::Failed:
                return AssetStatus::Failed;
            case Detail::EntryState::Pending:
            case Detail::EntryState::Loading:
                return AssetStatus::Pending;
            default:
                return AssetStatus::None;
        }
    }
    bool IsDone() const {
        auto s = Status();
        return s == AssetStatus::Succeeded || s == AssetStatus::Failed;
    }

    // The asset once loaded; empty before, after a failure and once released.
    AssetRef<T> Result() const {
        if (Status() != AssetStatus::Succeeded) return {};
        return AssetRef<T>(_entry, static_cast<T*>(Detail::AssetOf(*_entry)));
    }

    // The loaded asset; throws std::logic_error naming the key when there is none.
    T* operator->() const { return Result().operator->(); }

    // Why the load failed (an AssetError for content faults); null otherwise.
    std::exception_ptr Error() const {
        return Status() == AssetStatus::Failed ? Detail::ErrorOf(*_entry) : nullptr;
    }

    // The key asked for; kept after Release for messages.
    const std::string& key() const {
        static const std::string none;
        return _entry ? _entry->key : none;
    }

    // Completes with the asset when it has loaded, or fails with the load's
    // error. Awaiting the handle itself does the same.
    Async::Task<AssetRef<T>> ToTask() const {
        if (!_entry)
            return Async::Task<AssetRef<T>>::FromException(
                std::make_exception_ptr(std::logic_error("the asset handle is empty")));
        return _entry->done.task().Then([weak = std::weak_ptr<Detail::Entry>(_entry)]() {
            auto entry = weak.lock();
            if (!entry) return AssetRef<T>();
            return AssetRef<T>(entry, static_cast<T*>(Detail::AssetOf(*entry)));
        });
    }
    auto operator co_await() const { return ToTask().operator co_await(); }

    // Runs a pending load now instead of at the next frame; main thread only.
    AssetRef<T> WaitForCompletion() const {
        if (_held && Status() == AssetStatus::Pending) Detail::RunNow(_entry);
        return Result();
    }

    // Another reference on the same asset.
    AssetHandle Retain() const { return *this; }

    void Release() {
        bool valid = IsValid();
        Drop();
        if (!valid) Detail::WarnInvalidRelease(key());
    }

  private:
    friend class Catalog;
    // Takes over a reference already counted.
    explicit AssetHandle(std::shared_ptr<Detail::Entry> entry)
        : _entry(std::move(entry)), _held(true) {}

    void Drop() {
        if (_held) {
            _held = false;
            Detail::Release(_entry);
        }
    }

    std::shared_ptr<Detail::Entry> _entry;
    bool _held = false;
};

}  // namespace Assets
