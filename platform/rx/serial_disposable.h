// A slot whose disposable can be replaced: setting a new one disposes the old
// one; once the slot is disposed, anything set is disposed at once. Holds "the
// current run" of something restartable (an animation, a pending request).
// An owner: destroying it disposes the current disposable. Any thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/rx/disposable.h"

namespace Rx {
namespace Detail {

class SerialState final : public IDisposable {
  public:
    void Set(Disposable d);
    Disposable Get() const;
    void Dispose() override;
    bool IsDisposed() const override { return _disposed.load(std::memory_order_acquire); }

  private:
    std::atomic<bool> _disposed{false};
    mutable std::mutex _mutex;
    Disposable _current;
};

}  // namespace Detail

class SerialDisposable {
  public:
    SerialDisposable() : _state(std::make_shared<Detail::SerialState>()) {}
    SerialDisposable(SerialDisposable&&) noexcept = default;
    SerialDisposable& operator=(SerialDisposable&& o) noexcept {
        if (this != &o) {
            if (_state) _state->Dispose();
            _state = std::move(o._state);
        }
        return *this;
    }
    SerialDisposable(const SerialDisposable&) = delete;
    SerialDisposable& operator=(const SerialDisposable&) = delete;
    ~SerialDisposable() {
        if (_state) _state->Dispose();
    }

    void Set(Disposable d) {
        if (_state)
            _state->Set(std::move(d));
        else
            d.Dispose();
    }
    Disposable Get() const { return _state ? _state->Get() : Disposable(); }
    void Dispose() {
        if (_state) _state->Dispose();
    }
    bool IsDisposed() const { return !_state || _state->IsDisposed(); }
    Disposable AsDisposable() const { return Disposable(_state); }

  private:
    std::shared_ptr<Detail::SerialState> _state;
};

}  // namespace Rx
