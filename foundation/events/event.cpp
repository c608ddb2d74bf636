/*
 * Renders an event as one line of text, with a separator before every argument except the first.
 */
#include "foundation/events/event.h"

namespace Mirelo::Events {

std::string Event::ToString() const {
    std::string joined;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) joined += ", ";
        joined += args[i].ToString();
    }
    return "Event { name = " + name.value + ", context = " + context.ToString() + ", args = [" +
           joined + "] }";
}

}  // namespace Mirelo::Events
