// Picks a random element of a list with the engine's global random numbers.
#pragma once

#include <vector>

#include "platform/engine/runtime.h"

namespace Mirelo::Utility {

class RandomListExtenision {
  public:
    // list[r] for a uniform r in [0, size); std::out_of_range for an empty list.
    template <class T>
    static const T& Shuffled(const std::vector<T>& list) {
        int r = Engine::Runtime::Current().random().Range(0, static_cast<int>(list.size()));
        return list.at(static_cast<std::size_t>(r));
    }
};

}  // namespace Mirelo::Utility
