// ChestStatusGate: the worker side of the key screen's sync-state pipeline.
// Each state change passes a worker thread that waits until the status mutex
// is free before the state is applied on the main thread; entering the
// synchronising state makes a second worker hold that mutex for a while, so
// the next change waits and the synchronising look stays up at least that
// long even when the sync answers at once. The hold is timed on the frame
// loop's real clock.
//
// Made and destroyed on the main thread; destruction ends any hold and joins
// the workers. Work still to apply after that is dropped.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace Mirelo::ChestScene {

class ChestStatusGate {
  public:
    static constexpr double kHoldSeconds = 1.0;

    ChestStatusGate();
    ~ChestStatusGate();
    ChestStatusGate(const ChestStatusGate&) = delete;
    ChestStatusGate& operator=(const ChestStatusGate&) = delete;

    // `apply` runs on the main thread once the mutex has been free.
    void Pass(std::function<void()> apply);
    // Holds the mutex for kHoldSeconds; passes handed in after this wait.
    void Hold();

    // Blocks until no pass is queued or running on its worker and any hold
    // has taken the mutex (for tests); false after `timeout`.
    bool WaitUntilSettled(std::chrono::milliseconds timeout);

  private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace Mirelo::ChestScene
