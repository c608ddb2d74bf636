/*
 * Bridges tweens and observables, and reduces zipped streams to plain units. StructuredTween
 * reports the end of a tween once, with whether it ran to completion; FromTween builds on it to
 * emit a unit and complete, and kills the wrapper on disposal.
 */
#include "foundation/rx/rx_observable.h"

namespace Mirelo::Utility::Rx {

// Wraps the tween in a sequence whose kill callback is the single place that reports the end. An
// inactive tween is reported as false at once and returned unwrapped.
Tween::TweenHandle RxObservable::StructuredTween(Tween::TweenHandle tween,
                                                 std::function<void(bool)> onEnd) {
    if (!tween.IsActive()) {
        if (onEnd) onEnd(false);
        return tween;
    }
    // Shared by both callbacks: completion sets it, and the kill that follows through auto-kill
    // reads it. A kill before completion finds it still false.
    auto finished = std::make_shared<bool>(false);
    tween.SetAutoKill(true);
    return Tween::Sequence()
        .SetAutoKill(true)
        .Join(tween)
        .OnComplete([finished] { *finished = true; })
        .OnKill([finished, onEnd = std::move(onEnd)] {
            if (onEnd) onEnd(*finished);
        });
}

::Rx::Observable<::Rx::Unit> RxObservable::FromTween(const Tween::TweenHandle& tween) {
    return ::Rx::Create<::Rx::Unit>(
        [tween](const ::Rx::Observer<::Rx::Unit>& observer) -> ::Rx::Disposable {
            auto disposed = std::make_shared<std::atomic<bool>>(false);
            auto onEnd = [observer, disposed](bool ranToEnd) {
                // Disposing kills the wrapper, which runs this callback; the flag keeps that from
                // signalling an observer that has already left.
                if (disposed->load()) return;
                if (ranToEnd) observer.OnNext(::Rx::unit);
                observer.OnCompleted();
            };
            // An already ended tween completes the stream without a value, and there is nothing to
            // dispose.
            if (!tween.IsActive()) {
                onEnd(false);
                return {};
            }
            // Weak: the wrapper's kill callback holds the observer, which holds
            // this disposer; a strong handle here would keep a tween that is
            // never killed (the runtime ending first) alive in a cycle.
            std::weak_ptr<Tween::Detail::TweenCore> wrapper = StructuredTween(tween, onEnd).core();
            return ::Rx::Disposable::Create([disposed, wrapper] {
                // Must be set before the kill below, which calls onEnd.
                disposed->store(true);
                Tween::TweenHandle handle(wrapper.lock());
                if (handle.IsActive()) handle.Kill(false);
            });
        });
}

::Rx::Observable<::Rx::Unit> RxObservable::ZipUnit(const ::Rx::Observable<::Rx::Unit>& a,
                                                   const ::Rx::Observable<::Rx::Unit>& b) {
    return a.Zip(b, [](const ::Rx::Unit&, const ::Rx::Unit&) { return ::Rx::unit; });
}

::Rx::Observable<::Rx::Unit> RxObservable::ZipUnit(
    const std::vector<::Rx::Observable<::Rx::Unit>>& sources) {
    // Each zipped round yields a list of units, which carries no information, so it is reduced to
    // one.
    return ::Rx::Zip(sources).Select([](const std::vector<::Rx::Unit>&) { return ::Rx::unit; });
}

}  // namespace Mirelo::Utility::Rx
