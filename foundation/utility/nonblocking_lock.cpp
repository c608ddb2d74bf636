/*
 * Keeps the lock as a flag in shared state, under a mutex held just for one read or write of it.
 * Waiting is a coroutine that retries TryLock once per step and holds no mutex while paused. A
 * failed attempt then checks alive, so Destroy can end a wait without touching the flag.
 */
#include "foundation/utility/nonblocking_lock.h"

#include <mutex>

namespace Mirelo::Utility {

struct NonblockingLock::State {
    mutable std::mutex mutex;
    bool locked = false;
    bool alive = true;
};

namespace {

// By value: the coroutine keeps its own share of the state.
Async::Routine Acquire(NonblockingLock lock) {
    for (;;) {
        if (lock.TryLock()) {
            co_yield Async::NextFrame{};
            co_return;
        }
        if (!lock.alive()) throw NonblockingLock::InterruptedException();
        co_yield Async::NextFrame{};
    }
}

}  // namespace

NonblockingLock::NonblockingLock() : _state(std::make_shared<State>()) {}

Async::Routine NonblockingLock::Lock() const {
    return Acquire(*this);
}

void NonblockingLock::Unlock() const {
    std::lock_guard guard(_state->mutex);
    _state->locked = false;
}

void NonblockingLock::Destroy() const {
    std::lock_guard guard(_state->mutex);
    _state->alive = false;
}

bool NonblockingLock::TryLock() const {
    std::lock_guard guard(_state->mutex);
    if (_state->locked) return false;
    _state->locked = true;
    return true;
}

bool NonblockingLock::locked() const {
    std::lock_guard guard(_state->mutex);
    return _state->locked;
}

bool NonblockingLock::alive() const {
    std::lock_guard guard(_state->mutex);
    return _state->alive;
}

}  // namespace Mirelo::Utility
