// TextFormat: prepares right-to-left strings for a renderer that lays a line
// out in one direction without reordering: Arabic and Persian letters are
// shaped into their presentation forms, and every stretch whose direction
// differs from the text's first character is reversed in place.
//
// Characters are UTF-16 code units. Anything neither Hebrew nor Arabic
// (spaces, digits, punctuation included) counts as left to right.
#pragma once

#include <string>
#include <string_view>

namespace Mirelo::Utility {

class TextFormat {
  public:
    TextFormat() = delete;

    static constexpr char16_t UpperCaseA = 65;
    static constexpr char16_t LowerCaseZ = 122;
    static constexpr char16_t UpperCaseHebrew = 1424;
    static constexpr char16_t LowerCaseHebrew = 1524;

    // A..z, with the six signs between Z and a.
    static bool IsEnglishLetter(char16_t ch) { return ch >= UpperCaseA && ch <= LowerCaseZ; }
    static bool IsEnglishNumber(char16_t ch) { return ch >= u'0' && ch <= u'9'; }
    static bool IsHebrew(char16_t ch) { return ch >= UpperCaseHebrew && ch <= LowerCaseHebrew; }
    // Arabic letters with the Persian additions, tatweel, the zero-width
    // non-joiner and presentation forms; not the vowel signs, the Arabic-Indic
    // digits, nor most lam-alef ligatures.
    static bool IsArabic(char16_t ch);
    static bool IsRTLCharacter(char16_t ch) { return IsHebrew(ch) || IsArabic(ch); }
    static bool IsStartWithRTL(std::u16string_view text) {
        return !text.empty() && IsRTLCharacter(text.front());
    }

    // Each run of Arabic characters shaped into contextual forms. A run that
    // shapes shorter (lam-alef ligatures) replaces its whole range.
    static std::u16string ReplaceArabicCharacter(std::u16string_view text);

    // The text ready for a renderer laying out in the direction of its first
    // character. reverseRTLPrefixText reverses the whole text first when that
    // character is right to left. Surrogate pairs keep their order.
    static std::u16string FormatRTLText(std::u16string_view text, bool reverseRTLPrefixText);
};

}  // namespace Mirelo::Utility
