// SubscribeEvent: the events published under one name as a stream.
//
//   auto d = EventStoreReactiveExtensions::SubscribeEvent(store, EventNames::SceneDidChange)
//                .Subscribe([](const Event& e) { ... });
//
// Cold: each subscription of the stream registers its own bus subscriber and
// sees the events published after that. Disposing it sends the observer it
// was given a completion, ignores later events and cancels the bus
// subscription. (An observer behind Observable::Subscribe has already stopped
// by then, so only observers attached with SubscribeRaw see that completion.)
// The values arrive on the publisher's thread.
#pragma once

#include <memory>

#include "foundation/events/event.h"
#include "foundation/events/event_store.h"
#include "platform/rx/observable.h"

namespace Mirelo::Events {

class EventStoreReactiveExtensions {
  public:
    EventStoreReactiveExtensions() = delete;

    // Keeps the store alive while the stream exists.
    static ::Rx::Observable<Event> SubscribeEvent(std::shared_ptr<EventStore> store,
                                                  const EventName& name);
    // The store must outlive the stream's subscriptions.
    static ::Rx::Observable<Event> SubscribeEvent(EventStore& store, const EventName& name);
};

}  // namespace Mirelo::Events
