/*
 * Passes events to a subscriber kept behind a mutex that covers only copying or clearing the
 * pointer. Delivery, comparison and hashing work on a shared_ptr copy, so the subscriber's own
 * code runs unlocked and the object lives until that call returns, even if another thread cancels
 * meanwhile.
 */
#include "foundation/events/subscription.h"

#include <utility>

namespace Mirelo::Events {

Subscription::Subscription(std::shared_ptr<ISubscriber> subscriber)
    : _subscriber(std::move(subscriber)) {}

std::shared_ptr<ISubscriber> Subscription::subscriber() const {
    std::lock_guard lock(_mutex);
    return _subscriber;
}

void Subscription::Receive(const Event& event) {
    // Called outside the lock: the subscriber may cancel or subscribe here.
    if (auto s = subscriber()) s->Receive(event);
}

void Subscription::Cancel() {
    std::shared_ptr<ISubscriber> released;
    {
        std::lock_guard lock(_mutex);
        released = std::move(_subscriber);
        _subscriber = nullptr;
        _isCancelled.store(true, std::memory_order_release);
    }
    // The subscriber may go away here; that runs its destructor outside the lock.
}

bool Subscription::Comparer::operator()(const Subscription& a, const Subscription& b) const {
    if (a.isCancelled() || b.isCancelled()) return false;
    auto sa = a.subscriber();
    auto sb = b.subscriber();
    // A Cancel can land between the flag check and these copies, so null is checked again.
    return sa && sb && sa->Equals(*sb);
}

size_t Subscription::Comparer::operator()(const Subscription& s) const {
    auto subscriber = s.subscriber();
    // Cancelling changes the hash to 0, so it is not stable over the subscription's life.
    return subscriber ? subscriber->Hash() : 0;
}

bool Subscription::Equals(const ISubscriber& other) const {
    const auto* o = dynamic_cast<const Subscription*>(&other);
    return o && Comparer()(*this, *o);
}

size_t Subscription::Hash() const {
    return Comparer()(*this);
}

}  // namespace Mirelo::Events
