// Lays text out in a box: rich-text tags, fallback fonts, bidi levels,
// HarfBuzz shaping (cached per run), line breaking, alignment, auto-size,
// per-character records and glyph quads from the fonts' atlases.
//
// Main thread only. One engine can serve every text box; it can also live as
// a runtime service (Engine::Runtime::Service<Text::TextLayoutEngine>()).
#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/math.h"
#include "platform/text/text_layout.h"
#include "platform/text/text_settings.h"
#include "platform/text/text_shaper.h"

namespace Engine {
class Runtime;
}

namespace Text {

class TextLayoutEngine {
  public:
    TextLayoutEngine();
    explicit TextLayoutEngine(Engine::Runtime& runtime);
    ~TextLayoutEngine();
    TextLayoutEngine(const TextLayoutEngine&) = delete;
    TextLayoutEngine& operator=(const TextLayoutEngine&) = delete;

    // Lays the text out in a box of boxSize (negative or NaN extents count as
    // 0; an infinite width never wraps and aligns left, an infinite height
    // aligns to the top). Glyphs missing from the atlas are rendered into it.
    TextLayout Layout(const TextSettings& settings, std::u16string_view text,
                      Engine::Vector2 boxSize);
    TextLayout Layout(const TextSettings& settings, std::string_view utf8Text,
                      Engine::Vector2 boxSize);

    // The size the text asks for when laid out in a box of at most maxWidth x
    // maxHeight (wrapping at maxWidth): the widest line plus the horizontal
    // margins, the rendered height plus the vertical ones; with auto-size at
    // the size chosen for that box. Not clamped to the box. Renders nothing.
    Engine::Vector2 PreferredSize(const TextSettings& settings, std::u16string_view text,
                                  float maxWidth, float maxHeight);

    // The font for settings without one: the installed "Noto Sans" Regular,
    // else "DejaVu Sans", else the first installed font file; null (logged
    // once) when the machine has no font at all.
    std::shared_ptr<FontAsset> defaultFont();
    void SetDefaultFont(std::shared_ptr<FontAsset> font);

    TextShaper& shaper() { return _shaper; }

  private:
    struct Prepared;
    struct Placement;
    Prepared Prepare(const TextSettings& settings, FontAsset& font, std::u16string_view text);
    TextLayout Place(const Prepared& prepared, const TextSettings& settings, float fontSize,
                     Engine::Vector2 boxSize, bool renderGlyphs);
    TextLayout LayoutPrepared(const Prepared& prepared, const TextSettings& settings,
                              Engine::Vector2 boxSize, bool renderGlyphs);

    TextShaper _shaper;
    std::shared_ptr<FontAsset> _defaultFont;
    bool _defaultFontTried = false;
};

}  // namespace Text
