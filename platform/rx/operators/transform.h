// Transform: Select, Where, SelectMany, AsUnitObservable.
#pragma once

#include <optional>

// observable.h first: it defines Observable, then brings in every operator.
#include "platform/rx/observable.h"

#include "platform/rx/detail/sink.h"

namespace Rx {
namespace Detail {

// Turns Select and Where into new Observables whose subscribe lambda holds a copy of the source
// and of the callback. At a subscription that lambda passes both, with the observer, to
// Detail::SubscribeSink and names the sink type to use. Source values then reach the sink's
// OnNext, which runs the callback and forwards a result, nothing, or the exception it threw.
// SelectMany and AsUnitObservable need no sink and build on Select.
template <class T, class R, class F>
class SelectSink final : public Sink<T, R> {
  public:
    SelectSink(Observer<R> downstream, const F& selector)
        : Sink<T, R>(std::move(downstream)), _selector(selector) {}
    void OnNext(const T& value) override {
        if (this->IsStopped()) return;
        // Lets R do without a default constructor, and carries the result out of the try block so
        // that it is forwarded after it.
        std::optional<R> result;
        try {
            result.emplace(_selector(value));
        } catch (...) {
            this->ForwardError(std::current_exception());
            return;
        }
        this->ForwardNext(*result);
    }
    void OnError(const Error& error) override { this->ForwardError(error); }
    void OnCompleted() override { this->ForwardCompleted(); }

  private:
    // A copy per sink: a selector that counts its calls starts again from the stored state at the
    // next subscription.
    F _selector;
};

template <class T, class F>
class WhereSink final : public Sink<T, T> {
  public:
    WhereSink(Observer<T> downstream, const F& predicate)
        : Sink<T, T>(std::move(downstream)), _predicate(predicate) {}
    void OnNext(const T& value) override {
        if (this->IsStopped()) return;
        bool pass;
        try {
            pass = static_cast<bool>(_predicate(value));
        } catch (...) {
            this->ForwardError(std::current_exception());
            return;
        }
        // Stays outside the try, so only an exception from the predicate becomes an error event
        // here; one thrown while forwarding leaves OnNext.
        if (pass) this->ForwardNext(value);
    }
    void OnError(const Error& error) override { this->ForwardError(error); }
    void OnCompleted() override { this->ForwardCompleted(); }

  private:
    F _predicate;
};

}  // namespace Detail

template <class T>
template <class F>
auto Observable<T>::Select(F selector) const
    -> Observable<std::decay_t<std::invoke_result_t<F&, const T&>>> {
    using R = std::decay_t<std::invoke_result_t<F&, const T&>>;
    return Observable<R>(
        [source = *this, selector = std::move(selector)](const Observer<R>& observer) {
            return Detail::SubscribeSink<Detail::SelectSink<T, R, F>>(source, observer, selector);
        });
}

template <class T>
template <class F>
Observable<T> Observable<T>::Where(F predicate) const {
    return Observable<T>(
        [source = *this, predicate = std::move(predicate)](const Observer<T>& observer) {
            return Detail::SubscribeSink<Detail::WhereSink<T, F>>(source, observer, predicate);
        });
}

template <class T>
template <class F>
auto Observable<T>::SelectMany(F selector) const
    -> Observable<Detail::InnerOf<Detail::SelectedStream<F, const T&>>> {
    // Select yields one inner stream per source value; Merge flattens these into a single stream.
    return Select(std::move(selector)).Merge();
}

template <class T>
Observable<Unit> Observable<T>::AsUnitObservable() const {
    return Select([](const T&) { return unit; });
}

}  // namespace Rx
