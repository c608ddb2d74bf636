// The shared state behind Subject, BehaviorSubject, ReplaySubject and the
// reactive properties.
//
// A mutex guards the observer list, the stored values and the end state;
// observers are called outside it, in subscription order, on the publishing
// thread. Dispatch iterates a snapshot of the list, so observers may
// subscribe, dispose or publish from their handlers; one added during a
// dispatch first hears of the next value. Concurrent publishes from several
// threads are not serialised: each observer sees each value once, in an
// order the threads decide.
//
// A subscriber that gets stored values replayed is "priming" until they have
// been delivered: values published meanwhile on other threads queue for it
// and follow in order, so it always sees one whole stored value first.
//
// An observer that throws does not stop delivery to the others; the first
// exception is rethrown to the publisher once all have been called.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

// observable.h first: it defines Observable, then brings in every operator.
#include "platform/rx/observable.h"

#include "platform/rx/detail/sink.h"

namespace Rx::Detail {

template <class T>
class SubjectCore : public std::enable_shared_from_this<SubjectCore<T>> {
  public:
    // replayCount: stored values given to each new subscriber (0: none).
    // replayAfterEnd: whether they are still given once the stream has ended.
    SubjectCore(size_t replayCount, bool replayAfterEnd)
        : _replayCount(replayCount), _replayAfterEnd(replayAfterEnd) {}

    Disposable Subscribe(const Observer<T>& observer) {
        std::shared_ptr<Priming> priming;
        std::vector<T> replay;
        std::optional<Event> end;
        uint64_t id = 0;
        {
            std::lock_guard lock(_mutex);
            bool ended = _end.has_value() || _released;
            if (!ended || _replayAfterEnd || _released)
                replay.assign(_buffer.begin(), _buffer.end());
            if (ended) {
                end = _end;
            } else {
                id = _nextId++;
                if (!replay.empty()) priming = std::make_shared<Priming>();
                auto list = std::make_shared<List>(_observers ? *_observers : List());
                list->push_back(Entry{id, observer, priming});
                _observers = std::move(list);
            }
        }
        try {
            for (const auto& value : replay)
                observer.OnNext(value);
            if (end) Deliver(observer, *end);
        } catch (...) {
            if (priming) EndPriming(*priming);
            throw;
        }
        if (priming) DrainPriming(*priming, observer);
        if (id == 0) return {};
        return Disposable(std::make_shared<Subscription>(this->weak_from_this(), id));
    }

    void OnNext(const T& value) {
        std::shared_ptr<const List> list;
        {
            std::lock_guard lock(_mutex);
            if (_end || _released) return;
            Store(value);
            list = _observers;
        }
        Dispatch(list, value);
    }

    // Stores and publishes unless equal to the stored value (or forced).
    template <class Eq>
    void SetValue(const T& value, bool force, const Eq& equals) {
        std::shared_ptr<const List> list;
        {
            std::lock_guard lock(_mutex);
            if (!force && !_buffer.empty() && equals(_buffer.back(), value)) return;
            Store(value);
            if (_end || _released) return;
            list = _observers;
        }
        Dispatch(list, value);
    }

    void OnError(const Error& error) { End(Event(std::in_place_index<1>, error)); }
    void OnCompleted() { End(Event(std::in_place_index<2>)); }

    std::optional<T> Latest() const {
        std::lock_guard lock(_mutex);
        if (_buffer.empty()) return std::nullopt;
        return _buffer.back();
    }
    bool HasObservers() const {
        std::lock_guard lock(_mutex);
        return _observers && !_observers->empty();
    }
    bool IsEnded() const {
        std::lock_guard lock(_mutex);
        return _end.has_value();
    }

    // The owner has gone: nothing can be published any more, so the observers
    // are let go (without an end event). Later subscribers get the stored
    // values and nothing else.
    void Release() {
        std::shared_ptr<const List> list;
        {
            std::lock_guard lock(_mutex);
            _released = true;
            list = std::move(_observers);
            _observers = nullptr;
        }
    }

  private:
    using Event = std::variant<T, Error, CompletedEvent>;
    struct Priming {
        std::mutex mutex;
        std::atomic<bool> active{true};
        std::deque<Event> pending;
    };
    struct Entry {
        uint64_t id;
        Observer<T> observer;
        std::shared_ptr<Priming> priming;
    };
    using List = std::vector<Entry>;

    class Subscription final : public IDisposable {
      public:
        Subscription(std::weak_ptr<SubjectCore> core, uint64_t id)
            : _core(std::move(core)), _id(id) {}
        void Dispose() override {
            if (_disposed.exchange(true, std::memory_order_acq_rel)) return;
            if (auto core = _core.lock()) core->Unsubscribe(_id);
        }
        bool IsDisposed() const override { return _disposed.load(std::memory_order_acquire); }

      private:
        std::atomic<bool> _disposed{false};
        std::weak_ptr<SubjectCore> _core;
        uint64_t _id;
    };

    void Store(const T& value) {
        if (_replayCount == 0) return;
        _buffer.push_back(value);
        while (_buffer.size() > _replayCount)
            _buffer.pop_front();
    }

