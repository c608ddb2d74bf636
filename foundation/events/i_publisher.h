// IPublisher: something that publishes on a bus of its own choosing, with
// IPublisherExtensions::Post to publish a bare event about itself.
#pragma once

#include "foundation/events/event_name.h"
#include "foundation/events/event_store.h"

namespace Mirelo::Events {

class IPublisher {
  public:
    virtual ~IPublisher() = default;
    // The bus it publishes on; none when it has none.
    virtual EventStore* eventStore() const = 0;
};

class IPublisherExtensions {
  public:
    IPublisherExtensions() = delete;

    // Publishes {name, context: the publisher, no args} on the publisher's
    // bus; a publisher without a bus logs a warning and publishes nothing.
    static void Post(IPublisher& publisher, const EventName& name);
};

}  // namespace Mirelo::Events
