// Forward declarations of the reactive-streams module, for headers that only
// pass streams, observers or disposables by reference or pointer.
#pragma once

#include <exception>

namespace Rx {

struct Unit;
// Stream errors travel as exception pointers.
using Error = std::exception_ptr;

class IDisposable;
class Disposable;
class ScopedDisposable;
class SingleAssignmentDisposable;
class CompositeDisposable;
class SerialDisposable;

template <class T>
class IObserver;
template <class T>
class Observer;
template <class T>
class Observable;
template <class T>
class ConnectableObservable;

template <class T>
class Subject;
template <class T>
class BehaviorSubject;
template <class T>
class ReplaySubject;
template <class T>
class ReactiveProperty;
template <class T>
class ReadOnlyReactiveProperty;

class Scheduler;
class DisposeOnDestroy;

namespace Detail {
template <class T>
class SubjectCore;
template <class T>
class SubjectOwner;
}  // namespace Detail

class TimeoutException;
class NoElementsException;

}  // namespace Rx
