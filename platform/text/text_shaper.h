// HarfBuzz shaping of runs (one font, one script, one direction) with a cache:
// a run shaped once is reused for every later layout of the same characters,
// at any size, since results are kept in ems.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct hb_buffer_t;
struct hb_unicode_funcs_t;

namespace Text {

class FontAsset;

// Positions in ems; cluster is the code-unit offset, inside the run, of the
// first character the glyph belongs to. Glyphs come in visual order (right to
// left runs reversed), as HarfBuzz gives them.
struct ShapedGlyph {
    uint32_t glyphIndex = 0;
    uint32_t cluster = 0;
    float xAdvance = 0;
    float xOffset = 0;
    float yOffset = 0;
};

struct ShapedRun {
    std::vector<ShapedGlyph> glyphs;
};

class TextShaper {
  public:
    // The cache is emptied when it would hold more than capacity runs.
    explicit TextShaper(size_t capacity = 4096);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // script is a HarfBuzz script tag (ScriptOf). mirror false keeps
    // brackets as typed in right-to-left runs, for text whose order was
    // prepared beforehand.
    std::shared_ptr<const ShapedRun> Shape(FontAsset& font, std::u16string_view run,
                                           uint32_t script, bool rightToLeft, bool mirror = true);

    // The Unicode script of a code point as a HarfBuzz tag.
    static uint32_t ScriptOf(char32_t codePoint);
    // Common and inherited characters take the script of their neighbours.
    static bool IsNeutralScript(uint32_t script);

    size_t cachedRunCount() const { return _cache.size(); }
    // Runs actually shaped (cache misses) since construction.
    uint64_t shapedRunCount() const { return _shapedRuns; }
    void Clear() { _cache.clear(); }

  private:
    size_t _capacity;
    hb_buffer_t* _buffer = nullptr;
    hb_unicode_funcs_t* _noMirror = nullptr;
    std::unordered_map<std::u16string, std::shared_ptr<const ShapedRun>> _cache;
    uint64_t _shapedRuns = 0;
};

}  // namespace Text
