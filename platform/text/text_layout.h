// The result of laying text out in a box: lines, one record per character,
// and the glyph quads to draw. Coordinates are in the box's own space: x to
// the right from its left edge, y downwards from its top edge.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace Text {

class FontAsset;

struct GlyphQuad {
    int characterIndex = 0;
    // Owner of the atlas page; kept alive by TextLayout::fonts.
    const FontAsset* font = nullptr;
    uint32_t glyphIndex = 0;
    bool bold = false;
    // -1 for glyphs without pixels (their rect is empty).
    int atlasPage = -1;
    Engine::Rect rect;
    Engine::Rect uv;
};

struct CharacterInfo {
    char32_t character = 0;
    // First UTF-16 code unit of the character in the source text (tags
    // included) and its length in code units (2 for a surrogate pair).
    int index = 0;
    int length = 1;
    int lineIndex = 0;
    // Has a glyph and is neither white space nor a control character.
    bool isVisible = false;
    // No font of the fallback chain has the character; it shows the primary
    // font's missing glyph.
    bool isMissing = false;
    // x of the left edge of the character's advance, and its width. A
    // ligature's advance is shared among the characters it joins.
    float origin = 0;
    float advance = 0;
    // y of its line's baseline.
    float baseline = 0;
    float pointSize = 0;
    bool bold = false;
    const FontAsset* font = nullptr;
    // The first glyph of the character's cluster, drawn by this character;
    // the other characters of a ligature have none (glyphCount 0).
    uint32_t glyphIndex = 0;
    int atlasPage = -1;
    Engine::Rect quad;
    Engine::Rect uv;
    // Its glyphs in TextLayout::glyphs.
    int firstGlyph = 0;
    int glyphCount = 0;

    float xAdvance() const { return origin + advance; }
};

struct LineInfo {
    int firstCharacterIndex = 0;
    int characterCount = 0;
    int visibleCharacterCount = 0;
    // The width that alignment uses (hanging white space excluded) and the
    // x where that content starts.
    float width = 0;
    float x = 0;
    float baseline = 0;
    // Above (positive) and below (negative) the baseline.
    float ascender = 0;
    float descender = 0;
    // Ended by a line feed rather than by wrapping or the text's end.
    bool endsWithLineFeed = false;
    float top() const { return baseline - ascender; }
    float bottom() const { return baseline - descender; }
};

struct TextLayout {
    std::vector<CharacterInfo> characters;
    std::vector<LineInfo> lines;
    std::vector<GlyphQuad> glyphs;
    // The text after rich-text tags were taken out.
    std::u16string parsedText;
    // The size used (the automatic one when auto-size is on).
    float fontSize = 0;
    Engine::Vector2 boxSize;
    // The widest line's width and the height from the first line's top to
    // the last line's bottom, margins excluded.
    float renderedWidth = 0;
    float renderedHeight = 0;
    // The same plus the margins.
    float preferredWidth = 0;
    float preferredHeight = 0;
    // The text passes the box's inner width or height.
    bool overflowsWidth = false;
    bool overflowsHeight = false;
    // A word was broken because it alone was wider than the box.
    bool brokeWord = false;
    // Every font the characters use, so the raw pointers above stay valid.
    std::vector<std::shared_ptr<FontAsset>> fonts;

    int characterCount() const { return static_cast<int>(characters.size()); }
    int lineCount() const { return static_cast<int>(lines.size()); }
};

}  // namespace Text
