/*
 * Turns a wait of some frames into a task. The counting runs on the main loop; a call from another
 * thread posts it there and gets a task completed when the counting ends.
 */
#include "foundation/utility/async_util.h"

#include "platform/async/routine_runner.h"
#include "platform/engine/runtime.h"

namespace Mirelo::Utility {

namespace {

Async::Routine Frames(int frames) {
    for (int i = 0; i < frames; ++i)
        co_yield Async::NextFrame{};
}

}  // namespace

Async::Task<> AsyncUtil::WaitForFrames(int frames) {
    if (frames <= 0) return Async::Task<>::CompletedTask();
    Engine::FrameLoop& loop = Engine::Runtime::Current().loop();
    if (loop.IsMainThread()) return Async::RoutineToTask(Frames(frames));
    // Copies of the source share one task, so it can be returned before the posted work has run.
    Async::TaskCompletionSource<> tcs;
    loop.Post([tcs, frames] {
        Async::RoutineToTask(Frames(frames)).ContinueWith([tcs](const Async::Task<>& done) {
            if (done.IsFaulted())
                tcs.TrySetException(done.Error());
            else
                tcs.TrySetResult();
        });
    });
    return tcs.task();
}

}  // namespace Mirelo::Utility
