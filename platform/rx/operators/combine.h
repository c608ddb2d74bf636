// Combine: Merge (with a concurrency limit), Concat, Zip, CombineLatest.
// Operators over several sources deliver to their subscriber under one gate,
// so the subscriber sees one call at a time even when the sources push from
// different threads. The gates are recursive: a subscriber may push into a
// source of the same operator from its handler.
#pragma once

#include <deque>
#include <optional>

// observable.h first: it defines Observable, then brings in every operator.
#include "platform/rx/observable.h"

#include "platform/rx/detail/sequence_sink.h"
#include "platform/rx/detail/sink.h"

namespace Rx {
namespace Detail {

// The items of a list, then completion; stops early once disposed.
template <class X>
Observable<X> FromVector(std::vector<X> items) {
    // The list lives in the closure and is only read, so a new subscription replays it from the
    // first item. The items are pushed on the subscribing thread before the subscribe call
    // returns; an empty list goes straight to completion.
    return Observable<X>([items = std::move(items)](const Observer<X>& observer) {
        auto control = std::make_shared<SingleAssignmentState>();
        for (const auto& item : items) {
            if (control->IsDisposed()) break;
            observer.OnNext(item);
        }
        observer.OnCompleted();
        return Disposable(control);
    });
}

// ---- Merge

template <class T>
class MergeSink final : public Sink<Observable<T>, T, CompositeState>,
                        public std::enable_shared_from_this<MergeSink<T>> {
  public:
    MergeSink(Observer<T> downstream, int maxConcurrent)
        : Sink<Observable<T>, T, CompositeState>(std::move(downstream)), _max(maxConcurrent) {}

    // Queues the stream, then lets Drain decide whether it may start. With a limit of 2 and
    // streams A, B and C that stay open, A and B are subscribed on arrival and C waits until one
    // of them completes.
    void OnNext(const Observable<T>& inner) override {
        std::lock_guard lock(_gate);
        if (this->IsStopped()) return;
        _queue.push_back(inner);
        Drain();
    }
    // An error from the outer stream goes downstream at once, without waiting for running or
    // queued inner streams.
    void OnError(const Error& error) override {
        std::lock_guard lock(_gate);
        this->ForwardError(error);
    }
    // The end of the outer stream is only recorded here, because inner streams may still be
    // running or waiting. Drain forwards the completion if nothing is left.
    void OnCompleted() override {
        std::lock_guard lock(_gate);
        _outerDone = true;
        Drain();
    }

    class Inner final : public IObserver<T> {
      public:
        Inner(std::shared_ptr<MergeSink> parent) : _parent(std::move(parent)) {}
        void OnNext(const T& value) override {
            std::lock_guard lock(_parent->_gate);
            // Values that arrive after this inner stream's control was disposed are dropped. The
            // check is made under the gate, so it cannot interleave with another input's delivery.
            if (!_control->IsDisposed()) _parent->ForwardNext(value);
        }
        void OnError(const Error& error) override {
            std::lock_guard lock(_parent->_gate);
            if (!_control->IsDisposed()) _parent->ForwardError(error);
        }
        // The slot must be given back before Drain runs. With a limit of 1, Drain would otherwise
        // still see one active stream and leave the next one waiting forever.
        void OnCompleted() override {
            std::lock_guard lock(_parent->_gate);
            if (_control->IsDisposed()) return;
            _parent->control()->Remove(Disposable(_control));
            --_parent->_active;
            _parent->Drain();
        }
        // Created together with the observer, before any subscription exists, so Drain can
        // register it first and the handlers can test it even while SubscribeRaw is still running.
        std::shared_ptr<SingleAssignmentState> _control = std::make_shared<SingleAssignmentState>();

      private:
        std::shared_ptr<MergeSink> _parent;
    };

  private:
    // Under the gate. Subscribes waiting streams while slots are free; a
    // stream that ends inside its own subscription lets this loop go on
    // rather than recursing.
    void Drain() {
        // A nested call returns at once and leaves the work to the loop already running, which
        // tests its conditions again after each subscription. With a limit of 1 and three streams
        // that end while being subscribed, the active count goes 1, 0, 1, 0, 1, 0 in one loop,
        // with no growing stack.
        if (_draining) return;
        _draining = true;
        // A limit of zero or less means no limit.
        while (!this->IsStopped() && !_queue.empty() && (_max <= 0 || _active < _max)) {
            // The stream leaves the queue before it is subscribed, since subscribing can run
            // handlers that push more streams into the same queue.
            Observable<T> next = std::move(_queue.front());
            _queue.pop_front();
            ++_active;
            auto inner = std::make_shared<Inner>(this->shared_from_this());
            auto innerControl = inner->_control;
            // Registered before subscribing, so disposing the merge can reach an inner stream
            // whose subscription has not yet returned.
            this->control()->Add(Disposable(innerControl));
            innerControl->Set(next.SubscribeRaw(Observer<T>(inner)));
        }
        _draining = false;
        // Completion needs all three: the outer stream ended, no inner stream running and none
        // waiting. A nested call skips this test too, so it has to come after the loop.
        if (_outerDone && _active == 0 && _queue.empty()) this->ForwardCompleted();
    }

    // Guards all the state below. It has to be recursive because Drain subscribes while holding
    // it, and a stream that emits during subscription comes back into Inner on the same thread.
    std::recursive_mutex _gate;
    int _max;
    // Inner streams that were started and have not completed; it is raised before subscribing so
    // that a stream ending at once has a count to take back.
    int _active = 0;
    bool _outerDone = false;
    bool _draining = false;
    std::deque<Observable<T>> _queue;
};

// ---- Two-input operators

// Routes one side of a two-input sink to its Next<Side>, Fail and Done<Side>.
template <class Parent, int Side, class V>
class SideInput final : public IObserver<V> {
  public:
    explicit SideInput(std::shared_ptr<Parent> parent) : _parent(std::move(parent)) {}
    // The side is a template argument rather than a property of the value type, so the two inputs
    // stay distinct even when both carry the same type.
    void OnNext(const V& value) override { _parent->template Next<Side>(value); }
    void OnError(const Error& error) override { _parent->Fail(error); }
    void OnCompleted() override { _parent->template Done<Side>(); }

