// Awaiting frames of the main loop.
#pragma once

#include "platform/async/task.h"

namespace Mirelo::Utility {

class AsyncUtil {
  public:
    // Completes after `frames` frames of the current Runtime's loop (counted
    // from the next one); 0 or less completes at once. From another thread
    // the wait starts at the main thread's next queue drain.
    static Async::Task<> WaitForFrames(int frames);
};

}  // namespace Mirelo::Utility
