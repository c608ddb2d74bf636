// UTF-16 strings for text code: the layout and the text transforms index text
// by UTF-16 code unit, so they take std::u16string; these helpers convert from
// and to UTF-8 and walk code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Text {

using U16String = std::u16string;

// Invalid or truncated UTF-8 sequences become U+FFFD, one per bad byte.
std::u16string ToUtf16(std::string_view utf8);
// Lone surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view utf16);

// The code point starting at index (a surrogate pair gives one code point);
// length receives 1 or 2. A lone surrogate is returned as U+FFFD with length 1.
// index must be below s.size().
char32_t CodePointAt(std::u16string_view s, size_t index, size_t* length = nullptr);

// Appends one code point (two code units above U+FFFF); invalid values append U+FFFD.
void AppendCodePoint(std::u16string& s, char32_t cp);

inline bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace Text
