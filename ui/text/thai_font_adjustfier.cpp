/*
 * Rewrites Thai text so that marks which would collide with a tall or descending base use
 * separately positioned glyphs from the private use area. One pass picks each replacement from the
 * neighbours in the input, not from the output, so characters already replaced do not disturb
 * later tests. Anything that matches no case is copied unchanged.
 */
#include "ui/text/thai_font_adjustfier.h"

#include <algorithm>

namespace Mirelo::Utility {

namespace {

constexpr char16_t kSaraAm = 0x0E33;
constexpr char16_t kSaraAa = 0x0E32;
constexpr char16_t kNikhahit = 0x0E4D;

// Tone marks U+0E48..U+0E4C in their three positioned sets.
char16_t ToneTopLeft(char16_t c) {
    // Valid for U+0E48 to U+0E4C alone, as the sets run in the same order: U+0E48 gives U+F713 and
    // U+0E4C gives U+F717.
    return static_cast<char16_t>(0xF713 + (c - 0x0E48));
}
char16_t ToneLowerLeft(char16_t c) {
    return static_cast<char16_t>(0xF705 + (c - 0x0E48));
}
char16_t ToneLow(char16_t c) {
    return static_cast<char16_t>(0xF70A + (c - 0x0E48));
}

char16_t UpperShiftedLeft(char16_t c) {
    // These targets do not follow the order of their sources, so an offset would not do; a mark
    // without an entry stays as it is.
    switch (c) {
        case 0x0E31:
            return 0xF710;
        case 0x0E34:
            return 0xF701;
        case 0x0E35:
            return 0xF702;
        case 0x0E36:
            return 0xF703;
        case 0x0E37:
            return 0xF704;
        case 0x0E47:
            return 0xF712;
        case 0x0E4D:
            return 0xF711;
        default:
            return c;
    }
}

char16_t LowerLowered(char16_t c) {
    return static_cast<char16_t>(0xF718 + (c - 0x0E38));
}

}  // namespace

bool ThaiFontAdjustfier::IsThaiString(std::u16string_view s) {
    return std::any_of(s.begin(), s.end(), [](char16_t c) { return c >= 0x0E00 && c <= 0x0E7F; });
}

std::u16string ThaiFontAdjustfier::Adjust(std::u16string_view s) {
    std::u16string out;
    // The result can outgrow the input, since a tone with U+0E33 turns two units into three.
    out.reserve(s.size() + 2);
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        char16_t c = s[i];
        const bool hasNext = i + 1 < n;
        if (IsTop(c) && i > 0) {
            char16_t b = s[i - 1];
            // A lower vowel may stand between base and tone, so the base is then one further back.
            if (i > 1 && IsLower(b)) b = s[i - 2];
            if (IsBase(b)) {
                const bool nik = hasNext && (s[i + 1] == kSaraAm || s[i + 1] == kNikhahit);
                const bool asc = IsBaseAsc(b);
                if (asc && nik) {
                    // After an ascending base, U+0E48 U+0E33 becomes U+F711 U+F713 U+0E32: the
                    // ring is split off and placed before the tone. The extra step of `i` skips
                    // the character consumed here.
                    out.push_back(0xF711);
                    out.push_back(ToneTopLeft(c));
                    if (s[i + 1] == kSaraAm) out.push_back(kSaraAa);
                    ++i;
                    continue;
                }
                if (asc)
                    c = ToneLowerLeft(c);
                else if (!nik)
                    c = ToneLow(c);
            }
            // With an upper vowel in between, the base is two back and the tone must clear both.
            if (i > 1 && IsUpper(s[i - 1]) && IsBaseAsc(s[i - 2])) c = ToneTopLeft(c);
            out.push_back(c);
        } else if (i > 0 && IsUpper(c) && IsBaseAsc(s[i - 1])) {
            out.push_back(UpperShiftedLeft(c));
        } else if (i > 0 && IsLower(c) && IsBaseDesc(s[i - 1])) {
            out.push_back(LowerLowered(c));
        } else if (c == 0x0E10 && hasNext && IsLower(s[i + 1])) {
            // Here the base itself changes, so the test looks ahead to the vowel; the vowel is
            // handled on its own in the next step.
            out.push_back(0xF700);
        } else if (c == 0x0E0D && hasNext && IsLower(s[i + 1])) {
            out.push_back(0xF70F);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace Mirelo::Utility
