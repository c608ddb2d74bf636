// AnalyticsUserProperty: one analytics user property (a name and its text
// value) as it travels on the bus under EventNames::AnalyticsUpdateUserProperty.
#pragma once

#include <string>
#include <utility>

namespace Mirelo::Events {

struct AnalyticsUserProperty {
    AnalyticsUserProperty(std::string name, std::string value)
        : name(std::move(name)), value(std::move(value)) {}

    // "AnalyticsUserProperty { name = <name>, value = <value> }"
    std::string ToString() const {
        return "AnalyticsUserProperty { name = " + name + ", value = " + value + " }";
    }

    std::string name;
    std::string value;
};

}  // namespace Mirelo::Events
