// MainThread: how the state stores move their work onto the engine's main
// thread, where their records are changed and published.
//
//   co_await MainThread::Switch();   // from here on, on the main thread
//
// Switch completes at once when called on the main thread (or when no engine
// runs, as in tools), and otherwise at the next main-thread queue drain; the
// awaiting coroutine then goes on there. If the runtime goes away before the
// drain, the wait fails with Async::BrokenPromiseError.
#pragma once

#include "platform/async/task.h"
#include "platform/rx/observable.h"

namespace Mirelo {

class MainThread {
  public:
    MainThread() = delete;

    static Async::Task<> Switch();
    static bool IsMainThread();

    // Completes when the stream ends, whatever it emitted; fails with its
    // error. Subscribes at once.
    template <class T>
    static Async::Task<> WhenEnded(const Rx::Observable<T>& stream) {
        Async::TaskCompletionSource<> tcs;
        stream.Subscribe([](const T&) {},
                         [tcs](const Rx::Error& error) { tcs.TrySetException(error); },
                         [tcs] { tcs.TrySetResult(); });
        return tcs.task();
    }
};

}  // namespace Mirelo
