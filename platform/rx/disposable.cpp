/*
 * Implements the states behind the disposable handles: a one-shot action, a bag, a replaceable
 * slot and a slot filled once. Dispose first flips an atomic flag; the caller that wins detaches
 * the content under the mutex and disposes it after unlocking. Code that stores a disposable
 * checks the flag under the same mutex, so an item is either stored before the detach or disposed
 * at once by its caller. The disposing itself happens outside the lock, since it runs foreign code
 * that may call back into the same object.
 */
#include "platform/rx/disposable.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/log.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/serial_disposable.h"
#include "platform/rx/single_assignment_disposable.h"

namespace Rx {

namespace {

class ActionDisposable final : public IDisposable {
  public:
    explicit ActionDisposable(std::function<void()> action) : _action(std::move(action)) {}
    void Dispose() override {
        // exchange returns the old value, so just one of several racing callers goes on. The
        // others return at once, without waiting for the action to finish.
        if (_disposed.exchange(true, std::memory_order_acq_rel)) return;
        std::function<void()> action;
        {
            std::lock_guard lock(_mutex);
            // Moving the action into a local frees its captures when this call ends, even if
            // handles to this object live on.
            action = std::move(_action);
            _action = nullptr;
        }
        if (action) action();
    }
    bool IsDisposed() const override { return _disposed.load(std::memory_order_acquire); }

  private:
    std::atomic<bool> _disposed{false};
    std::mutex _mutex;
    std::function<void()> _action;
};

}  // namespace

Disposable Disposable::Create(std::function<void()> action) {
    return Disposable(std::make_shared<ActionDisposable>(std::move(action)));
}

const Disposable& Disposable::AddTo(CompositeDisposable& bag) const {
    bag.Add(*this);
    return *this;
}

namespace Detail {

void SingleAssignmentState::Set(Disposable d) {
    {
        std::lock_guard lock(_mutex);
        if (_assigned) {
            Engine::Log::Error("Rx: a single-assignment disposable was assigned twice");
        } else {
            _assigned = true;
            // The slot counts as assigned even when already disposed, so a further Set is still
            // logged.
            if (!IsDisposed()) {
                _current = std::move(d);
                return;
            }
        }
    }
    d.Dispose();
}

void SingleAssignmentState::Dispose() {
    if (_disposed.exchange(true, std::memory_order_acq_rel)) return;
    Disposable current;
    {
        std::lock_guard lock(_mutex);
        current = std::move(_current);
        _current = {};
    }
    current.Dispose();
}

void CompositeState::Add(Disposable d) {
    if (d.IsEmpty()) return;
    {
        std::lock_guard lock(_mutex);
        if (!IsDisposed()) {
            if (_items.size() >= _compactAt) {
                std::erase_if(_items, [](const Disposable& x) { return x.IsDisposed(); });
                // The next sweep waits until the bag has doubled, which spreads the cost of the
                // scan over many adds. With 40 entries left it comes at 80; with 3 left, at 16.
                _compactAt = std::max<size_t>(16, _items.size() * 2);
            }
            _items.push_back(std::move(d));
            return;
        }
    }
    d.Dispose();
}

bool CompositeState::Remove(const Disposable& d) {
    if (d.IsEmpty()) return false;
    {
        std::lock_guard lock(_mutex);
        // Handles compare by shared implementation, so any copy finds the entry. A handle added
        // twice loses one entry per call.
        auto it = std::find(_items.begin(), _items.end(), d);
        if (it == _items.end()) return false;
        _items.erase(it);
    }
    d.Dispose();
    return true;
}

void CompositeState::Clear() {
    std::vector<Disposable> items;
    {
        std::lock_guard lock(_mutex);
        items.swap(_items);
    }
    for (auto& d : items)
        d.Dispose();
}

void CompositeState::Dispose() {
    if (_disposed.exchange(true, std::memory_order_acq_rel)) return;
    Clear();
}

size_t CompositeState::Count() const {
    std::lock_guard lock(_mutex);
    return _items.size();
}

void SerialState::Set(Disposable d) {
    Disposable old;
    {
        std::lock_guard lock(_mutex);
        if (!IsDisposed()) {
            old = std::move(_current);
            _current = std::move(d);
        } else {
            // On a disposed slot the newcomer itself becomes the one to dispose below.
            old = std::move(d);
        }
    }
    old.Dispose();
}

Disposable SerialState::Get() const {
    std::lock_guard lock(_mutex);
    return _current;
}

void SerialState::Dispose() {
    if (_disposed.exchange(true, std::memory_order_acq_rel)) return;
    Disposable current;
    {
        std::lock_guard lock(_mutex);
        current = std::move(_current);
        _current = {};
    }
    current.Dispose();
}

}  // namespace Detail
}  // namespace Rx
