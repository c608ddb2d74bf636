#include "platform/async/task.h"

#include "platform/engine/log.h"

namespace Async::Detail {

void RunContinuation(Continuation& continuation) noexcept {
    // Our own continuations catch everything; this guards the completing
    // thread against one written by hand.
    try {
        continuation();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "Task continuation threw");
    }
}

}  // namespace Async::Detail
