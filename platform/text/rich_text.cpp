/*
 * Strips bold and size tags from UTF-16 text in one pass and records a style and source index for
 * each unit kept. Open sizes form a stack and bold is a depth counter, so nested tags restore the
 * outer style when they close. A tag is lowered to ASCII, matched, and its value handed to
 * ParseSize; a refusal leaves the characters in the text. Sizes stay symbolic until Resolve is
 * given a base size.
 */
#include "platform/text/rich_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace Text {
namespace {

std::string Lower(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char16_t c : s) {
        // The empty result matches no tag, so Parse keeps the characters as text.
        if (c > 0x7F) return {};  // tags are ASCII
        out.push_back(static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c));
    }
    return out;
}

std::optional<SizeSpec> ParseSize(std::string value) {
    // Quotes come off only as a matching pair; the length test keeps a lone quote from counting as
    // both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.empty()) return std::nullopt;
    SizeSpec spec{SizeSpec::Kind::Absolute, 0};
    size_t start = 0;
    if (value[0] == '+' || value[0] == '-') {
        spec.kind = SizeSpec::Kind::Offset;
        // std::from_chars rejects a leading plus, so it is skipped, while a minus is left in to
        // give the number its sign.
        start = value[0] == '+' ? 1 : 0;
    }
    std::string_view unit;
    size_t end = value.size();
    // px leaves unit empty, so "14px" reads the same as "14".
    if (value.ends_with("px")) {
        end -= 2;
    } else if (value.ends_with("em")) {
        end -= 2, unit = "em";
    } else if (value.ends_with("%")) {
        end -= 1, unit = "%";
    }
    float number = 0;
    const char* first = value.data() + start;
    const char* last = value.data() + end;
    auto [ptr, ec] = std::from_chars(first, last, number);
    // The number must use up the whole range, which rejects "14x". The finite test is needed
    // because from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || ptr != last || !std::isfinite(number)) return std::nullopt;
    if (!unit.empty()) {
        // A signed share such as "-5%" is refused, since an offset is a plain amount.
        if (spec.kind == SizeSpec::Kind::Offset) return std::nullopt;
        spec.kind = SizeSpec::Kind::Scale;
        number = unit == "%" ? number / 100.0f : number;
    }
    if (spec.kind != SizeSpec::Kind::Offset && number < 0) return std::nullopt;
    spec.value = number;
    return spec;
}

}  // namespace

float SizeSpec::Resolve(float baseSize) const {
    switch (kind) {
        case Kind::Base:
            return baseSize;
        case Kind::Absolute:
            return value;
        case Kind::Scale:
            return baseSize * value;
        case Kind::Offset:
            // Clamped so a large negative offset cannot give a negative size: base 10 with -20
            // resolves to 0.
            return std::max(0.0f, baseSize + value);
    }
    return baseSize;
}

StyledText RichText::Parse(std::u16string_view source, bool enabled) {
    StyledText out;
    // Output never outgrows the source, so one reservation is enough.
    out.text.reserve(source.size());
    out.sourceIndex.reserve(source.size());
    out.styles.reserve(source.size());
    std::vector<SizeSpec> sizes;
    int boldDepth = 0;
    auto current = [&] {
        return CharacterStyle{sizes.empty() ? SizeSpec{} : sizes.back(), boldDepth > 0};
    };
    for (size_t i = 0; i < source.size(); ++i) {
        if (enabled && source[i] == u'<') {
            // Without a closing bracket the "<" is ordinary text.
            const size_t close = source.find(u'>', i + 1);
            if (close != std::u16string_view::npos) {
                const std::string tag = Lower(source.substr(i + 1, close - i - 1));
                bool consumed = true;
                if (tag == "b") {
                    ++boldDepth;
                } else if (tag == "/b") {
                    // Stops at 0; otherwise a stray closing tag would cancel the next opening one.
                    boldDepth = std::max(0, boldDepth - 1);
                } else if (tag == "/size") {
                    if (!sizes.empty()) sizes.pop_back();
                } else if (tag.starts_with("size=")) {
                    auto spec = ParseSize(tag.substr(5));
                    if (spec) sizes.push_back(*spec);
                    consumed = spec.has_value();
                } else {
                    consumed = false;
                }
                if (consumed) {
                    // The loop's ++i then steps past the ">".
                    i = close;
                    continue;
                }
            }
        }
        // For a rejected tag only the "<" is emitted here and scanning goes on behind it, so in
        // "<x<b>" the inner tag still takes effect.
        out.text.push_back(source[i]);
        out.sourceIndex.push_back(static_cast<int>(i));
        out.styles.push_back(current());
    }
    return out;
}

}  // namespace Text
