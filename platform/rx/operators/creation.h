// Creation: Create, Defer, Return, Empty, Never, Throw.
#pragma once

// observable.h first: it defines Observable, then brings in every operator.
#include "platform/rx/observable.h"

#include "platform/rx/detail/sink.h"

namespace Rx {
namespace Detail {

// Stands between the caller's subscribe function and the subscriber, so that all events, including
// a thrown exception, pass through one sink.
template <class T>
class CreateSink final : public Sink<T, T> {
  public:
    using Sink<T, T>::Sink;
    void OnNext(const T& value) override { this->ForwardNext(value); }
    void OnError(const Error& error) override { this->ForwardError(error); }
    void OnCompleted() override { this->ForwardCompleted(); }
};

}  // namespace Detail

template <class T, class F>
Observable<T> Create(F subscribe) {
    return Observable<T>([subscribe = std::move(subscribe)](const Observer<T>& observer) {
        auto sink = std::make_shared<Detail::CreateSink<T>>(observer);
        Disposable control = sink->Control();
        Observer<T> guarded(sink);
        try {
            // The subscribe function may return nothing or a cleanup handle; a returned handle is
            // attached to the control that the subscriber gets.
            if constexpr (std::is_void_v<std::invoke_result_t<const F&, const Observer<T>&>>) {
                subscribe(guarded);
            } else {
                sink->control()->Set(Disposable(subscribe(guarded)));
            }
        } catch (...) {
            // Reported through the sink rather than to the observer directly, since the function
            // may already have sent events through it.
            sink->OnError(std::current_exception());
        }
        return control;
    });
}

template <class F>
auto Defer(F factory) -> Detail::SelectedStream<F> {
    using R = Detail::SelectedStream<F>;
    static_assert(Detail::ObservableType<R>, "Defer: the factory must return an Observable");
    using T = Detail::InnerOf<R>;
    // The factory runs anew for a subscription, not when Defer is called. The explicit return type
    // is needed for the empty braces below.
    return Observable<T>([factory = std::move(factory)](const Observer<T>& observer) -> Disposable {
        Observable<T> stream;
        // Only the factory call is covered; the subscription happens outside the try block.
        try {
            stream = factory();
        } catch (...) {
            observer.OnError(std::current_exception());
            return {};
        }
        return stream.SubscribeRaw(observer);
    });
}

template <class T>
Observable<std::decay_t<T>> Return(T value) {
    using V = std::decay_t<T>;
    return Observable<V>([value = V(std::move(value))](const Observer<V>& observer) {
        observer.OnNext(value);
        observer.OnCompleted();
        return Disposable();
    });
}

template <class T>
Observable<T> Empty() {
    return Observable<T>([](const Observer<T>& observer) {
        observer.OnCompleted();
        return Disposable();
    });
}

template <class T>
Observable<T> Never() {
    // Makes no call on the observer, neither a value nor an end.
    return Observable<T>([](const Observer<T>&) { return Disposable(); });
}

template <class T>
Observable<T> Throw(Error error) {
    // A null exception pointer cannot be rethrown, so it is replaced by a real exception.
    if (!error) error = std::make_exception_ptr(std::logic_error("Rx: Throw with an empty error"));
    return Observable<T>([error](const Observer<T>& observer) {
        observer.OnError(error);
        return Disposable();
    });
}

// Takes plain exception objects. An Error is excluded so that it goes to the overload above
// instead of being wrapped in a second exception pointer.
template <class T, class E>
requires(!std::same_as<std::decay_t<E>, Error>) Observable<T> Throw(E exception) {
    return Throw<T>(std::make_exception_ptr(std::move(exception)));
}

}  // namespace Rx
