// Observable<T>: a stream of values. Cold unless stated: each Subscribe runs
// the stream anew. An Observable is a cheap copyable value (a shared subscribe
// function); operators are member functions, so pipelines read left to right:
//
//   clicks.Where(IsEnabled).Select(ToCommand).Subscribe(onNext, onError, onCompleted);
//
// The stream contract, kept by every operator here:
// - a stream calls OnNext any number of times, then at most one of OnError or
//   OnCompleted, and nothing after;
// - an exception thrown by a user callback that an operator runs (a selector,
//   a predicate, a tap) ends the stream with that error; operators never throw
//   their own errors at the caller;
// - an exception thrown by a subscriber's own handler ends that subscription
//   and propagates to whoever pushed the value (a Subject's OnNext, a timer);
// - on completion, error or disposal an operator releases its upstream
//   subscriptions; on a terminal event it releases them before passing the
//   event on, so a subscriber that re-subscribes from its handler (a retry)
//   finds the upstream already left;
// - disposing a subscription stops delivery on the disposing thread at once;
//   a value already in flight on another thread may still arrive.
//
// Subscription handles never own the observers they stop, so a chain is freed
// once its source lets go of it (the source ends, is disposed or destroyed),
// whether or not anyone kept the handle.
//
// Sources may push from several threads at once (host threads publish);
// operators that keep state guard it, and operators that merge several
// sources deliver to their subscriber one call at a time.
#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rx/disposable.h"
#include "platform/rx/exceptions.h"
#include "platform/rx/fwd.h"
#include "platform/rx/observer.h"
#include "platform/rx/scheduler.h"
#include "platform/rx/unit.h"

namespace Rx {

namespace Detail {
template <class X>
struct IsObservableImpl : std::false_type {};
template <class X>
struct IsObservableImpl<Observable<X>> : std::true_type {
    using Inner = X;
};
template <class X>
concept ObservableType = IsObservableImpl<std::decay_t<X>>::value;
template <class X>
using InnerOf = typename IsObservableImpl<std::decay_t<X>>::Inner;

// The element type of the stream a selector returns.
template <class F, class... A>
using SelectedStream = std::decay_t<std::invoke_result_t<F&, A...>>;
}  // namespace Detail

template <class T>
class Observable {
  public:
    using ValueType = T;
    using SubscribeFunction = std::function<Disposable(const Observer<T>&)>;

    // An empty observable: subscribing it fails with a std::logic_error.
    Observable() = default;
    explicit Observable(SubscribeFunction subscribe)
        : _subscribe(subscribe ? std::make_shared<const SubscribeFunction>(std::move(subscribe))
                               : nullptr) {}

    bool IsEmpty() const { return !_subscribe; }

    // Subscribing. A missing onError handler logs the error.
    Disposable Subscribe() const;
    Disposable Subscribe(typename Observer<T>::OnNextFn onNext) const;
    Disposable Subscribe(typename Observer<T>::OnNextFn onNext,
                         typename Observer<T>::OnErrorFn onError) const;
    Disposable Subscribe(typename Observer<T>::OnNextFn onNext,
                         typename Observer<T>::OnCompletedFn onCompleted) const;
    Disposable Subscribe(typename Observer<T>::OnNextFn onNext,
                         typename Observer<T>::OnErrorFn onError,
                         typename Observer<T>::OnCompletedFn onCompleted) const;
    // Subscribes an observer behind a guard that keeps the stream grammar.
    Disposable Subscribe(const Observer<T>& observer) const;
    // For operator implementations: no guard, the observer gets calls as the
    // source makes them.
    Disposable SubscribeRaw(const Observer<T>& observer) const;

    // Same stream, without exposing what it is made of.
    Observable<T> AsObservable() const { return *this; }

    // ---- transform (operators/transform.h)
    template <class F>
    auto Select(F selector) const -> Observable<std::decay_t<std::invoke_result_t<F&, const T&>>>;
    template <class F>
    Observable<T> Where(F predicate) const;
    // Each value becomes a stream; all of them are merged.
    template <class F>
    auto SelectMany(F selector) const
        -> Observable<Detail::InnerOf<Detail::SelectedStream<F, const T&>>>;
    Observable<Unit> AsUnitObservable() const;

