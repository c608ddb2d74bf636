/*
 * Asks the publisher for its bus on each post and sends a non-owning IPublisher pointer as
 * context, which receivers read with As<IPublisher*>().
 */
#include "foundation/events/i_publisher.h"

#include "platform/engine/log.h"

namespace Mirelo::Events {

void IPublisherExtensions::Post(IPublisher& publisher, const EventName& name) {
    EventStore* store = publisher.eventStore();
    if (!store) {
        Engine::Log::Warning("[IPublisher :] no EventStore to post \"" + name.value + "\" on");
        return;
    }
    store->Publish(Event{name, EventValue(&publisher), {}});
}

}  // namespace Mirelo::Events
