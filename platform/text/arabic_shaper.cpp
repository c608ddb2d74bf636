#include "platform/text/arabic_shaper.h"

#include <fribidi.h>

#include <vector>

namespace Text {
namespace {

// Marks the code units that belong to a "<...>" tag.
std::vector<bool> FindTags(std::u16string_view text) {
    std::vector<bool> inTag(text.size(), false);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'<') continue;
        size_t end = i + 1;
        while (end < text.size() && text[end] != u'>' && text[end] != u'<')
            ++end;
        if (end < text.size() && text[end] == u'>' && end > i + 1) {
            for (size_t k = i; k <= end; ++k)
                inTag[k] = true;
            i = end;
        }
    }
    return inTag;
}

}  // namespace

std::u16string ArabicShaper::Shape(std::u16string_view text, const ArabicShapingOptions& options) {
    if (text.empty()) return {};
    const std::vector<bool> inTag =
        options.fixTextTags ? FindTags(text) : std::vector<bool>(text.size(), false);

    // The code units outside tags, shaped as one sequence. Arabic letters are
    // all in the BMP, so surrogates pass through as opaque non-joining units.
    std::vector<FriBidiChar> chars;
    for (size_t i = 0; i < text.size(); ++i) {
        if (inTag[i]) continue;
        chars.push_back(text[i]);
    }
    const auto n = static_cast<FriBidiStrIndex>(chars.size());
    std::vector<FriBidiChar> shaped = chars;
    if (n > 0) {
        std::vector<FriBidiCharType> types(chars.size());
        std::vector<FriBidiJoiningType> joining(chars.size());
        std::vector<FriBidiArabicProp> props(chars.size());
        // Odd levels: the run is right-to-left text in logical order.
        std::vector<FriBidiLevel> levels(chars.size(), 1);
        fribidi_get_bidi_types(chars.data(), n, types.data());
        fribidi_get_joining_types(chars.data(), n, joining.data());
        for (size_t i = 0; i < chars.size(); ++i)
            props[i] = joining[i];
        fribidi_join_arabic(types.data(), n, levels.data(), props.data());
        fribidi_shape_arabic(FRIBIDI_FLAG_SHAPE_ARAB_PRES | FRIBIDI_FLAG_SHAPE_ARAB_LIGA,
                             levels.data(), n, props.data(), shaped.data());
    }

    std::u16string out;
    out.reserve(text.size());
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (inTag[i]) {
            out.push_back(text[i]);
            continue;
        }
        const FriBidiChar original = chars[next];
        FriBidiChar c = shaped[next++];
        // A ligature leaves a filler where its first letter was.
        if (c == FRIBIDI_CHAR_FILL && original != FRIBIDI_CHAR_FILL) continue;
        if (!options.preserveNumbers && c >= u'0' && c <= u'9')
            c = (options.farsi ? 0x06F0 : 0x0660) + (c - u'0');
        out.push_back(static_cast<char16_t>(c));
    }
    return out;
}

}  // namespace Text
