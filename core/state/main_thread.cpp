/*
 * Hands coroutines over to the engine's main thread by completing a task from a job posted to the
 * runtime's loop.
 */
#include "core/state/main_thread.h"

#include "platform/engine/runtime.h"

namespace Mirelo {

Async::Task<> MainThread::Switch() {
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (!runtime || runtime->loop().IsMainThread()) return Async::Task<>::CompletedTask();
    Async::TaskCompletionSource<> tcs;
    // The copied tcs completes the task returned below.
    runtime->loop().Post([tcs] { tcs.TrySetResult(); });
    return tcs.task();
}

bool MainThread::IsMainThread() {
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    return !runtime || runtime->loop().IsMainThread();
}

}  // namespace Mirelo
