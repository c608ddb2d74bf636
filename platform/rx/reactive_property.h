// Reactive properties: a value that notifies its subscribers when it changes.
//
// ReactiveProperty<T> owns the value. A new subscriber first receives the
// current value, then every change; SetValue notifies only when the new
// value differs (operator==; a type without one always notifies),
// SetValueAndForceNotify always does. AsReadOnly gives a copyable view over
// the same value and notifications.
//
// ReadOnlyReactiveProperty<T> is that view, or a property fed by a stream
// (Observable::ToReadOnlyReactiveProperty): it holds the stream's latest
// value, replays it and notifies only changes; the feeding subscription lasts
// as long as any copy of the property, or any stream made from it.
//
// Both are Observables and are safe from any thread (detail/subject_core.h).
#pragma once

#include <concepts>

// observable.h first: it defines Observable, then brings in every operator.
#include "platform/rx/observable.h"

#include "platform/rx/detail/subject_core.h"

namespace Rx {

namespace Detail {

template <class T>
bool PropertyEquals(const T& a, const T& b) {
    if constexpr (std::equality_comparable<T>) {
        return a == b;
    } else {
        return false;
    }
}

template <class T>
std::shared_ptr<SubjectCore<T>> MakePropertyCore(std::optional<T> initial) {
    auto core = std::make_shared<SubjectCore<T>>(1, true);
    if (initial) core->SetValue(*initial, true, &PropertyEquals<T>);
    return core;
}

// Ends the feeding subscription of a stream-fed property.
struct PropertyFeed {
    Disposable subscription;
    ~PropertyFeed() { subscription.Dispose(); }
};

}  // namespace Detail

template <class T>
class ReadOnlyReactiveProperty : public Observable<T> {
  public:
    // An unset view (for a member assigned later): no value, and subscribing
    // fails like an empty Observable.
    ReadOnlyReactiveProperty() = default;
    // The current value: the default value when it has none yet (a property
    // fed by a stream that has not emitted).
    T Value() const { return Detail::ValueOr(_core); }
    bool HasValue() const { return _core && _core->Latest().has_value(); }
    Observable<T> AsObservable() const { return *this; }

  private:
    friend class ReactiveProperty<T>;
    friend class Observable<T>;
    ReadOnlyReactiveProperty(std::shared_ptr<Detail::SubjectCore<T>> core,
                             std::shared_ptr<Detail::PropertyFeed> feed)
        : Observable<T>(
              [core, feed](const Observer<T>& observer) { return core->Subscribe(observer); }),
          _core(std::move(core)),
          _feed(std::move(feed)) {}

    std::shared_ptr<Detail::SubjectCore<T>> _core;
    std::shared_ptr<Detail::PropertyFeed> _feed;
};

template <class T>
class ReactiveProperty : public Detail::SubjectOwner<T> {
  public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initialValue)
        : Detail::SubjectOwner<T>(Detail::MakePropertyCore<T>(std::move(initialValue))) {}

    T Value() const { return Detail::ValueOr(this->_core); }
    void SetValue(const T& value) {
        if (this->_core) this->_core->SetValue(value, false, &Detail::PropertyEquals<T>);
    }
    void SetValueAndForceNotify(const T& value) {
        if (this->_core) this->_core->SetValue(value, true, &Detail::PropertyEquals<T>);
    }
    ReadOnlyReactiveProperty<T> AsReadOnly() const {
        return ReadOnlyReactiveProperty<T>(this->_core, nullptr);
    }
};

namespace Detail {

template <class T>
class PropertyFeedObserver final : public IObserver<T> {
  public:
    explicit PropertyFeedObserver(std::shared_ptr<SubjectCore<T>> core) : _core(std::move(core)) {}
    void OnNext(const T& value) override { _core->SetValue(value, false, &PropertyEquals<T>); }
    void OnError(const Error& error) override { _core->OnError(error); }
    void OnCompleted() override { _core->OnCompleted(); }

  private:
    std::shared_ptr<SubjectCore<T>> _core;
};

}  // namespace Detail

template <class T>
ReadOnlyReactiveProperty<T> Observable<T>::ToReadOnlyReactiveProperty() const {
    auto core = Detail::MakePropertyCore<T>(std::nullopt);
    auto feed = std::make_shared<Detail::PropertyFeed>();
    feed->subscription =
        Subscribe(Observer<T>(std::make_shared<Detail::PropertyFeedObserver<T>>(core)));
    return ReadOnlyReactiveProperty<T>(core, feed);
}

template <class T>
ReadOnlyReactiveProperty<T> Observable<T>::ToReadOnlyReactiveProperty(T initialValue) const {
    auto core = Detail::MakePropertyCore<T>(std::move(initialValue));
    auto feed = std::make_shared<Detail::PropertyFeed>();
    feed->subscription =
        Subscribe(Observer<T>(std::make_shared<Detail::PropertyFeedObserver<T>>(core)));
    return ReadOnlyReactiveProperty<T>(core, feed);
}

}  // namespace Rx
