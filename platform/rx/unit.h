// Unit: the value without content that unit streams emit (a click, a tick, "done").
#pragma once

#include <ostream>

namespace Rx {

struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

inline constexpr Unit unit{};

inline std::ostream& operator<<(std::ostream& os, Unit) {
    return os << "()";
}

}  // namespace Rx
