/*
 * Builds analytics events, each with its own copy of its parameters, and renders them as text.
 */
#include "foundation/events/analytics_event.h"

#include <utility>

namespace Mirelo::Events {

AnalyticsEvent::AnalyticsEvent(std::string name)
    : name(std::move(name)), parameters(emptyParameters()) {}

AnalyticsEvent::AnalyticsEvent(std::string name, Parameters parameters)
    : name(std::move(name)), parameters(std::move(parameters)) {}

const AnalyticsEvent::Parameters& AnalyticsEvent::emptyParameters() {
    static const Parameters empty;
    return empty;
}

std::string AnalyticsEvent::ToString() const {
    Json::Value object = Json::Value::object();
    for (const auto& [key, value] : parameters)
        object[key] = value;
    // Compact output; the replace handler swaps invalid UTF-8 for a replacement character, where
    // the default handler would throw.
    return "AnalyticsEvent { name = " + name +
           ", parameters = " + object.dump(-1, ' ', false, Json::Value::error_handler_t::replace) +
           " }";
}

}  // namespace Mirelo::Events
