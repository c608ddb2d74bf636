// A runtime font: one face loaded with FreeType from a font file or found by
// family and style through fontconfig, sampled at a fixed pixel size into its
// own glyph atlas as glyphs are first drawn, with an ordered fallback list
// searched for characters the face lacks. Shaping uses the same file through
// HarfBuzz in design units, so layout at any size scales one set of numbers.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/glyph_atlas.h"

struct hb_font_t;

namespace Text {

// A font that cannot be loaded; the message names the file or family.
class FontError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Face facts in design units (descender negative, as fonts store it).
struct FaceInfo {
    std::string familyName;
    std::string styleName;
    std::string path;
    int faceIndex = 0;
    int unitsPerEm = 1000;
    int ascender = 0;
    int descender = 0;
    int lineGap = 0;
    // ascender - descender + lineGap: the baseline step of single-spaced text.
    int lineHeight = 0;
    float samplingPointSize = 0;
};

// A glyph as sampled into the atlas. Bitmap placement is in pixels at the
// sampling size, relative to the pen position on the baseline, y up.
struct GlyphInfo {
    uint32_t index = 0;
    bool bold = false;
    int bitmapLeft = 0;
    int bitmapTop = 0;
    int width = 0;
    int height = 0;
    // page -1: the glyph draws nothing (a space, or it could not be rendered).
    AtlasRegion region;
};

class FontAsset : public std::enable_shared_from_this<FontAsset> {
  public:
    static constexpr float DefaultSamplingPointSize = 64.0f;
    static constexpr int DefaultAtlasPageSize = 1024;

    // Throws FontError naming the path when the file is missing or is not a
    // scalable font, and for a sampling size outside 1..1024.
    static std::shared_ptr<FontAsset> CreateFromFile(
        const std::string& path, float samplingPointSize = DefaultSamplingPointSize,
        int faceIndex = 0, int atlasPageSize = DefaultAtlasPageSize);
    // The installed face of the family and style (SystemFonts::Find). Throws
    // FontError naming the family and style when the family is not installed.
    static std::shared_ptr<FontAsset> CreateFromFamily(
        const std::string& family, const std::string& style,
        float samplingPointSize = DefaultSamplingPointSize,
        int atlasPageSize = DefaultAtlasPageSize);

    ~FontAsset();
    FontAsset(const FontAsset&) = delete;
    FontAsset& operator=(const FontAsset&) = delete;

    // Unique for the process's life, so caches never confuse a freed font with
    // a new one at the same address.
    uint64_t id() const { return _id; }
    const FaceInfo& faceInfo() const { return _faceInfo; }
    float samplingPointSize() const { return _faceInfo.samplingPointSize; }

    // Metrics at a font size (the em height in layout units). Descender is
    // negative (below the baseline).
    float Ascender(float size) const { return Scale(_faceInfo.ascender, size); }
    float Descender(float size) const { return Scale(_faceInfo.descender, size); }
    float LineGap(float size) const { return Scale(_faceInfo.lineGap, size); }
    float LineHeight(float size) const { return Scale(_faceInfo.lineHeight, size); }

    // The face's glyph for a code point; 0 (the missing glyph) when it has none.
    uint32_t GlyphIndex(char32_t codePoint) const;
    bool HasCharacter(char32_t codePoint) const { return GlyphIndex(codePoint) != 0; }
    // Horizontal advance of a glyph in ems (design units / units per em).
    float GlyphAdvance(uint32_t glyphIndex) const;
    // What bold adds to every advance, in ems (synthetic emboldening).
    static constexpr float BoldAdvance = 1.0f / 24.0f;

    // Tried in order for characters this face lacks; each entry's own
    // fallbacks are searched right after it (depth first), every font once.
    // Null entries, this font itself and fonts whose own fallbacks lead back
    // here (an ownership cycle) are left out, the latter with a warning.
    const std::vector<std::shared_ptr<FontAsset>>& fallbackFontAssets() const { return _fallbacks; }
    void SetFallbackFontAssets(std::vector<std::shared_ptr<FontAsset>> fallbacks);
    // This font, then its fallbacks in search order, without repeats.
    std::vector<FontAsset*> FallbackChain();
    // The first font of FallbackChain() that has the code point; nullptr when none.
    FontAsset* FindFontFor(char32_t codePoint);

    // The glyph sampled into the atlas, rendered on first request (bold ones
    // are emboldened outlines, cached apart). The reference stays valid for
    // the font's life.
    const GlyphInfo& GetGlyph(uint32_t glyphIndex, bool bold = false);
    const GlyphAtlas& atlas() const { return _atlas; }
    GlyphAtlas& atlas() { return _atlas; }

    // For the shaper: a HarfBuzz font on this face, scaled to design units.
    hb_font_t* harfBuzzFont() const;

  private:
    struct Impl;
    FontAsset(std::unique_ptr<Impl> impl, FaceInfo info, int atlasPageSize);
    float Scale(int units, float size) const {
        return static_cast<float>(units) * size / static_cast<float>(_faceInfo.unitsPerEm);
    }

    std::unique_ptr<Impl> _impl;
    FaceInfo _faceInfo;
    uint64_t _id;
    GlyphAtlas _atlas;
    std::vector<std::shared_ptr<FontAsset>> _fallbacks;
};

}  // namespace Text
