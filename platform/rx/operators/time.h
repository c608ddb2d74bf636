// Time: Timer, Interval, Timeout, Delay, ThrottleFirst, Throttle. All run on
// a Scheduler (scaled game time unless told otherwise); their timers fire on
// the main thread from the frame loop. Periodic timers (Interval, Timer with
// a period) skip ticks they missed between two frames instead of catching
// up: at most one tick per frame, each on the original phase.
#pragma once

#include <cmath>
#include <deque>
#include <optional>

// observable.h first: it defines Observable, then brings in every operator.
#include "platform/rx/observable.h"

#include "platform/rx/detail/sink.h"

namespace Rx {
namespace Detail {

// Slack for comparing frame times that are sums of frame lengths.
inline constexpr double kTimeEpsilon = 1e-9;

// Builds a repeating timer from one-shot schedules: each Tick emits a number and then schedules
// the next. The scheduled callback holds a shared pointer to the timer, which keeps it alive
// between ticks.
class PeriodicTimer final : public std::enable_shared_from_this<PeriodicTimer> {
  public:
    PeriodicTimer(Observer<int64_t> observer, std::shared_ptr<SchedulerCore> core, TimeKind kind,
                  double period)
        : _observer(std::move(observer)), _core(std::move(core)), _kind(kind), _period(period) {}
    const std::shared_ptr<SerialState>& control() const { return _control; }

    void Start(double dueIn) {
        // The due time is kept as an absolute time, so later ticks are computed from the schedule
        // and not from the frame in which a tick happened to run.
        _nextDue = _core->Now(_kind) + dueIn;
        auto self = shared_from_this();
        _control->Set(_core->Schedule(_kind, dueIn, [self] { self->Tick(); }));
    }

  private:
    void Tick() {
        if (_control->IsDisposed()) return;
        _observer.OnNext(_count++);
        // The observer may have disposed the subscription while handling the value. Without this
        // second check another tick would be scheduled.
        if (_control->IsDisposed()) return;
        double now = _core->Now(_kind);
        // A period of 0 has no phase to keep, and the division below would be by zero. The next
        // tick is due at once, with a delay of 0.
        if (_period <= 0) {
            _nextDue = now;
        } else {
            // With a period of 1, a tick due at 3 that runs at 6.5 first moves the due time to 4.
            // The step below then adds floor(2.5) + 1 = 3 periods, which gives 7, so the ticks of
            // 4, 5 and 6 are dropped.
            _nextDue += _period;
            // Missed ticks are skipped; the schedule keeps its phase.
            if (_nextDue <= now + kTimeEpsilon)
                _nextDue += (std::floor((now - _nextDue) / _period) + 1) * _period;
        }
        auto self = shared_from_this();
        _control->Set(
            _core->Schedule(_kind, std::max(0.0, _nextDue - now), [self] { self->Tick(); }));
    }

