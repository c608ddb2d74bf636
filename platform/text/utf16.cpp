/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, putting U+FFFD in place of
 * malformed input instead of failing. ToUtf16 checks and decodes the byte sequences itself and
 * writes through AppendCodePoint; ToUtf8 reads through CodePointAt and writes through AppendUtf8.
 * No state is kept between calls, and a replaced character cannot be converted back to its
 * original bytes.
 */
#include "platform/text/utf16.h"

namespace Text {
namespace {

constexpr char32_t Replacement = 0xFFFD;

// Does no checking of its own: cp must be a valid scalar value, which holds because CodePointAt
// turns lone surrogates into U+FFFD.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t cp = 0;
        // Smallest value that needs this sequence length. C0 AF decodes to 0x2F, below 0x80, so it
        // is refused as overlong.
        char32_t minimum = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1, cp = b0 & 0x1F, minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, minimum = 0x10000;
        } else {
            out.push_back(static_cast<char16_t>(Replacement));
            ++i;
            continue;
        }
        // Tests the index of the last continuation byte up front, so the loop below cannot read
        // past the end.
        bool ok = i + static_cast<size_t>(extra) < utf8.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(utf8[i + k]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
            } else {
                cp = (cp << 6) | (b & 0x3F);
            }
        }
        // Overlong forms, surrogates and values past U+10FFFF are rejected too.
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(static_cast<char16_t>(Replacement));
            // Skips just the lead byte, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        AppendCodePoint(out, cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size();) {
        size_t length = 1;
        AppendUtf8(out, CodePointAt(utf16, i, &length));
        i += length;
    }
    return out;
}

char32_t CodePointAt(std::u16string_view s, size_t index, size_t* length) {
    const char16_t c = s[index];
    if (length) *length = 1;
    if (IsHighSurrogate(c)) {
        if (index + 1 < s.size() && IsLowSurrogate(s[index + 1])) {
            if (length) *length = 2;
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) +
                   (static_cast<char32_t>(s[index + 1]) - 0xDC00);
        }
        return Replacement;
    }
    // An index inside a pair also ends here, so callers must step by length.
    if (IsLowSurrogate(c)) return Replacement;
    return c;
}

void AppendCodePoint(std::u16string& s, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = Replacement;
    if (cp < 0x10000) {
        s.push_back(static_cast<char16_t>(cp));
    } else {
        // Leaves 20 bits, ten for each surrogate: 0x1F600 becomes 0xF600, split into 0x3D and
        // 0x200.
        cp -= 0x10000;
        s.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        s.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

}  // namespace Text