    // ---- filter (operators/filter.h)
    // The first value, then completion; NoElementsException when there is none.
    Observable<T> First() const;
    template <class F>
    Observable<T> First(F predicate) const;
    Observable<T> Take(int count) const;
    Observable<T> Skip(int count) const;
    Observable<T> DistinctUntilChanged() const;
    template <class Eq>
    Observable<T> DistinctUntilChanged(Eq equals) const;

    // ---- combine (operators/combine.h)
    Observable<T> Concat(const Observable<T>& next) const;
    Observable<T> Merge(const Observable<T>& other) const;
    // On a stream of streams: merge them, at most maxConcurrent subscribed at
    // once (0 or less: no limit); the others wait in arrival order.
    template <class S = T>
    requires Detail::ObservableType<S> Observable<Detail::InnerOf<S>> Merge(int maxConcurrent = 0)
    const;
    // Pairs the n-th values of both streams.
    template <class U, class F>
    auto Zip(const Observable<U>& other, F combine) const
        -> Observable<std::decay_t<std::invoke_result_t<F&, const T&, const U&>>>;
    template <class U>
    Observable<std::pair<T, U>> Zip(const Observable<U>& other) const;
    // Combines the latest values of both, once both have one.
    template <class U, class F>
    auto CombineLatest(const Observable<U>& other, F combine) const
        -> Observable<std::decay_t<std::invoke_result_t<F&, const T&, const U&>>>;
    template <class U>
    Observable<std::pair<T, U>> CombineLatest(const Observable<U>& other) const;

    // ---- side-effect taps (operators/do.h); values pass unchanged
    Observable<T> Do(typename Observer<T>::OnNextFn onNext) const;
    Observable<T> Do(typename Observer<T>::OnNextFn onNext, typename Observer<T>::OnErrorFn onError,
                     typename Observer<T>::OnCompletedFn onCompleted) const;
    Observable<T> DoOnError(typename Observer<T>::OnErrorFn onError) const;
    Observable<T> DoOnCompleted(std::function<void()> onCompleted) const;
    // At completion or error, before the event passes on.
    Observable<T> DoOnTerminate(std::function<void()> onTerminate) const;
    // Before the source is subscribed.
    Observable<T> DoOnSubscribe(std::function<void()> onSubscribe) const;
    // At disposal before the stream has ended.
    Observable<T> DoOnCancel(std::function<void()> onCancel) const;

    // ---- errors (operators/error.h)
    // Continues with handler(e) when the error is an E (or derived from it).
    template <class E, class F>
    Observable<T> Catch(F handler) const;
    // Continues with handler(error) on any error.
    Observable<T> Catch(std::function<Observable<T>(const Error&)> handler) const;
    // Ends normally instead of failing.
    Observable<T> CatchIgnore() const;
    // Ends normally after onError(e) when the error is an E; other errors pass.
    template <class E, class F>
    Observable<T> CatchIgnore(F onError) const;
    // Re-subscribes on error without end.
    Observable<T> Retry() const;
    // Subscribes the source at most `count` times in all; the last error passes
    // on. 0 or less: completes without subscribing.
    Observable<T> Retry(int count) const;

    // ---- time (operators/time.h); times in seconds on the scheduler's clock
    // Fails with TimeoutException when the first value, or the next one, does
    // not arrive within `seconds` of the subscription, or of the previous value.
    Observable<T> Timeout(double seconds, Scheduler scheduler = Scheduler::MainThread()) const;
    // Shifts values and completion by `seconds`; errors pass at once.
    Observable<T> Delay(double seconds, Scheduler scheduler = Scheduler::MainThread()) const;
    // Passes a value, then drops values for `seconds` after it (a window
    // [t, t + seconds)).
    Observable<T> ThrottleFirst(double seconds,
                                Scheduler scheduler = Scheduler::MainThread()) const;
    // Passes a value once `seconds` have gone by without a newer one (debounce);
    // completion passes the waiting value first.
    Observable<T> Throttle(double seconds, Scheduler scheduler = Scheduler::MainThread()) const;

