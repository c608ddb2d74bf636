/*
 * Resolves a paragraph into embedding levels through FriBidi, and turns a list of levels into
 * left-to-right drawing order. The two steps are separate calls, so a caller can resolve a whole
 * paragraph once and then order slices of it. Neither call keeps state, and empty input gives an
 * empty result.
 */
#include "platform/text/bidi.h"

#include <fribidi.h>

#include <algorithm>

namespace Text {

std::vector<uint8_t> Bidi::ResolveLevels(std::u32string_view paragraph, bool rightToLeft) {
    const uint8_t base = rightToLeft ? 1 : 0;
    // Filled with the base level first, so the early returns for empty text and for a FriBidi
    // failure already hold a usable answer.
    std::vector<uint8_t> result(paragraph.size(), base);
    if (paragraph.empty()) return result;
    const auto n = static_cast<FriBidiStrIndex>(paragraph.size());
    std::vector<FriBidiChar> chars(paragraph.begin(), paragraph.end());
    std::vector<FriBidiCharType> types(paragraph.size());
    std::vector<FriBidiBracketType> brackets(paragraph.size());
    std::vector<FriBidiLevel> levels(paragraph.size());
    fribidi_get_bidi_types(chars.data(), n, types.data());
    // Bracket types are derived from the bidi types, so this must follow the call above.
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                            levels.data()) == 0)
        return result;  // allocation failure inside FriBidi: keep the base level
    for (size_t i = 0; i < paragraph.size(); ++i)
        result[i] = static_cast<uint8_t>(levels[i]);
    return result;
}

std::vector<int> Bidi::VisualOrder(const std::vector<uint8_t>& levels) {
    std::vector<int> order(levels.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    if (levels.empty()) return order;
    const uint8_t highest = *std::max_element(levels.begin(), levels.end());
    uint8_t lowestOdd = 255;
    for (uint8_t l : levels) {
        if (l % 2 == 1) lowestOdd = std::min(lowestOdd, l);
    }
    if (lowestOdd == 255) return order;
    // From the highest level down to the lowest odd one, reverse every run of
    // characters at that level or above.
    for (int level = highest; level >= lowestOdd; --level) {
        size_t i = 0;
        while (i < order.size()) {
            // The lookup goes through order because earlier passes have already moved characters.
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < order.size() && levels[order[j]] >= level)
                ++j;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                         order.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    return order;
}

}  // namespace Text
