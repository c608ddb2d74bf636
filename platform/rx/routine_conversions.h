// Between streams and step-wise routines (platform/async):
//   FromRoutine(factory)      a stream that, per subscription, starts the
//                             routine factory() on the current runtime's
//                             RoutineRunner; Unit when the routine ends, then
//                             completion; its exception is the error.
//   FromRoutine<T>(factory)   the same, factory(observer) makes a routine
//                             that publishes values on the observer; the
//                             stream completes when the routine ends (unless
//                             the routine ended it first).
//   ToRoutine(stream)         a routine that subscribes at its first step,
//                             waits (one check per frame) until the stream
//                             ends, and throws the stream's error. Stopping or
//                             destroying the routine disposes the subscription.
// Routines run on the main thread: subscribing FromRoutine off the main
// thread starts it from the main-thread queue. Disposing stops the routine
// (at once on the main thread, through the queue elsewhere).
#pragma once

#include <atomic>
#include <mutex>

// observable.h first: it defines Observable, then brings in every operator.
#include "platform/rx/observable.h"

#include "platform/async/routine.h"
#include "platform/async/routine_runner.h"

namespace Rx {
namespace Detail {

class RoutineControl final : public IDisposable {
  public:
    explicit RoutineControl(std::shared_ptr<SchedulerCore> core) : _core(std::move(core)) {}
    // False when disposed meanwhile: the routine must not start.
    bool ShouldStart() const { return !IsDisposed(); }
    void SetHandle(Async::RoutineHandle handle) {
        {
            std::lock_guard lock(_mutex);
            _handle = handle;
            if (!IsDisposed()) return;
        }
        Stop(handle);
    }
    void Dispose() override {
        if (_disposed.exchange(true, std::memory_order_acq_rel)) return;
        Async::RoutineHandle handle;
        {
            std::lock_guard lock(_mutex);
            handle = _handle;
        }
        if (handle.generation != 0) Stop(handle);
    }
    bool IsDisposed() const override { return _disposed.load(std::memory_order_acquire); }

  private:
    void Stop(Async::RoutineHandle handle) {
        if (!_core->Alive()) return;
        if (_core->OnMainThread()) {
            Async::RoutineRunner::Current().Stop(handle);
        } else {
            _core->Post([handle] { Async::RoutineRunner::Current().Stop(handle); });
        }
    }
    std::shared_ptr<SchedulerCore> _core;
    std::atomic<bool> _disposed{false};
    std::mutex _mutex;
    Async::RoutineHandle _handle;
};

// Runs `inner` as a nested routine and reports its end to the observer.
template <class T>
Async::Routine ReportEnd(Async::Routine inner, Observer<T> observer, bool emitUnit) {
    Error error;
    try {
        co_yield std::move(inner);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        observer.OnError(error);
    } else {
        if constexpr (std::is_same_v<T, Unit>) {
            if (emitUnit) observer.OnNext(unit);
        }
        observer.OnCompleted();
    }
}

template <class T, class MakeRoutine>
Observable<T> RoutineStream(MakeRoutine make, bool emitUnit) {
    return Create<T>([make = std::move(make), emitUnit](const Observer<T>& observer) -> Disposable {
        Error error;
        auto core = TryCore(error);
        if (!core) {
            observer.OnError(error);
            return {};
        }
        auto control = std::make_shared<RoutineControl>(core);
        auto start = [make, observer, control, emitUnit] {
            if (!control->ShouldStart()) return;
            Async::Routine inner;
            try {
                inner = make(observer);
            } catch (...) {
                observer.OnError(std::current_exception());
                return;
            }
            control->SetHandle(Async::RoutineRunner::Current().Start(
                ReportEnd<T>(std::move(inner), observer, emitUnit)));
        };
        if (core->OnMainThread()) {
            start();
        } else {
            core->Post(start);
        }
        return Disposable(control);
    });
}

}  // namespace Detail

template <class F>
requires std::is_invocable_r_v<Async::Routine, F&> Observable<Unit> FromRoutine(F factory) {
    return Detail::RoutineStream<Unit>(
        [factory = std::move(factory)](const Observer<Unit>&) { return factory(); }, true);
}

template <class T, class F>
requires std::is_invocable_r_v < Async::Routine, F&, const Observer<T>
& > Observable<T> FromRoutine(F factory) {
    return Detail::RoutineStream<T>(std::move(factory), false);
}

template <class T>
Async::Routine ToRoutine(Observable<T> stream) {
    struct State {
        std::atomic<bool> done{false};
        std::mutex mutex;
        Error error;
    };
    auto state = std::make_shared<State>();
    ScopedDisposable subscription =
        stream.Subscribe([](const T&) {},
                         [state](const Error& error) {
                             {
                                 std::lock_guard lock(state->mutex);
                                 state->error = error;
                             }
                             state->done.store(true, std::memory_order_release);
                         },
                         [state] { state->done.store(true, std::memory_order_release); });
    // A named pause: g++ 12 mishandles temporaries with captures in a
    // conditional co_yield.
    Async::WaitUntil ended{[state] { return state->done.load(std::memory_order_acquire); }};
    while (!state->done.load(std::memory_order_acquire)) {
        co_yield ended;
    }
    Error error;
    {
        std::lock_guard lock(state->mutex);
        error = state->error;
    }
    if (error) std::rethrow_exception(error);
}

}  // namespace Rx