  private:
    // Shared ownership: the sink lives at least as long as a source keeps one of its inputs.
    std::shared_ptr<Parent> _parent;
};

// ---- Zip

template <class T, class U, class R, class F>
class ZipSink final : public Emitter<R, CompositeState>,
                      public std::enable_shared_from_this<ZipSink<T, U, R, F>> {
  public:
    ZipSink(Observer<R> downstream, const F& combine)
        : Emitter<R, CompositeState>(std::move(downstream)), _combine(combine) {}

    // Kept out of the constructor because shared_from_this needs an owning shared_ptr to exist
    // already. The left source is subscribed first, so values it emits during subscription wait in
    // the left queue until the right source delivers.
    void Start(const Observable<T>& a, const Observable<U>& b) {
        auto self = this->shared_from_this();
        this->control()->Add(
            a.SubscribeRaw(Observer<T>(std::make_shared<SideInput<ZipSink, 0, T>>(self))));
        this->control()->Add(
            b.SubscribeRaw(Observer<U>(std::make_shared<SideInput<ZipSink, 1, U>>(self))));
    }

    void Fail(const Error& error) {
        std::lock_guard lock(_gate);
        this->ForwardError(error);
    }

    template <int Side, class V>
    void Next(const V& value) {
        std::lock_guard lock(_gate);
        if (this->IsStopped()) return;
        if constexpr (Side == 0)
            _left.push_back(value);
        else
            _right.push_back(value);
        // At most one pair can form per push, because one of the queues was empty before it. After
        // left 1, 2 and right 10, the pair (1, 10) goes out and 2 stays waiting.
        if (_left.empty() || _right.empty()) return;
        std::optional<R> result;
        // The combine function is caller code, so its exception is turned into the stream's error
        // instead of escaping into the source that pushed the value.
        try {
            result.emplace(_combine(_left.front(), _right.front()));
        } catch (...) {
            this->ForwardError(std::current_exception());
            return;
        }
        // The pair is removed before it is delivered. A subscriber that pushes into a source from
        // its handler then finds the queues already advanced and cannot form the same pair twice.
        _left.pop_front();
        _right.pop_front();
        this->ForwardNext(*result);
        // A side that finished earlier may have just given up its last waiting value. If left sent
        // 1, 2 and ended, the zip stays open until right's second value has been paired with 2.
        if ((_leftDone && _left.empty()) || (_rightDone && _right.empty()))
            this->ForwardCompleted();
    }

    template <int Side>
    void Done() {
        std::lock_guard lock(_gate);
        if constexpr (Side == 0)
            _leftDone = true;
        else
            _rightDone = true;
        // No further pair can form once a finished side has nothing waiting.
        if ((_leftDone && _left.empty()) || (_rightDone && _right.empty()))
            this->ForwardCompleted();
    }

  private:
    F _combine;
    std::recursive_mutex _gate;
    // Values waiting for a partner, oldest first. The queues have no size limit, so a fast side
    // piles up values for as long as the other lags.
    std::deque<T> _left;
    std::deque<U> _right;
    bool _leftDone = false, _rightDone = false;
};

// Zips a list of streams of one type into rows, one value per stream. Inputs are told apart by an
// index at run time, as their number is not known at compile time.
template <class T>
class ZipListSink final : public Emitter<std::vector<T>, CompositeState>,
                          public std::enable_shared_from_this<ZipListSink<T>> {
  public:
    ZipListSink(Observer<std::vector<T>> downstream, size_t count)
        : Emitter<std::vector<T>, CompositeState>(std::move(downstream)),
          _queues(count),
          _done(count, false) {}

    class Input final : public IObserver<T> {
      public:
        Input(std::shared_ptr<ZipListSink> parent, size_t index)
            : _parent(std::move(parent)), _index(index) {}
        void OnNext(const T& value) override { _parent->Next(_index, value); }
        void OnError(const Error& error) override {
            std::lock_guard lock(_parent->_gate);
            _parent->ForwardError(error);
        }
        void OnCompleted() override { _parent->Done(_index); }

      private:
        std::shared_ptr<ZipListSink> _parent;
        size_t _index;
    };

    // The position in the list becomes the position in the row. The loop stops once the sink has
    // stopped, for example when an earlier source completed empty during its subscription, so
    // later sources are not subscribed in vain.
    void Start(const std::vector<Observable<T>>& sources) {
        auto self = this->shared_from_this();
        for (size_t i = 0; i < sources.size() && !this->IsStopped(); ++i)
            this->control()->Add(
                sources[i].SubscribeRaw(Observer<T>(std::make_shared<Input>(self, i))));
    }

    void Next(size_t index, const T& value) {
        std::lock_guard lock(_gate);
        if (this->IsStopped()) return;
        _queues[index].push_back(value);
        // A row needs a value from each source; until then the new value just waits in its queue.
        for (auto& q : _queues)
            if (q.empty()) return;
        std::vector<T> row;
        row.reserve(_queues.size());
        for (auto& q : _queues) {
            // Moving out of the front is fine because the element is popped right after. All the
            // pops are done before the row is delivered, so a handler that pushes again sees
            // consistent queues.
            row.push_back(std::move(q.front()));
            q.pop_front();
        }
        this->ForwardNext(row);
        // Taking the row may have emptied the queue of a source that had already completed.
        CheckDone();
    }
    void Done(size_t index) {
        std::lock_guard lock(_gate);
        _done[index] = true;
        CheckDone();
    }

  private:
    // Call under the gate. One finished source with an empty queue is enough to end the zip,
    // whatever the others still hold: with queues of 3, 0 and 2 values, completion of the second
    // source drops the other five.
    void CheckDone() {
        for (size_t i = 0; i < _queues.size(); ++i) {
            if (_done[i] && _queues[i].empty()) {
                this->ForwardCompleted();
                return;
            }
        }
    }
    std::recursive_mutex _gate;
    std::vector<std::deque<T>> _queues;
    std::vector<bool> _done;
};

// ---- CombineLatest

template <class T, class U, class R, class F>
class CombineLatestSink final : public Emitter<R, CompositeState>,
                                public std::enable_shared_from_this<CombineLatestSink<T, U, R, F>> {
  public:
    CombineLatestSink(Observer<R> downstream, const F& combine)
        : Emitter<R, CompositeState>(std::move(downstream)), _combine(combine) {}

    // The left source is subscribed first. If it emits 1, 2, 3 during subscription and right then
    // emits 10, the result is the single pair (3, 10), since 1 and 2 were overwritten before right
    // had a value.
    void Start(const Observable<T>& a, const Observable<U>& b) {
        auto self = this->shared_from_this();
        this->control()->Add(
            a.SubscribeRaw(Observer<T>(std::make_shared<SideInput<CombineLatestSink, 0, T>>(self))));
        this->control()->Add(
            b.SubscribeRaw(Observer<U>(std::make_shared<SideInput<CombineLatestSink, 1, U>>(self))));
    }

    void Fail(const Error& error) {
        std::lock_guard lock(_gate);
        this->ForwardError(error);
    }

    template <int Side, class V>
    void Next(const V& value) {
        std::lock_guard lock(_gate);
        if (this->IsStopped()) return;
        if constexpr (Side == 0)
            _left = value;
        else
            _right = value;
        // Nothing goes out until both sides have sent a value. From then on a value from either
        // side gives one result: left 1, right 10, left 2 yields (1, 10) and then (2, 10).
        if (!_left || !_right) return;
        std::optional<R> result;
        try {
            result.emplace(_combine(*_left, *_right));
        } catch (...) {
            this->ForwardError(std::current_exception());
            return;
        }
        // The result is a local, so a handler that pushes into a source replaces the stored values
        // without changing the result being delivered.
        this->ForwardNext(*result);
    }

    template <int Side>
    void Done() {
        std::lock_guard lock(_gate);
        // Only the side that is ending is tested for a value. A side that ended with one keeps it,
        // and the other side goes on combining with it.
        bool hasValue;
        if constexpr (Side == 0) {
            _leftDone = true;
            hasValue = _left.has_value();
        } else {
            _rightDone = true;
            hasValue = _right.has_value();
        }
        // A side that ended without a value can never combine.
        if (!hasValue || (_leftDone && _rightDone)) this->ForwardCompleted();
    }

  private:
    F _combine;
    std::recursive_mutex _gate;
    // The latest value of each side; empty means none has arrived yet, which is why no default
    // value of T or U is needed.
    std::optional<T> _left;
    std::optional<U> _right;
    bool _leftDone = false, _rightDone = false;
};

}  // namespace Detail

// Available only when the items are themselves streams; the result carries the items of those
// inner streams.
template <class T>
template <class S>
requires Detail::ObservableType<S> Observable<Detail::InnerOf<S>> Observable<T>::Merge(
    int maxConcurrent)
const {
    using V = Detail::InnerOf<S>;
    return Observable<V>([source = *this, maxConcurrent](const Observer<V>& observer) {
        return Detail::SubscribeSink<Detail::MergeSink<V>>(source, observer, maxConcurrent);
    });
}

template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources, int maxConcurrent) {
    // The list becomes a stream of streams, so the limit and the queueing work as in the member
    // Merge.
    return Detail::FromVector(std::move(sources)).Merge(maxConcurrent);
}

