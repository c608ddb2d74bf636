// A lock for frame-stepped routines that never blocks a thread: a routine
// waiting for it polls once per step. Copies share one lock, so a routine
// may keep using it after the object it came from is gone. TryLock and
// Unlock are safe from any thread.
//
//   co_yield lock.Lock();   // held from here
//   ...
//   lock.Unlock();
#pragma once

#include <memory>
#include <stdexcept>

#include "platform/async/routine.h"

namespace Mirelo::Utility {

class NonblockingLock {
  public:
    class InterruptedException : public std::runtime_error {
      public:
        InterruptedException() : std::runtime_error("NonblockingLock had been destroyed") {}
    };

    NonblockingLock();

    // A routine that acquires the lock: one attempt per step; the step that
    // acquires it pauses once more, the next one ends. Waiting on a destroyed
    // lock that someone else holds fails with InterruptedException; a
    // destroyed lock that is free can still be taken.
    Async::Routine Lock() const;
    void Unlock() const;
    // Marks the lock as gone, so its waiters fail instead of waiting forever.
    void Destroy() const;
    // Takes the lock if it is free.
    bool TryLock() const;

    bool locked() const;
    bool alive() const;

  private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace Mirelo::Utility
