// The Unicode bidirectional algorithm through FriBidi: embedding levels of a
// paragraph and the visual order of a line's characters.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Text {

class Bidi {
  public:
    // One embedding level per code point (even: left to right, odd: right to
    // left) for one paragraph whose base direction is given. Line-level rules
    // (trailing white space) are applied by the caller per line.
    static std::vector<uint8_t> ResolveLevels(std::u32string_view paragraph, bool rightToLeft);

    // Rule L2: the indices 0..levels.size()-1 in visual order, left to right.
    static std::vector<int> VisualOrder(const std::vector<uint8_t>& levels);
};

}  // namespace Text
