// Filter: First, Take, Skip, DistinctUntilChanged.
#pragma once

#include <optional>

// observable.h first: it defines Observable, then brings in every operator.
#include "platform/rx/observable.h"

#include "platform/rx/detail/sink.h"

namespace Rx {
namespace Detail {

// Passes on the first value the predicate accepts and completes right after it. A source that ends
// without such a value gives a NoElementsException, not an empty stream.
template <class T, class F>
class FirstSink final : public Sink<T, T> {
  public:
    FirstSink(Observer<T> downstream, const F& predicate)
        : Sink<T, T>(std::move(downstream)), _predicate(predicate) {}
    void OnNext(const T& value) override {
        if (this->IsStopped()) return;
        bool match;
        try {
            // Only the predicate is guarded: its exception ends the stream as an error, while one
            // from the downstream handler below is left to propagate.
            match = static_cast<bool>(_predicate(value));
        } catch (...) {
            this->ForwardError(std::current_exception());
            return;
        }
        if (!match || !this->TryStop()) return;
        // The source is released before the value is delivered. The sink is already stopped by
        // now, so the value and the completion go straight to _downstream instead of through the
        // Forward methods.
        this->_control->Dispose();
        this->_downstream.OnNext(value);
        this->_downstream.OnCompleted();
    }
    void OnError(const Error& error) override { this->ForwardError(error); }
    void OnCompleted() override {
        this->ForwardError(std::make_exception_ptr(NoElementsException()));
    }

  private:
    F _predicate;
};

template <class T>
class TakeSink final : public Sink<T, T> {
  public:
    TakeSink(Observer<T> downstream, int count)
        : Sink<T, T>(std::move(downstream)), _count(count) {}
    void OnNext(const T& value) override {
        if (this->IsStopped()) return;
        // The index counts from 1. With Take(3), values 1 and 2 take the first branch, value 3
        // stops the sink and completes the stream, and a late value 4 matches neither branch.
        int index = _taken.fetch_add(1, std::memory_order_acq_rel) + 1;
        if (index < _count) {
            this->_downstream.OnNext(value);
        } else if (index == _count && this->TryStop()) {
            this->_control->Dispose();
            this->_downstream.OnNext(value);
            this->_downstream.OnCompleted();
        }
    }
    void OnError(const Error& error) override { this->ForwardError(error); }
    void OnCompleted() override { this->ForwardCompleted(); }

  private:
    // At least 1, because Take answers smaller counts with an empty stream before a sink is made.
    int _count;
    std::atomic<int> _taken{0};
};

template <class T>
class SkipSink final : public Sink<T, T> {
  public:
    SkipSink(Observer<T> downstream, int count)
        : Sink<T, T>(std::move(downstream)), _count(count) {}
    void OnNext(const T& value) override {
        // The load comes first so that the counter stops growing once enough values were dropped.
        // With Skip(2), fetch_add returns 0 and 1 for the first two values, which are dropped; the
        // third finds 2 loaded and passes.
        if (_skipped.load(std::memory_order_acquire) >= _count ||
            _skipped.fetch_add(1, std::memory_order_acq_rel) >= _count) {
            this->ForwardNext(value);
        }
    }
    void OnError(const Error& error) override { this->ForwardError(error); }
    void OnCompleted() override { this->ForwardCompleted(); }

  private:
    int _count;
    std::atomic<int> _skipped{0};
};

template <class T, class Eq>
class DistinctSink final : public Sink<T, T> {
  public:
    DistinctSink(Observer<T> downstream, const Eq& equals)
        : Sink<T, T>(std::move(downstream)), _equals(equals) {}
    void OnNext(const T& value) override {
        if (this->IsStopped()) return;
        try {
            // The lock covers the comparison and the store but is released before ForwardNext. The
            // mutex is not recursive, so a handler that pushes into the same source would
            // otherwise lock it twice.
            std::lock_guard lock(_mutex);
            // The first value always passes, as _last is still empty. A dropped value does not
            // replace _last, so the comparison is with the last value let through: with a
            // tolerance of 1, the values 0, 0.8 and 1.6 give 0 and 1.6.
            if (_last && _equals(*_last, value)) return;
            _last = value;
        } catch (...) {
            // Reached when the comparison or the copy into _last throws. Unwinding has already
            // released the lock.
            this->ForwardError(std::current_exception());
            return;
        }
        this->ForwardNext(value);
    }
    void OnError(const Error& error) override { this->ForwardError(error); }
    void OnCompleted() override { this->ForwardCompleted(); }

  private:
    Eq _equals;
    std::mutex _mutex;
    std::optional<T> _last;
};

}  // namespace Detail

template <class T>
Observable<T> Observable<T>::First() const {
    return First([](const T&) { return true; });
}

template <class T>
template <class F>
Observable<T> Observable<T>::First(F predicate) const {
    return Observable<T>(
        [source = *this, predicate = std::move(predicate)](const Observer<T>& observer) {
            return Detail::SubscribeSink<Detail::FirstSink<T, F>>(source, observer, predicate);
        });
}

template <class T>
Observable<T> Observable<T>::Take(int count) const {
    // Completes without subscribing to the source, so its side effects do not run either.
    if (count <= 0) return Empty<T>();
    return Observable<T>([source = *this, count](const Observer<T>& observer) {
        return Detail::SubscribeSink<Detail::TakeSink<T>>(source, observer, count);
    });
}

template <class T>
Observable<T> Observable<T>::Skip(int count) const {
    // Nothing to skip, so the source itself is returned and no sink is added.
    if (count <= 0) return *this;
    return Observable<T>([source = *this, count](const Observer<T>& observer) {
        return Detail::SubscribeSink<Detail::SkipSink<T>>(source, observer, count);
    });
}

template <class T>
Observable<T> Observable<T>::DistinctUntilChanged() const {
    return DistinctUntilChanged([](const T& a, const T& b) { return a == b; });
}

template <class T>
template <class Eq>
Observable<T> Observable<T>::DistinctUntilChanged(Eq equals) const {
    // The last value is kept in the sink, so each subscriber compares against its own history.
    return Observable<T>([source = *this, equals = std::move(equals)](const Observer<T>& observer) {
        return Detail::SubscribeSink<Detail::DistinctSink<T, Eq>>(source, observer, equals);
    });
}

}  // namespace Rx
