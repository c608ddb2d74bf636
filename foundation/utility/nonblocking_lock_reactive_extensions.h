// Streams that run work inside a NonblockingLock. Each subscription takes the
// lock as a frame-stepped routine on the current Runtime's routine runner
// (one attempt per frame, main thread), then:
//   CriticalSection(lock, action)   runs the action, emits one Unit, completes;
//   CriticalSection(lock, function) emits the function's result, completes;
//   CriticalSection(lock, factory)  for a factory returning a stream: holds the
//                                   lock until that stream's first value,
//                                   error or completion; emits the first value
//                                   only (a stream without one fails with
//                                   Rx::NoElementsException).
// The lock is released whether the work returns or throws, and the error
// passes on after the release. Disposing the subscription stops the wait and
// releases a lock it holds.
#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "foundation/utility/nonblocking_lock.h"
#include "platform/async/routine_runner.h"
#include "platform/engine/runtime.h"
#include "platform/rx/rx.h"

namespace Mirelo::Utility {

namespace Detail {

// The lock as held by one critical section: released at most once.
class HeldLock {
  public:
    explicit HeldLock(NonblockingLock lock) : _lock(std::move(lock)) {}
    bool TryAcquire() {
        if (!_lock.TryLock()) return false;
        _held = true;
        return true;
    }
    void Release() {
        if (_held.exchange(false)) _lock.Unlock();
    }
    bool alive() const { return _lock.alive(); }

  private:
    NonblockingLock _lock;
    std::atomic<bool> _held{false};
};

// The steps of NonblockingLock::Lock, through a HeldLock so a stopped wait
// can still release what it took.
inline Async::Routine AcquireHeld(std::shared_ptr<HeldLock> held) {
    for (;;) {
        if (held->TryAcquire()) {
            co_yield Async::NextFrame{};
            co_return;
        }
        if (!held->alive()) throw NonblockingLock::InterruptedException();
        co_yield Async::NextFrame{};
    }
}

template <class R, class F>
Async::Routine RunWork(std::shared_ptr<HeldLock> held, F work, Rx::Observer<R> observer) {
    try {
        co_yield AcquireHeld(held);
    } catch (...) {
        observer.OnError(std::current_exception());
        co_return;
    }
    std::optional<R> result;
    Rx::Error error;
    try {
        if constexpr (std::is_same_v<R, Rx::Unit> && std::is_void_v<std::invoke_result_t<F&>>) {
            work();
            result = Rx::unit;
        } else {
            result = work();
        }
    } catch (...) {
        error = std::current_exception();
    }
    held->Release();
    if (error) {
        observer.OnError(error);
        co_return;
    }
    observer.OnNext(*result);
    observer.OnCompleted();
}

template <class T, class F>
Async::Routine RunStream(std::shared_ptr<HeldLock> held, F factory, Rx::Observer<T> observer,
                         std::shared_ptr<Rx::SerialDisposable> inner) {
    try {
        co_yield AcquireHeld(held);
    } catch (...) {
        observer.OnError(std::current_exception());
        co_return;
    }
    Rx::Observable<T> stream;
    try {
        stream = factory();
    } catch (...) {
        held->Release();
        observer.OnError(std::current_exception());
        co_return;
    }
    inner->Set(stream.First().Subscribe(
        [held, observer](const T& value) {
            held->Release();
            observer.OnNext(value);
        },
        [held, observer](const Rx::Error& error) {
            held->Release();
            observer.OnError(error);
        },
        [held, observer] {
            held->Release();
            observer.OnCompleted();
        }));
}

// Starts `routine` now and returns the subscription's disposable: it stops
// the routine (on the main thread) and releases the lock.
inline Rx::Disposable StartCriticalRoutine(Async::Routine routine, std::shared_ptr<HeldLock> held,
                                           std::shared_ptr<Rx::SerialDisposable> inner = {}) {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    Async::RoutineHandle handle = Async::RoutineRunner::Current().Start(std::move(routine));
    return Rx::Disposable::Create([&runtime, handle, held, inner] {
        if (inner) inner->Dispose();
        held->Release();
        auto stop = [handle] {
            if (Engine::Runtime::TryCurrent()) Async::RoutineRunner::Current().Stop(handle);
        };
        if (runtime.loop().IsMainThread())
            stop();
        else
            runtime.loop().Post(stop);
    });
}

}  // namespace Detail

class NonblockingLockReactiveExtensions {
  public:
    // Main thread: the lock is first tried at subscription.
    template <class F>
    static auto CriticalSection(const NonblockingLock& lock, F work) {
        using R = std::invoke_result_t<F&>;
        if constexpr (Rx::Detail::ObservableType<R>) {
            using T = Rx::Detail::InnerOf<R>;
            return Rx::Create<T>([lock, work](const Rx::Observer<T>& observer) {
                auto held = std::make_shared<Detail::HeldLock>(lock);
                auto inner = std::make_shared<Rx::SerialDisposable>();
                return Detail::StartCriticalRoutine(
                    Detail::RunStream<T>(held, work, observer, inner), held, inner);
            });
        } else {
            using V = std::conditional_t<std::is_void_v<R>, Rx::Unit, std::decay_t<R>>;
            return Rx::Create<V>([lock, work](const Rx::Observer<V>& observer) {
                auto held = std::make_shared<Detail::HeldLock>(lock);
                return Detail::StartCriticalRoutine(Detail::RunWork<V>(held, work, observer), held);
            });
        }
    }
};

}  // namespace Mirelo::Utility
