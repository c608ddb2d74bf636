// Debug text of a sequence: "[\n", one "\t<item>,\n" line per item, then "]".
#pragma once

#include <sstream>
#include <string>

namespace Mirelo::Utility::Collection {

class IEnumerableExtensions {
  public:
    // Items are written with operator<<.
    template <class Range>
    static std::string ToDebugString(const Range& sequence) {
        std::ostringstream text;
        text << "[\n";
        for (const auto& item : sequence)
            text << '\t' << item << ",\n";
        text << "]";
        return text.str();
    }
};

}  // namespace Mirelo::Utility::Collection