template <class T>
Observable<T> Observable<T>::Merge(const Observable<T>& other) const {
    return Rx::Merge(std::vector<Observable<T>>{*this, other});
}

template <class T>
Observable<T> Concat(std::vector<Observable<T>> sources) {
    return Detail::SequenceOf(Detail::SequenceMode::NextOnCompleted, std::move(sources));
}

template <class T>
Observable<T> Observable<T>::Concat(const Observable<T>& next) const {
    return Rx::Concat(std::vector<Observable<T>>{*this, next});
}

template <class T>
template <class U, class F>
auto Observable<T>::Zip(const Observable<U>& other, F combine) const
    -> Observable<std::decay_t<std::invoke_result_t<F&, const T&, const U&>>> {
    using R = std::decay_t<std::invoke_result_t<F&, const T&, const U&>>;
    // The sources and the function are captured by value. A new sink is built per subscription
    // with its own copy of the function, so subscribers share neither queues nor flags.
    return Observable<R>(
        [a = *this, b = other, combine = std::move(combine)](const Observer<R>& observer) {
            auto sink = std::make_shared<Detail::ZipSink<T, U, R, F>>(observer, combine);
            Disposable control = sink->Control();
            sink->Start(a, b);
            return control;
        });
}

template <class T>
template <class U>
Observable<std::pair<T, U>> Observable<T>::Zip(const Observable<U>& other) const {
    return Zip(other, [](const T& a, const U& b) { return std::pair<T, U>(a, b); });
}

