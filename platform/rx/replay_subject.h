// ReplaySubject<T>: a Subject that keeps its last `bufferSize` values (1 by
// default: the replay-one subject) and gives them to each new subscriber
// first, also after the end, which follows them.
#pragma once

// observable.h first: it defines Observable, then brings in every operator.
#include "platform/rx/observable.h"

#include "platform/rx/detail/subject_core.h"

namespace Rx {

template <class T>
class ReplaySubject : public Detail::SubjectOwner<T> {
  public:
    explicit ReplaySubject(size_t bufferSize = 1)
        : Detail::SubjectOwner<T>(std::make_shared<Detail::SubjectCore<T>>(bufferSize, true)) {}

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
};

}  // namespace Rx
