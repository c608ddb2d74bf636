// AnalyticsEvent: one analytics event (a name and its parameters) as it
// travels on the bus under EventNames::AnalyticsLogEvent; the analytics
// forwarder hands it to the host, which receives the parameters as one JSON
// object.
#pragma once

#include <map>
#include <string>

#include "platform/json/record.h"

namespace Mirelo::Events {

struct AnalyticsEvent {
    using Parameters = std::map<std::string, Json::Value>;

    // With the empty parameters.
    explicit AnalyticsEvent(std::string name);
    AnalyticsEvent(std::string name, Parameters parameters);

    // The empty parameters of events made without any. A value here, so
    // nothing that fills one event's parameters reaches another's.
    static const Parameters& emptyParameters();

    // "AnalyticsEvent { name = <name>, parameters = <JSON object> }"
    std::string ToString() const;

    std::string name;
    Parameters parameters;
};

}  // namespace Mirelo::Events