template <class T>
Observable<std::vector<T>> Zip(std::vector<Observable<T>> sources) {
    // With no sources nothing would ever deliver or complete, so the sink would stay silent
    // forever; an empty list completes at once instead.
    if (sources.empty()) return Empty<std::vector<T>>();
    return Observable<std::vector<T>>(
        [sources = std::move(sources)](const Observer<std::vector<T>>& observer) {
            auto sink = std::make_shared<Detail::ZipListSink<T>>(observer, sources.size());
            Disposable control = sink->Control();
            sink->Start(sources);
            return control;
        });
}

template <class T>
template <class U, class F>
auto Observable<T>::CombineLatest(const Observable<U>& other, F combine) const
    -> Observable<std::decay_t<std::invoke_result_t<F&, const T&, const U&>>> {
    using R = std::decay_t<std::invoke_result_t<F&, const T&, const U&>>;
    // As in Zip, a subscription gets its own sink and its own copy of the function, called as a
    // non-const object, which is why the result type is computed from F&.
    return Observable<R>(
        [a = *this, b = other, combine = std::move(combine)](const Observer<R>& observer) {
            auto sink = std::make_shared<Detail::CombineLatestSink<T, U, R, F>>(observer, combine);
            Disposable control = sink->Control();
            sink->Start(a, b);
            return control;
        });
}

template <class T>
template <class U>
Observable<std::pair<T, U>> Observable<T>::CombineLatest(const Observable<U>& other) const {
    return CombineLatest(other, [](const T& a, const U& b) { return std::pair<T, U>(a, b); });
}

}  // namespace Rx
