// Subject<T>: a hot stream that its owner publishes on. Each value goes to the
// observers subscribed at that moment; nothing is kept. After OnCompleted or
// OnError, new subscribers get that end at once.
//
// A Subject is an Observable (copy it, or call AsObservable, to hand out a
// subscribe-only view) and the owner of its state: it is movable, not
// copyable, and when it is destroyed its observers are let go without an end
// event, since nobody can publish any more. Views outlive it harmlessly.
//
// Safe from any thread: see detail/subject_core.h for the delivery rules.
#pragma once

// observable.h first: it defines Observable, then brings in every operator.
#include "platform/rx/observable.h"

#include "platform/rx/detail/subject_core.h"

namespace Rx {

template <class T>
class Subject : public Detail::SubjectOwner<T> {
  public:
    Subject() : Detail::SubjectOwner<T>(std::make_shared<Detail::SubjectCore<T>>(0, false)) {}

    void OnNext(const T& value) {
        if (this->_core) this->_core->OnNext(value);
    }
    void OnError(const Error& error) {
        if (this->_core) this->_core->OnError(error);
    }
    void OnCompleted() {
        if (this->_core) this->_core->OnCompleted();
    }
    // An observer that publishes on this subject (keeps its state alive).
    Observer<T> AsObserver() const {
        return Observer<T>(std::make_shared<Detail::CoreObserver<T>>(this->_core));
    }
};

}  // namespace Rx
