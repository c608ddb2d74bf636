// ISubscriber: receives the bus events of the names it is subscribed under.
#pragma once

#include <cstddef>
#include <functional>

#include "foundation/events/event.h"

namespace Mirelo::Events {

class ISubscriber {
  public:
    virtual ~ISubscriber() = default;

    // Runs on the publisher's thread, inside Publish.
    virtual void Receive(const Event& event) = 0;

    // The subscriber's own equality, which decides whether a second
    // subscription under one name is the same one. Identity unless overridden;
    // an override keeps Hash consistent with it.
    virtual bool Equals(const ISubscriber& other) const { return this == &other; }
    virtual size_t Hash() const { return std::hash<const void*>()(this); }
};

}  // namespace Mirelo::Events
