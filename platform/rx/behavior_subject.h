// BehaviorSubject<T>: a Subject that holds its latest value (starting with
// the initial one) and gives it to each new subscriber first. After the end,
// new subscribers get only the end.
#pragma once

// observable.h first: it defines Observable, then brings in every operator.
#include "platform/rx/observable.h"

#include "platform/rx/detail/subject_core.h"

namespace Rx {

template <class T>
class BehaviorSubject : public Detail::SubjectOwner<T> {
  public:
    explicit BehaviorSubject(T initialValue)
        : Detail::SubjectOwner<T>(MakeCore(std::move(initialValue))) {}

    // The latest value (also after the end).
    T Value() const { return Detail::ValueOr(this->_core); }

    void OnNext(const T& value) {
        if (this->_core) this->_core->OnNext(value);
    }
    void OnError(const Error& error) {
        if (this->_core) this->_core->OnError(error);
    }
    void OnCompleted() {
        if (this->_core) this->_core->OnCompleted();
    }
    Observer<T> AsObserver() const {
        return Observer<T>(std::make_shared<Detail::CoreObserver<T>>(this->_core));
    }

  private:
    static std::shared_ptr<Detail::SubjectCore<T>> MakeCore(T initialValue) {
        auto core = std::make_shared<Detail::SubjectCore<T>>(1, false);
        core->OnNext(initialValue);
        return core;
    }
};

}  // namespace Rx
