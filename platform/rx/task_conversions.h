// Between streams and tasks (platform/async):
//   FromTask(task)   a stream of the task's value, then completion; a faulted
//                    task fails it. Task<void> gives a Unit. Each subscriber
//                    hears of the same (already running) task, on the thread
//                    that completes it, or at once when it is complete.
//   ToTask(stream)   subscribes now; the task completes with the stream's LAST
//                    value when the stream completes, faults with its error,
//                    and with NoElementsException when it ends without a
//                    value. For the first value: ToTask(stream.First()).
//                    A stream whose source goes away without ending faults the
//                    task with Async::BrokenPromiseError.
#pragma once

#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>

// observable.h first: it defines Observable, then brings in every operator.
#include "platform/rx/observable.h"

#include "platform/async/task.h"
#include "platform/engine/log.h"

namespace Rx {

template <class T>
auto FromTask(Async::Task<T> task) -> Observable<std::conditional_t<std::is_void_v<T>, Unit, T>> {
    using V = std::conditional_t<std::is_void_v<T>, Unit, T>;
    if (!task.valid()) return Throw<V>(std::invalid_argument("Rx::FromTask: the task is empty"));
    return Create<V>([task](const Observer<V>& observer) {
        task.ContinueWith([observer](const Async::Task<T>& done) {
            try {
                if (auto error = done.Error()) {
                    observer.OnError(error);
                    return;
                }
                if constexpr (std::is_void_v<T>) {
                    observer.OnNext(unit);
                } else {
                    observer.OnNext(done.Result());
                }
                observer.OnCompleted();
            } catch (...) {
                // A subscriber's handler threw on the completing thread; the
                // continuation has nobody else to tell.
                Engine::Log::Exception(std::current_exception(), "Rx::FromTask subscriber");
            }
        });
    });
}

template <class T>
Async::Task<T> ToTask(const Observable<T>& stream) {
    struct Last {
        std::mutex mutex;
        std::optional<T> value;
    };
    Async::TaskCompletionSource<T> tcs;
    auto last = std::make_shared<Last>();
    stream.Subscribe(
        [last](const T& value) {
            std::lock_guard lock(last->mutex);
            last->value = value;
        },
        [tcs](const Error& error) { tcs.TrySetException(error); },
        [tcs, last] {
            std::optional<T> value;
            {
                std::lock_guard lock(last->mutex);
                value = std::move(last->value);
            }
            if (value) {
                tcs.TrySetResult(std::move(*value));
            } else {
                tcs.TrySetException(std::make_exception_ptr(NoElementsException()));
            }
        });
    return tcs.task();
}

}  // namespace Rx
