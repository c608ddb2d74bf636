// Forward declarations of the text module's types, for headers that only
// pass them by pointer or reference.
#pragma once

namespace Text {
class FontAsset;
class GlyphAtlas;
class TextLayoutEngine;
class TextShaper;
struct CharacterInfo;
struct LineInfo;
struct TextLayout;
struct TextSettings;
}  // namespace Text
