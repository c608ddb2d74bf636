// EventStore: the in-process event bus. Subscribers register under a name and
// receive every event published under it, synchronously, on the publisher's
// thread, in the order they subscribed. Events are not stored: one published
// while nobody listens is lost.
//
// Safe to use from several threads: one mutex guards the name map and every
// subscription list (subscribe, dropping cancelled entries, the copy that
// Publish takes), and Receive calls run outside it, so a receiver may
// subscribe, cancel or publish from inside Receive. Publish delivers to a
// snapshot: a subscription added meanwhile gets the next publish, one
// cancelled meanwhile (even by an earlier receiver of the same publish) gets
// nothing more. An exception thrown by a receiver reaches the publisher and
// ends that delivery.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/events/event.h"
#include "foundation/events/i_subscriber.h"
#include "foundation/events/subscription.h"

namespace Mirelo::Events {

class EventStore {
  public:
    EventStore() = default;
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    // The new subscription, or none when an equal subscription (the same
    // subscriber under the same name) is already there, or the subscriber is
    // null (logged).
    std::shared_ptr<Subscription> Subscribe(std::shared_ptr<ISubscriber> subscriber,
                                            const EventName& name);

    // Delivers to every live subscription of event.name; a name nobody ever
    // subscribed does nothing.
    void Publish(const Event& event);

    // Whether a list exists for the name (made at its first subscription,
    // never removed), and how many entries it holds, cancelled ones included
    // until the next publish. For tests and diagnostics.
    bool HasSubscriptions(const EventName& name) const;
    size_t SubscriptionCount(const EventName& name) const;

  private:
    mutable std::mutex _mutex;
    std::unordered_map<std::string, std::vector<std::shared_ptr<Subscription>>> _subscriptions;
};

}  // namespace Mirelo::Events
