// ITutorialManager: what start-up asks of the tutorial engine: whether the
// first home tutorial script has finished (the tutorial mode), the host's
// finished flags stored, and the whole progress reset when the user's data
// are cleared. The tutorial engine implements it and is handed out under this
// interface by the service container.
#pragma once

#include <string>

#include "platform/async/task.h"

namespace Mirelo {

class ITutorialManager {
  public:
    virtual ~ITutorialManager() = default;

    // The first home tutorial script's name, "Tutorial_1".
    virtual std::string FirstHomeTutorialName() const = 0;
    // Whether that script has finished. The progress store reads its files
    // synchronously, so the task is complete when the call returns.
    virtual Async::Task<bool> IsFirstHomeTutorialFinished() = 0;
    // Stores the script as finished, or as not started. Main thread.
    virtual Async::Task<> SetScriptIsFinished(const std::string& name, bool isFinished) = 0;
    // Forgets every script's progress and every running script. Main thread.
    virtual Async::Task<> Reset() = 0;
};

}  // namespace Mirelo
