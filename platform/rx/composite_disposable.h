// A bag of disposables that are disposed together: the subscriptions that live
// as long as a component, a view model or a service. Adding to a disposed bag
// disposes the addition at once. The bag is an owner: destroying it disposes
// its contents. Any thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/rx/disposable.h"

namespace Rx {
namespace Detail {

class CompositeState final : public IDisposable {
  public:
    void Add(Disposable d);
    // Disposes and removes one handle; false when it is not in the bag.
    bool Remove(const Disposable& d);
    // Disposes the contents but stays usable.
    void Clear();
    void Dispose() override;
    bool IsDisposed() const override { return _disposed.load(std::memory_order_acquire); }
    size_t Count() const;

  private:
    std::atomic<bool> _disposed{false};
    mutable std::mutex _mutex;
    std::vector<Disposable> _items;
    // Finished entries are dropped when the bag grows past this size, so a
    // long-lived bag does not keep every ended subscription.
    size_t _compactAt = 16;
};

}  // namespace Detail

class CompositeDisposable {
  public:
    CompositeDisposable() : _state(std::make_shared<Detail::CompositeState>()) {}
    CompositeDisposable(CompositeDisposable&&) noexcept = default;
    CompositeDisposable& operator=(CompositeDisposable&& o) noexcept {
        if (this != &o) {
            if (_state) _state->Dispose();
            _state = std::move(o._state);
        }
        return *this;
    }
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() {
        if (_state) _state->Dispose();
    }

    void Add(Disposable d) {
        if (_state)
            _state->Add(std::move(d));
        else
            d.Dispose();
    }
    bool Remove(const Disposable& d) { return _state && _state->Remove(d); }
    void Clear() {
        if (_state) _state->Clear();
    }
    void Dispose() {
        if (_state) _state->Dispose();
    }
    bool IsDisposed() const { return !_state || _state->IsDisposed(); }
    // Entries held, finished ones included until the next compaction.
    size_t Count() const { return _state ? _state->Count() : 0; }
    // A handle on the same bag (disposing it disposes the bag).
    Disposable AsDisposable() const { return Disposable(_state); }

  private:
    std::shared_ptr<Detail::CompositeState> _state;
};

}  // namespace Rx
