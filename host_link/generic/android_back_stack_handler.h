// AndroidBackStackHandler: a list of back-key observers asked in
// registration order; the first that takes the key ends the round.
//
// The handler keeps its observers alive until they are unregistered. Any
// thread; the observers are asked outside the lock, over a snapshot of the
// list, so an observer may register or unregister (itself included) while
// it is asked; the change counts from the next back key.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace Mirelo::Generic {

class AndroidBackStackHandler {
  public:
    class IBackStackObserver {
      public:
        virtual ~IBackStackObserver() = default;
        // True when the observer took the back key.
        virtual bool OnBackButtonClick() = 0;
    };

    // Appends the observer; the same one may be added twice. A null one is ignored.
    void RegisterObserver(std::shared_ptr<IBackStackObserver> observer);
    // Removes the observer's first occurrence; nothing when it is not there.
    void UnregisterObserver(const std::shared_ptr<IBackStackObserver>& observer);

    // Asks the observers in order and stops at the first that answers true:
    // true then, false when none does or there are none. What an observer
    // throws reaches the caller, and the later observers are not asked.
    bool OnBackButtonClick();

  private:
    std::mutex _mutex;
    std::vector<std::shared_ptr<IBackStackObserver>> _observers;
};

}  // namespace Mirelo::Generic