    Observer<int64_t> _observer;
    std::shared_ptr<SchedulerCore> _core;
    TimeKind _kind;
    double _period;
    double _nextDue = 0;
    // Counts emitted ticks, not elapsed periods: skipped ticks leave no gap in the numbers.
    int64_t _count = 0;
    std::shared_ptr<SerialState> _control = std::make_shared<SerialState>();
};

// ---- Timeout

template <class T>
class TimeoutSink final : public Sink<T, T, CompositeState>,
                          public std::enable_shared_from_this<TimeoutSink<T>> {
  public:
    TimeoutSink(Observer<T> downstream, std::shared_ptr<SchedulerCore> core, TimeKind kind,
                double seconds)
        : Sink<T, T, CompositeState>(std::move(downstream)),
          _core(std::move(core)),
          _kind(kind),
          _seconds(seconds) {
        // With the timer slot in the composite control, disposing the subscription also cancels
        // the pending timeout.
        this->control()->Add(Disposable(_timer));
    }

    // The timer starts before the source is subscribed.
    void Start(const Observable<T>& source) {
        {
            std::lock_guard lock(_gate);
            // Arming needs shared_from_this, which does not work in a constructor, hence the
            // separate Start.
            Arm();
        }
        this->control()->Add(source.SubscribeRaw(Observer<T>(this->shared_from_this())));
    }

    void OnNext(const T& value) override {
        // The gate keeps a value and a firing timeout from interleaving. It is held while
        // downstream runs and is therefore recursive: a handler may push into the same source on
        // this thread.
        std::lock_guard lock(_gate);
        if (this->IsStopped()) return;
        // The timer restarts before the value is handed on, so time spent in the handler counts
        // toward the next timeout.
        Arm();
        this->ForwardNext(value);
    }
    void OnError(const Error& error) override {
        std::lock_guard lock(_gate);
        this->ForwardError(error);
    }
    void OnCompleted() override {
        std::lock_guard lock(_gate);
        this->ForwardCompleted();
    }

  private:
    void Arm() {
        // The number tells a current timer from an outdated one. If timer 1 has fired but waits
        // for the gate while a value arrives, the value raises _id to 2 and Fire(1) then does
        // nothing.
        uint64_t id = ++_id;
        auto self = this->shared_from_this();
        _timer->Set(_core->Schedule(_kind, _seconds, [self, id] { self->Fire(id); }));
    }
    void Fire(uint64_t id) {
        std::lock_guard lock(_gate);
        if (id != _id) return;
        this->ForwardError(std::make_exception_ptr(TimeoutException()));
    }

    std::shared_ptr<SchedulerCore> _core;
    TimeKind _kind;
    double _seconds;
    std::recursive_mutex _gate;
    uint64_t _id = 0;
    std::shared_ptr<SerialState> _timer = std::make_shared<SerialState>();
};

// ---- Delay

template <class T>
class DelaySink final : public Sink<T, T, CompositeState>,
                        public std::enable_shared_from_this<DelaySink<T>> {
  public:
    DelaySink(Observer<T> downstream, std::shared_ptr<SchedulerCore> core, TimeKind kind,
              double seconds)
        : Sink<T, T, CompositeState>(std::move(downstream)),
          _core(std::move(core)),
          _kind(kind),
          _seconds(seconds) {
        this->control()->Add(Disposable(_timer));
    }

    // Values and the completion share one queue, so the completion keeps its place behind the
    // values and is delayed as well.
    void OnNext(const T& value) override { Push(Item{value}); }
    void OnCompleted() override { Push(Item{std::nullopt}); }
    void OnError(const Error& error) override {
        std::lock_guard lock(_gate);
        // An error is not delayed: it overtakes the queue, and values still waiting are dropped.
        _queue.clear();
        this->ForwardError(error);
    }

  private:
    struct Item {
        std::optional<T> value;  // none: the completion
        double due = 0;
    };

    void Push(Item item) {
        std::lock_guard lock(_gate);
        if (this->IsStopped()) return;
        item.due = _core->Now(_kind) + _seconds;
        _queue.push_back(std::move(item));
        // One timer serves the whole queue, set for its front item. A size of 1 means the queue
        // was empty before, so no earlier item had a timer; later items are picked up by Fire.
        if (_queue.size() == 1) Arm(_seconds);
    }
    void Arm(double delay) {
        auto self = this->shared_from_this();
        _timer->Set(_core->Schedule(_kind, delay, [self] { self->Fire(); }));
    }
    void Fire() {
        std::lock_guard lock(_gate);
        double now = _core->Now(_kind);
        // The stop check is repeated for each item, because the handler of one value may end the
        // subscription while more items are due.
        while (!_queue.empty() && _queue.front().due <= now + kTimeEpsilon && !this->IsStopped()) {
            // The item is taken out before it is forwarded. A handler may re-enter Push or
            // OnError, which change the queue, and a reference to its front could then dangle.
            Item item = std::move(_queue.front());
            _queue.pop_front();
            if (item.value)
                this->ForwardNext(*item.value);
            else
                this->ForwardCompleted();
        }
        // Re-arms for what is left. With a delay of 2, values pushed at 10 and 10.5 are due at 12
        // and 12.5; a Fire at 12.1 forwards the first and waits 0.4 for the second.
        if (!_queue.empty() && !this->IsStopped()) Arm(_queue.front().due - now);
    }

    std::shared_ptr<SchedulerCore> _core;
    TimeKind _kind;
    double _seconds;
    std::recursive_mutex _gate;
    std::deque<Item> _queue;
    std::shared_ptr<SerialState> _timer = std::make_shared<SerialState>();
};

// ---- ThrottleFirst

template <class T>
class ThrottleFirstSink final : public Sink<T, T> {
  public:
    ThrottleFirstSink(Observer<T> downstream, std::shared_ptr<SchedulerCore> core, TimeKind kind,
                      double seconds)
        : Sink<T, T>(std::move(downstream)),
          _core(std::move(core)),
          _kind(kind),
          _seconds(seconds) {}
    void OnNext(const T& value) override {
        if (this->IsStopped()) return;
        double now = _core->Now(_kind);
        {
            std::lock_guard lock(_mutex);
            // With a window of 1 and a value passed at 10, one at 10.5 is dropped and one at 11
            // passes. Dropped values leave _lastPassed alone, so a steady stream cannot extend the
            // window.
            if (_lastPassed && now < *_lastPassed + _seconds - kTimeEpsilon) return;
            _lastPassed = now;
        }
        // Forwarded outside the lock, since _mutex is not recursive and the handler may push
        // again.
        this->ForwardNext(value);
    }
    void OnError(const Error& error) override { this->ForwardError(error); }
    void OnCompleted() override { this->ForwardCompleted(); }