    // ---- sharing (operators/publish.h)
    // A hot stream over this one through a Subject, started by Connect.
    ConnectableObservable<T> Publish() const;
    // Publish().RefCount(): shared while subscribed.
    Observable<T> Share() const;

    // ---- threads (operators/thread.h)
    // Delivers every event through the main-thread queue, in order; always
    // deferred, also when the event arrives on the main thread.
    Observable<T> ObserveOnMainThread() const;
    // Subscribes the source from the main-thread queue; always deferred.
    Observable<T> SubscribeOnMainThread() const;

    // ---- properties (reactive_property.h)
    // A property fed by this stream: holds the latest value, replays it to
    // each new subscriber and notifies only changes. The subscription to this
    // stream lasts as long as any copy of the property.
    ReadOnlyReactiveProperty<T> ToReadOnlyReactiveProperty() const;
    ReadOnlyReactiveProperty<T> ToReadOnlyReactiveProperty(T initialValue) const;

  private:
    std::shared_ptr<const SubscribeFunction> _subscribe;
};

// ---- creation (operators/creation.h)

// A stream from a subscribe function that receives the observer and returns
// what to dispose when the subscription ends (or nothing). The observer keeps
// the grammar: calls after the end are ignored; an exception thrown by
// `subscribe` becomes OnError.
template <class T, class F>
Observable<T> Create(F subscribe);
// Calls the factory at each subscription and subscribes the stream it returns.
template <class F>
auto Defer(F factory) -> Detail::SelectedStream<F>;
template <class T>
Observable<std::decay_t<T>> Return(T value);
template <class T>
Observable<T> Empty();
template <class T>
Observable<T> Never();
template <class T>
Observable<T> Throw(Error error);
template <class T, class E>
requires(!std::same_as<std::decay_t<E>, Error>) Observable<T> Throw(E exception);

// ---- combine (operators/combine.h)
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources, int maxConcurrent = 0);
template <class T>
Observable<T> Concat(std::vector<Observable<T>> sources);
// The n-th values of every stream as one vector; completes when any stream
// has ended and has no waiting value. An empty list completes at once.
template <class T>
Observable<std::vector<T>> Zip(std::vector<Observable<T>> sources);

// ---- errors (operators/error.h)
// Subscribes the first stream; when one fails, the next; the last error passes
// on; a completion ends it. An empty list completes at once.
template <class T>
Observable<T> Catch(std::vector<Observable<T>> sources);

// ---- time (operators/time.h)
// One 0 after `seconds`, then completion.
Observable<int64_t> Timer(double seconds, Scheduler scheduler = Scheduler::MainThread());
// 0, 1, 2, ... the first after `dueSeconds`, then every `periodSeconds`.
Observable<int64_t> Timer(double dueSeconds, double periodSeconds,
                          Scheduler scheduler = Scheduler::MainThread());
// 0, 1, 2, ... every `periodSeconds`. Ticks missed between two frames are
// skipped, not caught up: at most one tick per frame, and the schedule keeps
// its phase (the next tick is the first period boundary after now).
Observable<int64_t> Interval(double periodSeconds, Scheduler scheduler = Scheduler::MainThread());

}  // namespace Rx

#include "platform/rx/detail/sink.h"
#include "platform/rx/operators/combine.h"
#include "platform/rx/operators/creation.h"
#include "platform/rx/operators/do.h"
#include "platform/rx/operators/error.h"
#include "platform/rx/operators/filter.h"
#include "platform/rx/operators/publish.h"
#include "platform/rx/operators/subscribe.h"
#include "platform/rx/operators/thread.h"
#include "platform/rx/operators/time.h"
#include "platform/rx/operators/transform.h"
#include "platform/rx/reactive_property.h"
