// Subscribe: the guard between a stream and the subscriber's handlers.
#pragma once

// observable.h first: it defines Observable, then brings in every operator.
#include "platform/rx/observable.h"

#include "platform/engine/log.h"
#include "platform/rx/detail/sink.h"

namespace Rx {
namespace Detail {

// Keeps the grammar for a subscriber's observer: nothing after the end, the
// upstream released before the terminal handler runs, and a handler that
// throws ends its own subscription before the exception propagates.
template <class T>
class SubscriberSink final : public IObserver<T> {
  public:
    explicit SubscriberSink(Observer<T> observer)
        : _observer(std::move(observer)), _control(std::make_shared<SingleAssignmentState>()) {}
    const std::shared_ptr<SingleAssignmentState>& control() const { return _control; }

    void OnNext(const T& value) override {
        // The two checks cover different ends: _stopped is set by a terminal event or a throwing
        // handler, while the control can also be disposed by the holder of the subscription.
        if (_stopped.load(std::memory_order_acquire) || _control->IsDisposed()) return;
        try {
            _observer.OnNext(value);
        } catch (...) {
            // Stopping and releasing the upstream come before the rethrow, so values pushed later
            // are dropped even if the source swallows the exception.
            _stopped.store(true, std::memory_order_release);
            _control->Dispose();
            throw;
        }
    }
    void OnError(const Error& error) override {
        if (!Stop()) return;
        _observer.OnError(error);
    }
    void OnCompleted() override {
        if (!Stop()) return;
        _observer.OnCompleted();
    }

  private:
    // Decides which terminal event gets through. The exchange lets one of two racing calls win,
    // and a subscription that is already disposed gets neither an error nor a completion.
    bool Stop() {
        if (_control->IsDisposed() || _stopped.exchange(true, std::memory_order_acq_rel))
            return false;
        _control->Dispose();
        return true;
    }
    Observer<T> _observer;
    // Shared with the Disposable that Subscribe returns, so either side can end the subscription.
    std::shared_ptr<SingleAssignmentState> _control;
    std::atomic<bool> _stopped{false};
};

inline void LogUnhandledError(const Error& error) {
    Engine::Log::Exception(error, "Rx: unhandled stream error");
}

}  // namespace Detail

// Runs the subscribe function without the SubscriberSink guard. The operators chain through this,
// and Subscribe adds the guard once, at the end of the chain.
template <class T>
Disposable Observable<T>::SubscribeRaw(const Observer<T>& observer) const {
    // An Observable without a subscribe function reports its error to the observer rather than
    // throwing at the caller.
    if (!_subscribe) {
        observer.OnError(
            std::make_exception_ptr(std::logic_error("Rx: subscribed to an empty Observable")));
        return {};
    }
    return (*_subscribe)(observer);
}

template <class T>
Disposable Observable<T>::Subscribe(const Observer<T>& observer) const {
    auto sink = std::make_shared<Detail::SubscriberSink<T>>(observer);
    // The handle shares the sink's control and is taken before the source runs, as a source may
    // emit or even end inside SubscribeRaw.
    Disposable control(sink->control());
    sink->control()->Set(SubscribeRaw(Observer<T>(sink)));
    return control;
}

template <class T>
Disposable Observable<T>::Subscribe(typename Observer<T>::OnNextFn onNext,
                                    typename Observer<T>::OnErrorFn onError,
                                    typename Observer<T>::OnCompletedFn onCompleted) const {
    // The shorter overloads that take no error handler pass nullptr and end up here, so their
    // errors are logged. An empty function given explicitly is treated the same way.
    if (!onError) onError = &Detail::LogUnhandledError;
    return Subscribe(
        Observer<T>::Create(std::move(onNext), std::move(onError), std::move(onCompleted)));
}

template <class T>
Disposable Observable<T>::Subscribe() const {
    // Runs the stream for its side effects, with no handler for values or completion; errors still
    // reach the log.
    return Subscribe(nullptr, nullptr, nullptr);
}

template <class T>
Disposable Observable<T>::Subscribe(typename Observer<T>::OnNextFn onNext) const {
    return Subscribe(std::move(onNext), nullptr, nullptr);
}

template <class T>
Disposable Observable<T>::Subscribe(typename Observer<T>::OnNextFn onNext,
                                    typename Observer<T>::OnErrorFn onError) const {
    return Subscribe(std::move(onNext), std::move(onError), nullptr);
}

template <class T>
Disposable Observable<T>::Subscribe(typename Observer<T>::OnNextFn onNext,
                                    typename Observer<T>::OnCompletedFn onCompleted) const {
    return Subscribe(std::move(onNext), nullptr, std::move(onCompleted));
}

}  // namespace Rx
