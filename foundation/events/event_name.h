// EventName: the address of an event on the bus; its text is its value.
#pragma once

#include <ostream>
#include <string>
#include <utility>

namespace Mirelo::Events {

struct EventName {
    std::string value;

    EventName() = default;
    explicit EventName(std::string value) : value(std::move(value)) {}

    const std::string& ToString() const { return value; }

    friend bool operator==(const EventName&, const EventName&) = default;
    friend std::ostream& operator<<(std::ostream& os, const EventName& name) {
        return os << name.value;
    }
};

}  // namespace Mirelo::Events
