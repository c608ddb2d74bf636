// Event: what the bus delivers: a name, an optional context (who or what the
// event is about) and optional arguments, each an EventValue. Publishers fill
// one in place and publish it.
#pragma once

#include <string>
#include <vector>

#include "foundation/events/event_name.h"
#include "foundation/events/event_value.h"

namespace Mirelo::Events {

struct Event {
    EventName name;
    EventValue context;
    // Empty when the event carries no arguments.
    std::vector<EventValue> args;

    // "Event { name = <name>, context = <context>, args = [<a>, <b>] }"; the
    // context's text is empty when there is none, the brackets empty when
    // there are no arguments.
    std::string ToString() const;
};

}  // namespace Mirelo::Events
