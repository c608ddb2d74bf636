/*
 * Bridges the event bus to streams. Make returns a cold observable whose lambda runs once per
 * subscription: it wraps the observer in an ObserverSubscriber, registers that with the store and
 * hands back a disposer. The store reaches the observer through the subscription and the adapter,
 * while the disposer points back only weakly, so no ownership cycle forms.
 */
#include "foundation/events/event_store_reactive_extensions.h"

#include <mutex>
#include <stdexcept>
#include <utility>

namespace Mirelo::Events {

namespace {

// Forwards bus events to one observer until forgotten.
class ObserverSubscriber final : public ISubscriber {
  public:
    explicit ObserverSubscriber(::Rx::Observer<Event> observer) : _observer(std::move(observer)) {}

    void Receive(const Event& event) override {
        ::Rx::Observer<Event> observer;
        {
            std::lock_guard lock(_mutex);
            observer = _observer;
        }
        // Runs unlocked on a copy, so an observer that disposes its stream from inside OnNext can
        // enter Forget without waiting for a mutex its own thread holds.
        observer.OnNext(event);
    }

    // The observer, which from now on gets nothing more from here.
    ::Rx::Observer<Event> Forget() {
        std::lock_guard lock(_mutex);
        return std::exchange(_observer, ::Rx::Observer<Event>());
    }

  private:
    std::mutex _mutex;
    ::Rx::Observer<Event> _observer;
};

::Rx::Observable<Event> Make(std::shared_ptr<EventStore> owner, EventStore* store,
                             const EventName& name) {
    return ::Rx::Observable<Event>(
        [owner = std::move(owner), store, name](const ::Rx::Observer<Event>& observer) {
            auto subscriber = std::make_shared<ObserverSubscriber>(observer);
            std::weak_ptr<Subscription> subscription = store->Subscribe(subscriber, name);
            // Weak: the store owns the subscription, which owns the subscriber,
            // which owns the observer that holds this disposer.
            std::weak_ptr<ObserverSubscriber> weakSubscriber = subscriber;
            return ::Rx::Disposable::Create([weakSubscriber, subscription] {
                // Completion has to come before Cancel: cancelling may release the last reference
                // to the adapter, and then this lock would give null and the completion would be
                // lost.
                if (auto s = weakSubscriber.lock()) s->Forget().OnCompleted();
                if (auto s = subscription.lock()) s->Cancel();
            });
        });
}

}  // namespace

::Rx::Observable<Event> EventStoreReactiveExtensions::SubscribeEvent(
    std::shared_ptr<EventStore> store, const EventName& name) {
    // Read before the move below, which leaves store empty.
    EventStore* raw = store.get();
    if (!raw)
        return ::Rx::Throw<Event>(std::invalid_argument("SubscribeEvent: no EventStore given"));
    return Make(std::move(store), raw, name);
}

::Rx::Observable<Event> EventStoreReactiveExtensions::SubscribeEvent(EventStore& store,
                                                                     const EventName& name) {
    return Make(nullptr, &store, name);
}

}  // namespace Mirelo::Events
