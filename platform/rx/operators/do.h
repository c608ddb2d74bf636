// Side-effect taps: Do, DoOnError, DoOnCompleted, DoOnTerminate,
// DoOnSubscribe, DoOnCancel. A tap that throws ends the stream with its
// exception (a throwing error tap replaces the error); a throwing cancel tap
// is logged, since disposal has nobody to tell.
#pragma once

// observable.h first: it defines Observable, then brings in every operator.
#include "platform/rx/observable.h"

#include "platform/engine/log.h"
#include "platform/rx/detail/sink.h"

namespace Rx {
namespace Detail {

// Taps for the end of a stream; an empty function is skipped. onTerminate runs on an error as well
// as on completion, after the tap specific to that ending, but not on disposal.
struct DoTaps {
    std::function<void(const Error&)> onError;
    std::function<void()> onCompleted;
    std::function<void()> onTerminate;
};

template <class T>
class DoSink final : public Sink<T, T> {
  public:
    DoSink(Observer<T> downstream, const std::function<void(const T&)>& onNext, const DoTaps& taps)
        : Sink<T, T>(std::move(downstream)), _onNext(onNext), _taps(taps) {}
    void OnNext(const T& value) override {
        // Keeps the tap from running for a value that arrives after the stream has stopped.
        if (this->IsStopped()) return;
        if (_onNext) {
            try {
                // The tap runs before the value is passed on. If it throws, the subscriber gets
                // the error and never sees this value.
                _onNext(value);
            } catch (...) {
                this->ForwardError(std::current_exception());
                return;
            }
        }
        this->ForwardNext(value);
    }
    void OnError(const Error& error) override {
        if (this->IsStopped()) return;
        // Starts as the source's error and is replaced only if a tap throws, so an error always
        // goes downstream.
        Error passed = error;
        try {
            // Both taps share one try block: if onError throws, onTerminate is skipped and the new
            // exception is passed on.
            if (_taps.onError) _taps.onError(error);
            if (_taps.onTerminate) _taps.onTerminate();
        } catch (...) {
            passed = std::current_exception();
        }
        this->ForwardError(passed);
    }
    void OnCompleted() override {
        if (this->IsStopped()) return;
        // Taps run before completion is forwarded, while the ending can still be changed: a throw
        // here turns the completion into an error.
        try {
            if (_taps.onCompleted) _taps.onCompleted();
            if (_taps.onTerminate) _taps.onTerminate();
        } catch (...) {
            this->ForwardError(std::current_exception());
            return;
        }
        this->ForwardCompleted();
    }

  private:
    std::function<void(const T&)> _onNext;
    DoTaps _taps;
};

// A control that runs a tap when disposed before the stream has ended.
class CancelControl final : public IDisposable {
  public:
    // Plain assignment without synchronization, so it must happen before the control is handed
    // out; CancelSink calls it from its constructor.
    void SetCancel(std::function<void()> onCancel) { _onCancel = std::move(onCancel); }
    void Set(Disposable upstream) { _upstream.Set(std::move(upstream)); }
    void MarkEnded() { _ended.store(true, std::memory_order_release); }
    void Dispose() override {
        // The exchange lets just the first caller through, so the tap runs at most once even when
        // several threads dispose together.
        if (_disposed.exchange(true, std::memory_order_acq_rel)) return;
        // Disposal after a normal end is cleanup rather than cancellation, so the tap is skipped.
        // The acquire load pairs with the release store in MarkEnded.
        if (!_ended.load(std::memory_order_acquire) && _onCancel) {
            try {
                _onCancel();
            } catch (...) {
                // Caught here so that the upstream is still disposed below when the tap throws.
                Engine::Log::Exception(std::current_exception(), "Rx DoOnCancel");
            }
        }
        _upstream.Dispose();
    }
    bool IsDisposed() const override { return _disposed.load(std::memory_order_acquire); }

  private:
    std::atomic<bool> _disposed{false};
    std::atomic<bool> _ended{false};
    std::function<void()> _onCancel;
    SingleAssignmentState _upstream;
};

template <class T>
class CancelSink final : public Sink<T, T, CancelControl> {
  public:
    CancelSink(Observer<T> downstream, const std::function<void()>& onCancel)
        : Sink<T, T, CancelControl>(std::move(downstream)) {
        this->_control->SetCancel(onCancel);
    }
    void OnNext(const T& value) override { this->ForwardNext(value); }
    void OnError(const Error& error) override {
        // Marked before forwarding, because the subscriber may dispose from its own handler. In
        // the other order, that disposal would look like a cancellation and run the tap.
        this->_control->MarkEnded();
        this->ForwardError(error);
    }
    void OnCompleted() override {
        this->_control->MarkEnded();
        this->ForwardCompleted();
    }
};

// Common builder for the taps on values and endings. The functions are kept in the closure and
// copied into a new sink for a subscription.
template <class T>
Observable<T> MakeDo(const Observable<T>& source, std::function<void(const T&)> onNext,
                     DoTaps taps) {
    return Observable<T>(
        [source, onNext = std::move(onNext), taps = std::move(taps)](const Observer<T>& observer) {
            return SubscribeSink<DoSink<T>>(source, observer, onNext, taps);
        });
}

}  // namespace Detail

template <class T>
Observable<T> Observable<T>::Do(typename Observer<T>::OnNextFn onNext) const {
    return Detail::MakeDo<T>(*this, std::move(onNext), {});
}

template <class T>
Observable<T> Observable<T>::Do(typename Observer<T>::OnNextFn onNext,
                                typename Observer<T>::OnErrorFn onError,
                                typename Observer<T>::OnCompletedFn onCompleted) const {
    return Detail::MakeDo<T>(*this, std::move(onNext),
                             {std::move(onError), std::move(onCompleted), nullptr});
}

template <class T>
Observable<T> Observable<T>::DoOnError(typename Observer<T>::OnErrorFn onError) const {
    // A null value tap means values pass through untouched.
    return Detail::MakeDo<T>(*this, nullptr, {std::move(onError), nullptr, nullptr});
}

template <class T>
Observable<T> Observable<T>::DoOnCompleted(std::function<void()> onCompleted) const {
    return Detail::MakeDo<T>(*this, nullptr, {nullptr, std::move(onCompleted), nullptr});
}

template <class T>
Observable<T> Observable<T>::DoOnTerminate(std::function<void()> onTerminate) const {
    return Detail::MakeDo<T>(*this, nullptr, {nullptr, nullptr, std::move(onTerminate)});
}

template <class T>
Observable<T> Observable<T>::DoOnSubscribe(std::function<void()> onSubscribe) const {
    return Observable<T>(
        [source = *this, onSubscribe = std::move(onSubscribe)](const Observer<T>& observer) {
            // Runs on the subscribing thread before the source is subscribed, so the tap comes
            // ahead of anything the source emits during subscription.
            if (onSubscribe) {
                try {
                    onSubscribe();
                } catch (...) {
                    // If the tap throws, the source is not subscribed at all; the subscriber gets
                    // the error and an empty handle.
                    observer.OnError(std::current_exception());
                    return Disposable();
                }
            }
            return source.SubscribeRaw(observer);
        });
}

template <class T>
Observable<T> Observable<T>::DoOnCancel(std::function<void()> onCancel) const {
    // The tap belongs to a subscription, not to the stream: two subscribers that both dispose
    // early run it twice, once for each control.
    return Observable<T>(
        [source = *this, onCancel = std::move(onCancel)](const Observer<T>& observer) {
            return Detail::SubscribeSink<Detail::CancelSink<T>>(source, observer, onCancel);
        });
}

}  // namespace Rx
