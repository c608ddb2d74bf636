// ThaiFontAdjustfier: moves Thai tone marks and vowels onto the positioned
// glyph variants (U+F700..U+F71A) of the adjusted Thai font, since the
// renderer does not stack Thai marks itself. Characters are UTF-16 code units.
#pragma once

#include <string>
#include <string_view>

namespace Mirelo::Utility {

class ThaiFontAdjustfier {
  public:
    ThaiFontAdjustfier() = delete;

    // Has a character of the Thai block U+0E00..U+0E7F.
    static bool IsThaiString(std::u16string_view s);
    static std::u16string Adjust(std::u16string_view s);

    // Consonants (and the leading vowels that carry marks like them).
    static bool IsBase(char16_t c) {
        return (c >= 0x0E01 && c <= 0x0E30) || c == 0x0E40 || c == 0x0E41;
    }
    // Consonants with an ascender.
    static bool IsBaseAsc(char16_t c) {
        return c == 0x0E1B || c == 0x0E1D || c == 0x0E1F || c == 0x0E2C;
    }
    // Consonants with a descender.
    static bool IsBaseDesc(char16_t c) { return c == 0x0E0E || c == 0x0E0F; }
    static bool IsUpper(char16_t c) {
        return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E37) || c == 0x0E47 || c == 0x0E4D;
    }
    static bool IsLower(char16_t c) { return c >= 0x0E38 && c <= 0x0E3A; }
    // Tone marks and thanthakhat.
    static bool IsTop(char16_t c) { return c >= 0x0E48 && c <= 0x0E4C; }
    static bool IsVowel(char16_t c) { return IsUpper(c) || IsLower(c) || IsTop(c); }
};

}  // namespace Mirelo::Utility