    void End(Event event) {
        std::shared_ptr<const List> list;
        {
            std::lock_guard lock(_mutex);
            if (_end || _released) return;
            _end = event;
            list = std::move(_observers);
            _observers = nullptr;
        }
        if (!list) return;
        Error first;
        for (const auto& entry : *list) {
            try {
                if (!QueueIfPriming(entry, event)) Deliver(entry.observer, event);
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
        if (first) std::rethrow_exception(first);
    }

    void Unsubscribe(uint64_t id) {
        std::shared_ptr<const List> old;
        {
            std::lock_guard lock(_mutex);
            if (!_observers) return;
            auto list = std::make_shared<List>();
            list->reserve(_observers->size());
            for (const auto& e : *_observers)
                if (e.id != id) list->push_back(e);
            old = std::move(_observers);
            _observers = std::move(list);
        }
        // `old` (and an observer only it held) goes outside the lock.
    }

    void Dispatch(const std::shared_ptr<const List>& list, const T& value) {
        if (!list) return;
        Error first;
        for (const auto& entry : *list) {
            try {
                if (entry.priming && entry.priming->active.load(std::memory_order_acquire) &&
                    QueueIfPriming(entry, Event(std::in_place_index<0>, value)))
                    continue;
                entry.observer.OnNext(value);
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
        if (first) std::rethrow_exception(first);
    }

    static bool QueueIfPriming(const Entry& entry, const Event& event) {
        if (!entry.priming) return false;
        std::lock_guard lock(entry.priming->mutex);
        if (!entry.priming->active.load(std::memory_order_acquire)) return false;
        entry.priming->pending.push_back(event);
        return true;
    }

    static void Deliver(const Observer<T>& observer, const Event& event) {
        switch (event.index()) {
            case 0:
                observer.OnNext(std::get<0>(event));
                break;
            case 1:
                observer.OnError(std::get<1>(event));
                break;
            default:
                observer.OnCompleted();
                break;
        }
    }

    static void EndPriming(Priming& priming) {
        std::lock_guard lock(priming.mutex);
        priming.active.store(false, std::memory_order_release);
        priming.pending.clear();
    }

    // Delivers what was published while the stored values were replayed,
    // until nothing waits; then the subscriber takes values directly.
    static void DrainPriming(Priming& priming, const Observer<T>& observer) {
        for (;;) {
            Event event = CompletedEvent{};
            {
                std::lock_guard lock(priming.mutex);
                if (priming.pending.empty()) {
                    priming.active.store(false, std::memory_order_release);
                    return;
                }
                event = std::move(priming.pending.front());
                priming.pending.pop_front();
            }
            try {
                Deliver(observer, event);
            } catch (...) {
                EndPriming(priming);
                throw;
            }
        }
    }

    mutable std::mutex _mutex;
    std::shared_ptr<const List> _observers;
    std::deque<T> _buffer;
    size_t _replayCount;
    bool _replayAfterEnd;
    std::optional<Event> _end;
    bool _released = false;
    uint64_t _nextId = 1;
};

// The stored value of a core; for a moved-from owner or a property that has
// no value yet, a default value (or std::logic_error when T has none).
template <class T>
T ValueOr(const std::shared_ptr<SubjectCore<T>>& core) {
    if (core) {
        if (auto latest = core->Latest()) return std::move(*latest);
    }
    if constexpr (std::is_default_constructible_v<T>) {
        return T{};
    } else {
        throw std::logic_error("Rx: the property has no value");
    }
}

// The subscribe function that subject owners hand to their Observable base.
template <class T>
typename Observable<T>::SubscribeFunction SubscribeTo(std::shared_ptr<SubjectCore<T>> core) {
    return
        [core = std::move(core)](const Observer<T>& observer) { return core->Subscribe(observer); };
}

template <class T>
class CoreObserver final : public IObserver<T> {
  public:
    explicit CoreObserver(std::shared_ptr<SubjectCore<T>> core) : _core(std::move(core)) {}
    void OnNext(const T& value) override { _core->OnNext(value); }
    void OnError(const Error& error) override { _core->OnError(error); }
    void OnCompleted() override { _core->OnCompleted(); }

  private:
    std::shared_ptr<SubjectCore<T>> _core;
};

// The owner part shared by the subject family.
template <class T>
class SubjectOwner : public Observable<T> {
  public:
    SubjectOwner(SubjectOwner&& o) noexcept
        : Observable<T>(std::move(o)), _core(std::move(o._core)) {}
    SubjectOwner& operator=(SubjectOwner&& o) noexcept {
        if (this != &o) {
            if (_core) _core->Release();
            Observable<T>::operator=(std::move(o));
            _core = std::move(o._core);
        }
        return *this;
    }
    SubjectOwner(const SubjectOwner&) = delete;
    SubjectOwner& operator=(const SubjectOwner&) = delete;
    ~SubjectOwner() {
        if (_core) _core->Release();
    }

    bool HasObservers() const { return _core && _core->HasObservers(); }
    // A subscribe-only view.
    Observable<T> AsObservable() const { return *this; }
    // Lets the observers go now, as destruction would.
    void Dispose() {
        if (_core) _core->Release();
    }

  protected:
    explicit SubjectOwner(std::shared_ptr<SubjectCore<T>> core)
        : Observable<T>(SubscribeTo(core)), _core(core) {}
    std::shared_ptr<SubjectCore<T>> _core;
};

}  // namespace Rx::Detail
