// Lazy<T>: a service reference resolved on first use, by default through
// DIContainer::instance().GetObject<T>(). Holders make it in their
// constructor (field `_lazy<Type>`) so building a service never builds the
// services it only uses later.
//
// Thread-safe: the producer runs once, and threads that use a fresh
// reference at the same moment wait for its result. A producer that throws
// leaves the reference unresolved; the next use tries again. A null result
// is kept like any other.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>

#include "core/container/di_container.h"

namespace Mirelo {

template <class T>
class Lazy {
  public:
    using Producer = std::function<T*()>;

    // Resolves through the process-wide container.
    Lazy() : _producer([] { return DIContainer::instance().GetObject<T>(); }) {}
    // Resolves through `container`, which must outlive the first use.
    explicit Lazy(DIContainer& container)
        : _producer([&container] { return container.GetObject<T>(); }) {}
    // Resolves through any producer, such as a member of another service.
    explicit Lazy(Producer producer) : _producer(std::move(producer)) {}

    Lazy(const Lazy&) = delete;
    Lazy& operator=(const Lazy&) = delete;

    T* Value() {
        if (_created.load(std::memory_order_acquire)) return _value;
        std::lock_guard lock(_mutex);
        if (!_created.load(std::memory_order_relaxed)) {
            _value = _producer ? _producer() : nullptr;
            _created.store(true, std::memory_order_release);
        }
        return _value;
    }

    bool IsValueCreated() const { return _created.load(std::memory_order_acquire); }

    T* operator->() { return Value(); }
    T& operator*() { return *Value(); }

  private:
    Producer _producer;
    std::mutex _mutex;
    std::atomic<bool> _created{false};
    T* _value = nullptr;
};

}  // namespace Mirelo
