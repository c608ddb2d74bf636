// Observers: the receiving end of a stream. A stream calls OnNext any number
// of times, then at most one of OnError or OnCompleted, and nothing after.
//
// Observer<T> is a cheap copyable handle on an IObserver<T>; an empty handle
// ignores every call.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/rx/fwd.h"

namespace Rx {

template <class T>
class IObserver {
  public:
    virtual ~IObserver() = default;
    virtual void OnNext(const T& value) = 0;
    virtual void OnError(const Error& error) = 0;
    virtual void OnCompleted() = 0;
};

template <class T>
class Observer {
  public:
    using OnNextFn = std::function<void(const T&)>;
    using OnErrorFn = std::function<void(const Error&)>;
    using OnCompletedFn = std::function<void()>;

    Observer() = default;
    explicit Observer(std::shared_ptr<IObserver<T>> impl) : _impl(std::move(impl)) {}

    // An observer over plain callbacks; a missing callback ignores its event.
    // It keeps no state of its own: Observable::Subscribe adds the guard that
    // enforces the stream grammar.
    static Observer Create(OnNextFn onNext, OnErrorFn onError = {}, OnCompletedFn onCompleted = {});

    void OnNext(const T& value) const {
        if (_impl) _impl->OnNext(value);
    }
    void OnError(const Error& error) const {
        if (_impl) _impl->OnError(error);
    }
    void OnCompleted() const {
        if (_impl) _impl->OnCompleted();
    }

    explicit operator bool() const { return static_cast<bool>(_impl); }
    const std::shared_ptr<IObserver<T>>& impl() const { return _impl; }

  private:
    std::shared_ptr<IObserver<T>> _impl;
};

namespace Detail {

template <class T>
class CallbackObserver final : public IObserver<T> {
  public:
    CallbackObserver(typename Observer<T>::OnNextFn onNext, typename Observer<T>::OnErrorFn onError,
                     typename Observer<T>::OnCompletedFn onCompleted)
        : _onNext(std::move(onNext)),
          _onError(std::move(onError)),
          _onCompleted(std::move(onCompleted)) {}
    void OnNext(const T& value) override {
        if (_onNext) _onNext(value);
    }
    void OnError(const Error& error) override {
        if (_onError) _onError(error);
    }
    void OnCompleted() override {
        if (_onCompleted) _onCompleted();
    }

  private:
    typename Observer<T>::OnNextFn _onNext;
    typename Observer<T>::OnErrorFn _onError;
    typename Observer<T>::OnCompletedFn _onCompleted;
};

}  // namespace Detail

template <class T>
Observer<T> Observer<T>::Create(OnNextFn onNext, OnErrorFn onError, OnCompletedFn onCompleted) {
    return Observer<T>(std::make_shared<Detail::CallbackObserver<T>>(
        std::move(onNext), std::move(onError), std::move(onCompleted)));
}

}  // namespace Rx
