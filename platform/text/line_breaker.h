// Where a line may break: after white space, after a hyphen inside a word,
// around CJK ideographs and kana (not before closing or after opening
// punctuation), and inside Thai text at the word boundaries libthai finds.
// Never before a combining mark or inside a surrogate pair.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Text {

class LineBreaker {
  public:
    // One flag per code unit: 1 when a line may break before that unit.
    // Hard breaks (line feeds) are the layout's business and are not marked.
    static std::vector<uint8_t> BreakOpportunities(std::u16string_view text);

    // libthai's word boundaries inside the text's Thai runs, as code-unit
    // indices a break may go before (run starts excluded). The positioned
    // private-use variants U+F700..U+F71A count as the Thai letters they stand
    // for. Empty when libthai's dictionary is unavailable (logged once).
    static std::vector<size_t> ThaiWordBreaks(std::u16string_view text);

    // Whether a forced break (a word longer than its line) may go between two
    // characters: not before a combining mark, a positioned Thai mark or a
    // Thai following vowel, and not after a Thai leading vowel or a joiner.
    static bool IsClusterBoundary(char32_t before, char32_t after);

    static bool IsWhiteSpace(char32_t c);
    static bool IsThai(char32_t c);
};

}  // namespace Text