  private:
    std::shared_ptr<SchedulerCore> _core;
    TimeKind _kind;
    double _seconds;
    std::mutex _mutex;
    // Empty until a value has passed, so the first one is never held back.
    std::optional<double> _lastPassed;
};

// ---- Throttle (debounce)

template <class T>
class ThrottleSink final : public Sink<T, T, CompositeState>,
                           public std::enable_shared_from_this<ThrottleSink<T>> {
  public:
    ThrottleSink(Observer<T> downstream, std::shared_ptr<SchedulerCore> core, TimeKind kind,
                 double seconds)
        : Sink<T, T, CompositeState>(std::move(downstream)),
          _core(std::move(core)),
          _kind(kind),
          _seconds(seconds) {
        this->control()->Add(Disposable(_timer));
    }
    void OnNext(const T& value) override {
        std::lock_guard lock(_gate);
        if (this->IsStopped()) return;
        // Each value replaces the waiting one and restarts the full wait. With 0.5 seconds, values
        // at 0, 0.3 and 0.6 yield just the last one, at about 1.1.
        _latest = value;
        uint64_t id = ++_id;
        auto self = this->shared_from_this();
        _timer->Set(_core->Schedule(_kind, _seconds, [self, id] { self->Fire(id); }));
    }
    void OnError(const Error& error) override {
        std::lock_guard lock(_gate);
        // A value still waiting is lost when the stream fails.
        _latest.reset();
        this->ForwardError(error);
    }
    void OnCompleted() override {
        std::lock_guard lock(_gate);
        if (this->IsStopped()) return;
        // The completion does not wait for the timer: a pending value is sent first, at once, so
        // the last value of a stream is kept.
        if (_latest) {
            std::optional<T> latest = std::move(_latest);
            _latest.reset();
            this->ForwardNext(*latest);
        }
        this->ForwardCompleted();
    }

  private:
    void Fire(uint64_t id) {
        std::lock_guard lock(_gate);
        // Returns for a timer outdated by a newer value, and also when the completion has already
        // sent the value.
        if (id != _id || !_latest) return;
        std::optional<T> latest = std::move(_latest);
        // Moving from an optional leaves it engaged, so it must be reset explicitly. This happens
        // before forwarding, so that a value pushed by the handler is stored and not wiped.
        _latest.reset();
        this->ForwardNext(*latest);
    }

    std::shared_ptr<SchedulerCore> _core;
    TimeKind _kind;
    double _seconds;
    std::recursive_mutex _gate;
    uint64_t _id = 0;
    std::optional<T> _latest;
    std::shared_ptr<SerialState> _timer = std::make_shared<SerialState>();
};

// Shared subscribe path for the sinks whose control is a composite, holding both the timer and the
// source subscription.
template <template <class> class S, class T>
Observable<T> MakeTimed(const Observable<T>& source, double seconds, Scheduler scheduler) {
    return Observable<T>(
        [source, seconds, kind = scheduler.kind()](const Observer<T>& observer) -> Disposable {
            Error error;
            // The core is looked up on each subscription, not when the operator is applied. If
            // there is none, the subscriber gets the error and the source is not subscribed.
            auto core = TryCore(error);
            if (!core) {
                observer.OnError(error);
                return {};
            }
            auto sink = std::make_shared<S<T>>(observer, core, kind, seconds);
            Disposable control = sink->Control();
            // A sink that has a public Start subscribes the source itself; TimeoutSink needs this
            // to arm its timer first. The others are subscribed here.
            if constexpr (requires { sink->Start(source); }) {
                sink->Start(source);
            } else {
                sink->control()->Add(source.SubscribeRaw(Observer<T>(sink)));
            }
            return control;
        });
}

// Variant for a sink without a timer of its own: ThrottleFirstSink only reads the clock, so its
// control has just the source subscription to hold.
template <template <class> class S, class T>
Observable<T> MakeTimedSingle(const Observable<T>& source, double seconds, Scheduler scheduler) {
    return Observable<T>(
        [source, seconds, kind = scheduler.kind()](const Observer<T>& observer) -> Disposable {
            Error error;
            auto core = TryCore(error);
            if (!core) {
                observer.OnError(error);
                return {};
            }
            return SubscribeSink<S<T>>(source, observer, core, kind, seconds);
        });
}

}  // namespace Detail

inline Observable<int64_t> Timer(double seconds, Scheduler scheduler) {
    return Observable<int64_t>(
        [seconds, kind = scheduler.kind()](const Observer<int64_t>& observer) -> Disposable {
            Error error;
            auto core = Detail::TryCore(error);
            if (!core) {
                observer.OnError(error);
                return {};
            }
            // The observer is captured by value, since the callback runs after this function has
            // returned. The returned handle is the schedule's own, so disposing it cancels the
            // timer.
            return core->Schedule(kind, seconds, [observer] {
                observer.OnNext(0);
                observer.OnCompleted();
            });
        });
}

inline Observable<int64_t> Timer(double dueSeconds, double periodSeconds, Scheduler scheduler) {
    return Observable<int64_t>([dueSeconds, periodSeconds, kind = scheduler.kind()](
                                   const Observer<int64_t>& observer) -> Disposable {
        Error error;
        auto core = Detail::TryCore(error);
        if (!core) {
            observer.OnError(error);
            return {};
        }
        // NaN needs its own test because it compares false with 0. Both NaN and negative times
        // count as 0.
        double due = std::isnan(dueSeconds) || dueSeconds < 0 ? 0 : dueSeconds;
        double period = std::isnan(periodSeconds) || periodSeconds < 0 ? 0 : periodSeconds;
        auto timer = std::make_shared<Detail::PeriodicTimer>(observer, core, kind, period);
        Disposable control(timer->control());
        timer->Start(due);
        return control;
    });
}

inline Observable<int64_t> Interval(double periodSeconds, Scheduler scheduler) {
    // The first tick comes after one full period, not at once: Interval(2) emits 0, 1 and 2 at 2,
    // 4 and 6 seconds.
    return Timer(periodSeconds, periodSeconds, scheduler);
}

template <class T>
Observable<T> Observable<T>::Timeout(double seconds, Scheduler scheduler) const {
    return Detail::MakeTimed<Detail::TimeoutSink>(*this, seconds, scheduler);
}

template <class T>
Observable<T> Observable<T>::Delay(double seconds, Scheduler scheduler) const {
    // A NaN delay would give items a due time that never compares as reached, and they would stay
    // in the queue for good, so it becomes 0.
    return Detail::MakeTimed<Detail::DelaySink>(
        *this, std::isnan(seconds) || seconds < 0 ? 0 : seconds, scheduler);
}

template <class T>
Observable<T> Observable<T>::ThrottleFirst(double seconds, Scheduler scheduler) const {
    return Detail::MakeTimedSingle<Detail::ThrottleFirstSink>(*this, seconds, scheduler);
}

template <class T>
Observable<T> Observable<T>::Throttle(double seconds, Scheduler scheduler) const {
    return Detail::MakeTimed<Detail::ThrottleSink>(*this, seconds, scheduler);
}

}  // namespace Rx
