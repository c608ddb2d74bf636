// Subscription: one subscriber registered under one name on an EventStore.
// It passes events on to its subscriber until cancelled; Cancel clears the
// subscriber at once (an event already being delivered on another thread may
// still arrive) and the store drops the subscription at the next publish
// under its name. Thread-safe.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>

#include "foundation/events/cancellable.h"
#include "foundation/events/i_subscriber.h"

namespace Mirelo::Events {

class Subscription final : public ISubscriber, public Cancellable {
  public:
    explicit Subscription(std::shared_ptr<ISubscriber> subscriber);

    // Passes the event to the subscriber if it is still set.
    void Receive(const Event& event) override;
    // Clears the subscriber and marks the subscription cancelled.
    void Cancel() override;
    bool isCancelled() const { return _isCancelled.load(std::memory_order_acquire); }

    // Same subscription: neither is cancelled and their subscribers are equal
    // by the subscriber's own equality. A cancelled subscription equals
    // nothing, itself included.
    struct Comparer {
        bool operator()(const Subscription& a, const Subscription& b) const;
        // The subscriber's hash; 0 once cleared.
        size_t operator()(const Subscription& s) const;
    };
    bool Equals(const ISubscriber& other) const override;
    size_t Hash() const override;

  private:
    std::shared_ptr<ISubscriber> subscriber() const;

    mutable std::mutex _mutex;
    std::shared_ptr<ISubscriber> _subscriber;
    std::atomic<bool> _isCancelled{false};
};

}  // namespace Mirelo::Events
