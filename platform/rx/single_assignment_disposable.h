// A slot for one disposable that may arrive after the slot was disposed: the
// late arrival is disposed at once. Operators keep their upstream subscription
// in one, since a source may end before its Subscribe call has returned.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/rx/disposable.h"

namespace Rx {
namespace Detail {

class SingleAssignmentState final : public IDisposable {
  public:
    // A second assignment is a programming error: it is logged and the extra
    // disposable is disposed.
    void Set(Disposable d);
    void Dispose() override;
    bool IsDisposed() const override { return _disposed.load(std::memory_order_acquire); }

  private:
    std::atomic<bool> _disposed{false};
    std::mutex _mutex;
    bool _assigned = false;
    Disposable _current;
};

}  // namespace Detail

// Owner of one slot; disposes it when destroyed.
class SingleAssignmentDisposable {
  public:
    SingleAssignmentDisposable() : _state(std::make_shared<Detail::SingleAssignmentState>()) {}
    SingleAssignmentDisposable(SingleAssignmentDisposable&&) noexcept = default;
    SingleAssignmentDisposable& operator=(SingleAssignmentDisposable&& o) noexcept {
        if (this != &o) {
            if (_state) _state->Dispose();
            _state = std::move(o._state);
        }
        return *this;
    }
    ~SingleAssignmentDisposable() {
        if (_state) _state->Dispose();
    }

    void Set(Disposable d) {
        if (_state)
            _state->Set(std::move(d));
        else
            d.Dispose();
    }
    void Dispose() {
        if (_state) _state->Dispose();
    }
    bool IsDisposed() const { return !_state || _state->IsDisposed(); }
    // A handle on the same slot, for a bag or a caller.
    Disposable AsDisposable() const { return Disposable(_state); }

  private:
    std::shared_ptr<Detail::SingleAssignmentState> _state;
};

}  // namespace Rx
