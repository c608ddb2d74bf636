// The building blocks of operators. Detail headers never include
// observable.h: it includes them, then the operators.
//
// A subscription has two halves that never point at each other in a cycle:
// the sink (the operator's observer, owned by its upstream source, owning its
// downstream observer) and the control (the IDisposable that the downstream
// holds to cancel; it owns upstream controls and flags, never observers).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <variant>

#include "platform/rx/composite_disposable.h"
#include "platform/rx/observer.h"
#include "platform/rx/scheduler.h"
#include "platform/rx/serial_disposable.h"
#include "platform/rx/single_assignment_disposable.h"

namespace Rx::Detail {

// The downstream half of an operator: the observer it delivers to, its
// control (SingleAssignmentState for one upstream, CompositeState for
// several, SerialState for one at a time) and the ended flag.
template <class TOut, class C = SingleAssignmentState>
class Emitter {
  public:
    explicit Emitter(Observer<TOut> downstream)
        : _downstream(std::move(downstream)), _control(std::make_shared<C>()) {}
    Emitter(Observer<TOut> downstream, std::shared_ptr<C> control)
        : _downstream(std::move(downstream)), _control(std::move(control)) {}
    virtual ~Emitter() = default;

    Disposable Control() const { return Disposable(_control); }
    const std::shared_ptr<C>& control() const { return _control; }

    bool IsStopped() const {
        return _stopped.load(std::memory_order_acquire) || _control->IsDisposed();
    }

  protected:
    void ForwardNext(const TOut& value) {
        if (!IsStopped()) _downstream.OnNext(value);
    }
    // Releases the upstream, then passes the error on. False when the stream
    // had already ended or been disposed.
    bool ForwardError(const Error& error) {
        if (!TryStop()) return false;
        _control->Dispose();
        _downstream.OnError(error);
        return true;
    }
    bool ForwardCompleted() {
        if (!TryStop()) return false;
        _control->Dispose();
        _downstream.OnCompleted();
        return true;
    }
    bool TryStop() {
        if (_control->IsDisposed()) return false;
        return !_stopped.exchange(true, std::memory_order_acq_rel);
    }

    Observer<TOut> _downstream;
    std::shared_ptr<C> _control;
    std::atomic<bool> _stopped{false};
};

// An operator's observer over one upstream.
template <class TIn, class TOut, class C = SingleAssignmentState>
class Sink : public IObserver<TIn>, public Emitter<TOut, C> {
  public:
    explicit Sink(Observer<TOut> downstream) : Emitter<TOut, C>(std::move(downstream)) {}
};

// Subscribes `source` with a new sink and hands the sink its upstream. The
// sink type has a member Start(source) or is attached through SetUpstream.
template <class S, class TIn, class... A>
Disposable SubscribeSink(const Observable<TIn>& source, A&&... args) {
    auto sink = std::make_shared<S>(std::forward<A>(args)...);
    Disposable control = sink->Control();
    Disposable upstream = source.SubscribeRaw(Observer<TIn>(sink));
    if constexpr (requires { sink->control()->Set(std::move(upstream)); }) {
        sink->control()->Set(std::move(upstream));
    } else {
        sink->control()->Add(std::move(upstream));
    }
    return control;
}

struct CompletedEvent {};

// The scheduler core of the current runtime, or the error to fail with.
inline std::shared_ptr<SchedulerCore> TryCore(Error& error) {
    try {
        return CurrentSchedulerCore();
    } catch (...) {
        error = std::current_exception();
        return nullptr;
    }
}

}  // namespace Rx::Detail
