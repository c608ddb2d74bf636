/*
 * Keeps a locked list of observers and offers each back key to a copy of it.
 */
#include "host_link/generic/android_back_stack_handler.h"

#include <algorithm>

namespace Mirelo::Generic {

void AndroidBackStackHandler::RegisterObserver(std::shared_ptr<IBackStackObserver> observer) {
    if (!observer) return;
    std::lock_guard lock(_mutex);
    _observers.push_back(std::move(observer));
}

void AndroidBackStackHandler::UnregisterObserver(
    const std::shared_ptr<IBackStackObserver>& observer) {
    std::lock_guard lock(_mutex);
    // Compares pointers, so it finds this very object.
    auto it = std::find(_observers.begin(), _observers.end(), observer);
    if (it != _observers.end()) _observers.erase(it);
}

bool AndroidBackStackHandler::OnBackButtonClick() {
    // The copy shares ownership: an observer unregistered during the round stays alive, and may
    // still be asked, until the round ends.
    std::vector<std::shared_ptr<IBackStackObserver>> observers;
    {
        std::lock_guard lock(_mutex);
        observers = _observers;
    }
    for (const auto& observer : observers)
        if (observer->OnBackButtonClick()) return true;
    return false;
}

}  // namespace Mirelo::Generic
