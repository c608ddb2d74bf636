#include "ui/text/text_format.h"

#include <algorithm>

#include "platform/text/arabic_shaper.h"
#include "platform/text/utf16.h"

namespace Mirelo::Utility {

namespace {

// The lam-alef ligatures that shaping writes. They stand for two right-to-left
// letters, so the direction walk counts them as right to left even where the
// Arabic set leaves them out; otherwise a text opening with one would be
// taken as left to right.
bool IsLamAlefLigature(char16_t ch) {
    return ch >= 0xFEF5 && ch <= 0xFEFC;
}

bool IsShapedRTL(char16_t ch) {
    return TextFormat::IsRTLCharacter(ch) || IsLamAlefLigature(ch);
}

// Reverses [first, last) by code unit, then puts each surrogate pair back in
// order: a character outside the basic plane (an emoji) stays one valid
// character instead of two lone halves.
void ReverseKeepingPairs(std::u16string::iterator first, std::u16string::iterator last) {
    std::reverse(first, last);
    for (auto it = first; it != last && it + 1 != last; ++it)
        if (Text::IsLowSurrogate(*it) && Text::IsHighSurrogate(*(it + 1))) {
            std::iter_swap(it, it + 1);
            ++it;
        }
}

}  // namespace

bool TextFormat::IsArabic(char16_t ch) {
    return (ch >= 0x0621 && ch <= 0x063A) || (ch >= 0x0640 && ch <= 0x064A) || ch == 0x067E ||
           ch == 0x0686 || ch == 0x0698 || ch == 0x06A9 || ch == 0x06AF || ch == 0x06CC ||
           ch == 0x200C || (ch >= 0xFB56 && ch <= 0xFB59) || (ch >= 0xFB7A && ch <= 0xFB7D) ||
           (ch >= 0xFB8A && ch <= 0xFB95) || (ch >= 0xFBFC && ch <= 0xFBFF) ||
           (ch >= 0xFE80 && ch <= 0xFEF5) || ch == 0xFEF7 || ch == 0xFEF9;
}

std::u16string TextFormat::ReplaceArabicCharacter(std::u16string_view text) {
    Text::ArabicShapingOptions options;
    options.farsi = true;
    options.fixTextTags = true;
    options.preserveNumbers = false;

    std::u16string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (!IsArabic(text[i])) {
            result.push_back(text[i++]);
            continue;
        }
        const size_t start = i;
        while (i < text.size() && IsArabic(text[i]))
            ++i;
        result += Text::ArabicShaper::Shape(text.substr(start, i - start), options);
    }
    return result;
}

std::u16string TextFormat::FormatRTLText(std::u16string_view text, bool reverseRTLPrefixText) {
    if (text.empty()) return std::u16string(text);
    std::u16string chars = ReplaceArabicCharacter(text);
    if (chars.empty()) return chars;
    const bool rtl = IsShapedRTL(chars.front());
    if (rtl && reverseRTLPrefixText) ReverseKeepingPairs(chars.begin(), chars.end());

    // Reverses each maximal stretch whose direction differs from the first
    // character's.
    size_t i = 0;
    while (i < chars.size()) {
        if (IsShapedRTL(chars[i]) == rtl) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < chars.size() && IsShapedRTL(chars[i]) != rtl)
            ++i;
        ReverseKeepingPairs(chars.begin() + static_cast<std::ptrdiff_t>(start),
                            chars.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return chars;
}

}  // namespace Mirelo::Utility
