// What a text box asks of the layout: font, size (fixed or automatic), spacing,
// margins, alignment, wrapping, direction and rich text.
#pragma once

#include <memory>

namespace Text {

class FontAsset;

enum class HorizontalAlignment { Left, Center, Right, Justified };
enum class VerticalAlignment { Top, Middle, Bottom };

enum class WrapMode {
    // Lines break at word boundaries when they would pass the box's width.
    // White space at a line's end hangs: it does not count in the line's
    // width, so alignment and the preferred width ignore it.
    WordWrap,
    // Lines break only at line feeds; trailing white space hangs as above.
    NoWrap,
    // Lines break only at line feeds and every space counts as typed,
    // trailing ones included.
    NoWrapKeepWhiteSpace,
};

struct Margins {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

struct TextSettings {
    // Null: the layout engine's default font.
    std::shared_ptr<FontAsset> font;
    float fontSize = 36;
    // Picks the largest size in [fontSizeMin, fontSizeMax] at which the text
    // fits the box without breaking a word; fontSizeMin when none does.
    bool autoSize = false;
    float fontSizeMin = 18;
    float fontSizeMax = 72;
    // Both in hundredths of the font size. Character spacing goes between
    // neighbouring characters of a line; line spacing is added to each step
    // from one baseline to the next.
    float characterSpacing = 0;
    float lineSpacing = 0;
    Margins margins;
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    WrapMode wrapMode = WrapMode::WordWrap;
    // Lays each line out from the right: the characters of a line are placed
    // right to left in the order they are stored, and nothing is reordered,
    // for text whose mixed-direction order was prepared beforehand. With
    // unicodeBidi it is the paragraph direction instead. Alignment is not
    // mirrored.
    bool rightToLeft = false;
    // Reorders mixed-direction text by the Unicode bidirectional algorithm
    // (FriBidi) and shapes each run in its own direction.
    bool unicodeBidi = false;
    // Reads <b> and <size=...> tags (RichText).
    bool richText = true;
};

}  // namespace Text
