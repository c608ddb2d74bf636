// Disposables: handles that end a subscription or release a resource.
//
// Disposable is a plain, copyable handle: destroying it does nothing, so a
// subscription made and forgotten keeps running until its stream ends.
// ScopedDisposable is the owner that disposes when it goes out of scope.
// Disposing is idempotent and safe from any thread.
#pragma once

#include <functional>
#include <memory>

#include "platform/rx/fwd.h"

namespace Rx {

class IDisposable {
  public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
    virtual bool IsDisposed() const = 0;
};

class Disposable {
  public:
    // An empty handle: nothing to dispose, reads as disposed.
    Disposable() = default;
    explicit Disposable(std::shared_ptr<IDisposable> impl) : _impl(std::move(impl)) {}

    // Runs the action once, at the first Dispose.
    static Disposable Create(std::function<void()> action);
    static Disposable Empty() { return {}; }

    void Dispose() const {
        if (_impl) _impl->Dispose();
    }
    bool IsDisposed() const { return !_impl || _impl->IsDisposed(); }
    bool IsEmpty() const { return !_impl; }

    // Puts the handle in the bag (disposed at once when the bag already is).
    const Disposable& AddTo(CompositeDisposable& bag) const;

    const std::shared_ptr<IDisposable>& impl() const { return _impl; }
    friend bool operator==(const Disposable& a, const Disposable& b) { return a._impl == b._impl; }

  private:
    std::shared_ptr<IDisposable> _impl;
};

// Owns one disposable and disposes it when destroyed or reset.
class ScopedDisposable {
  public:
    ScopedDisposable() = default;
    ScopedDisposable(Disposable d) : _d(std::move(d)) {}  // NOLINT: implicit by design
    ScopedDisposable(ScopedDisposable&& o) noexcept : _d(std::move(o._d)) { o._d = {}; }
    ScopedDisposable& operator=(ScopedDisposable&& o) noexcept {
        if (this != &o) {
            _d.Dispose();
            _d = std::move(o._d);
            o._d = {};
        }
        return *this;
    }
    ScopedDisposable(const ScopedDisposable&) = delete;
    ScopedDisposable& operator=(const ScopedDisposable&) = delete;
    ~ScopedDisposable() { _d.Dispose(); }

    // Disposes the held handle and takes the new one.
    void Reset(Disposable d = {}) {
        Disposable old = std::move(_d);
        _d = std::move(d);
        old.Dispose();
    }
    // Gives the handle up without disposing it.
    Disposable Release() {
        Disposable d = std::move(_d);
        _d = {};
        return d;
    }
    void Dispose() { Reset(); }
    const Disposable& get() const { return _d; }
    bool IsDisposed() const { return _d.IsDisposed(); }

  private:
    Disposable _d;
};

}  // namespace Rx
