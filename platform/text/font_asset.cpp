/*
 * Opens one font file twice, with FreeType for metrics and rendering and with HarfBuzz for
 * shaping, and keeps both handles together for the life of the asset. Creation by family only
 * finds a file and then takes the same path as creation by file. Glyphs are rendered on first
 * request, copied into the atlas and remembered, so later requests touch neither FreeType nor the
 * atlas. Fallback fonts are held by shared ownership, which is why links that would close a loop
 * are refused when they are set.
 */
#include "platform/text/font_asset.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include <hb.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/log.h"
#include "platform/text/system_fonts.h"

namespace Text {
namespace {

// Starts at 1, so the first font gets id 1 and 0 can stand for no font.
std::atomic<uint64_t> nextFontId{1};

std::string FreeTypeErrorText(FT_Error error) {
    // FreeType returns null here when it is built without its error strings, so the number is the
    // fallback.
    const char* text = FT_Error_String(error);
    return text ? std::string(text) : "FreeType error " + std::to_string(error);
}

}  // namespace

struct FontAsset::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* hbFont = nullptr;
    // Keyed by glyph index in the low 32 bits, with bit 32 set for bold. References into the map
    // survive later inserts because its elements never move.
    std::unordered_map<uint64_t, GlyphInfo> glyphs;
    bool loggedRenderFailure = false;

    // The face must go before its library: closing the library also frees the faces it still owns,
    // and the face pointer would then dangle.
    ~Impl() {
        if (hbFont) hb_font_destroy(hbFont);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FontAsset::FontAsset(std::unique_ptr<Impl> impl, FaceInfo info, int atlasPageSize)
    : _impl(std::move(impl)),
      _faceInfo(std::move(info)),
      _id(nextFontId.fetch_add(1)),
      _atlas(atlasPageSize) {}

// Defined here because destroying the unique_ptr needs the complete Impl type.
FontAsset::~FontAsset() = default;

std::shared_ptr<FontAsset> FontAsset::CreateFromFile(const std::string& path,
                                                     float samplingPointSize, int faceIndex,
                                                     int atlasPageSize) {
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too.
    if (!(samplingPointSize >= 1.0f && samplingPointSize <= 1024.0f))
        throw FontError("font '" + path + "': sampling point size " +
                        std::to_string(samplingPointSize) + " is outside 1..1024");
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        throw FontError("font file not found: '" + path + "'");

    // From here on Impl owns each handle as soon as it exists, so a throw at any later step
    // releases what was already opened.
    auto impl = std::make_unique<Impl>();
    if (FT_Error e = FT_Init_FreeType(&impl->library))
        throw FontError("font '" + path + "': cannot start FreeType: " + FreeTypeErrorText(e));
    if (FT_Error e = FT_New_Face(impl->library, path.c_str(), faceIndex, &impl->face)) {
        impl->face = nullptr;
        throw FontError("font file '" + path + "' (face " + std::to_string(faceIndex) +
                        ") cannot be loaded: " + FreeTypeErrorText(e));
    }
    FT_Face face = impl->face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        throw FontError("font file '" + path + "' is not a scalable font");
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
        throw FontError("font file '" + path + "' has no Unicode character map");
    // FreeType takes whole pixels, so 64.5 is sampled at 65. The rounded value is what faceInfo
    // reports, which keeps bitmap scaling consistent with the real bitmaps.
    const auto pixels = static_cast<FT_UInt>(std::lround(samplingPointSize));
    if (FT_Error e = FT_Set_Pixel_Sizes(face, 0, pixels))
        throw FontError("font '" + path + "': cannot set sampling size: " + FreeTypeErrorText(e));

    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) throw FontError("font file '" + path + "' cannot be read for shaping");
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    // HarfBuzz objects are reference counted: the face holds the blob and the font holds the face,
    // so the local references can be dropped at once.
    hb_blob_destroy(blob);
    impl->hbFont = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    const int upem = face->units_per_EM;
    // With the scale equal to the units per em, shaping results come out in design units, like the
    // FreeType metrics below.
    hb_font_set_scale(impl->hbFont, upem, upem);

    FaceInfo info;
    info.familyName = face->family_name ? face->family_name : "";
    info.styleName = face->style_name ? face->style_name : "";
    info.path = path;
    info.faceIndex = faceIndex;
    info.unitsPerEm = upem;
    info.ascender = face->ascender;
    info.descender = face->descender;
    info.lineHeight = face->height;
    // The descender is negative, so subtracting it adds its depth: ascender 800, descender -200
    // and height 1200 leave a gap of 200.
    info.lineGap = face->height - (face->ascender - face->descender);
    info.samplingPointSize = static_cast<float>(pixels);
    return std::shared_ptr<FontAsset>(
        new FontAsset(std::move(impl), std::move(info), atlasPageSize));
}

std::shared_ptr<FontAsset> FontAsset::CreateFromFamily(const std::string& family,
                                                       const std::string& style,
                                                       float samplingPointSize, int atlasPageSize) {
    auto file = SystemFonts::Find(family, style);
    if (!file)
        throw FontError("font family '" + family + "' style '" + style + "' is not installed");
    return CreateFromFile(file->path, samplingPointSize, file->faceIndex, atlasPageSize);
}

uint32_t FontAsset::GlyphIndex(char32_t codePoint) const {
    return FT_Get_Char_Index(_impl->face, codePoint);
}

float FontAsset::GlyphAdvance(uint32_t glyphIndex) const {
    FT_Fixed advance = 0;
    // Without scaling, FreeType gives the advance in design units: 600 in a font of 1000 units per
    // em becomes 0.6. A glyph whose advance cannot be read counts as zero width.
    if (FT_Get_Advance(_impl->face, glyphIndex, FT_LOAD_NO_SCALE, &advance) != 0) return 0.0f;
    return static_cast<float>(advance) / static_cast<float>(_faceInfo.unitsPerEm);
}

void FontAsset::SetFallbackFontAssets(std::vector<std::shared_ptr<FontAsset>> fallbacks) {
    std::erase(fallbacks, nullptr);
    // A font that reaches back to this one would make an ownership cycle.
    std::erase_if(fallbacks, [this](const std::shared_ptr<FontAsset>& font) {
        // The candidate's chain begins with the candidate itself, so this one search catches both
        // the font being its own fallback and a longer loop. Of two fonts naming each other, the
        // link set second is refused.
        const auto chain = font->FallbackChain();
        if (std::find(chain.begin(), chain.end(), this) == chain.end()) return false;
        Engine::Log::Warning("[Text] font '" + font->faceInfo().path +
                             "' is not used as a fallback of '" + _faceInfo.path +
                             "': its own fallbacks lead back to it");
        return true;
    });
    _fallbacks = std::move(fallbacks);
}

std::vector<FontAsset*> FontAsset::FallbackChain() {
    std::vector<FontAsset*> chain;
    std::unordered_set<const FontAsset*> seen;
    // Depth first, iteratively, so a long or cyclic list cannot overflow the stack.
    std::vector<FontAsset*> stack{this};
    while (!stack.empty()) {
        FontAsset* font = stack.back();
        stack.pop_back();
        // Repeats are dropped when popped, not when pushed, so a font reachable by two routes
        // takes its earliest place in depth-first order.
        if (!seen.insert(font).second) continue;
        chain.push_back(font);
        // Pushed in reverse so that the first fallback is popped first. With fallbacks A and B,
        // where A has C, the chain is this font, A, C, B.
        for (auto it = font->_fallbacks.rbegin(); it != font->_fallbacks.rend(); ++it)
            stack.push_back(it->get());
    }
    return chain;
}

FontAsset* FontAsset::FindFontFor(char32_t codePoint) {
    // Tests this font first to avoid building the chain for the characters it already covers.
    if (HasCharacter(codePoint)) return this;
    for (FontAsset* font : FallbackChain()) {
        if (font->HasCharacter(codePoint)) return font;
    }
    return nullptr;
}

const GlyphInfo& FontAsset::GetGlyph(uint32_t glyphIndex, bool bold) {
    const uint64_t key = glyphIndex | (bold ? (uint64_t{1} << 32) : 0);
    auto it = _impl->glyphs.find(key);
    if (it != _impl->glyphs.end()) return it->second;

    GlyphInfo glyph;
    glyph.index = glyphIndex;
    glyph.bold = bold;
    FT_Face face = _impl->face;
    FT_Error error = FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    if (!error && bold && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Outline coordinates are in 1/64 pixel. At a sampling size of 64 this is 64 / 24 * 64,
        // rounded to 171, or about 2.7 pixels.
        const auto strength =
            static_cast<FT_Pos>(std::lround(BoldAdvance * _faceInfo.samplingPointSize * 64.0f));
        FT_Outline_EmboldenXY(&face->glyph->outline, strength, strength);
        // Emboldening grows the outline on both sides; keep the left bearing.
        FT_Outline_Translate(&face->glyph->outline, strength / 2, 0);
    }
    if (!error) error = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // An empty bitmap passes whatever its pixel mode, so a space is not reported as a failure.
    if (error || (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0)) {
        // One warning per font, however many of its glyphs fail.
        if (!_impl->loggedRenderFailure) {
            _impl->loggedRenderFailure = true;
            Engine::Log::Warning("[Text] font '" + _faceInfo.path + "': glyph " +
                                 std::to_string(glyphIndex) +
                                 " cannot be rendered and draws nothing" +
                                 (error ? ": " + FreeTypeErrorText(error) : std::string()));
        }
    } else {
        glyph.bitmapLeft = face->glyph->bitmap_left;
        glyph.bitmapTop = face->glyph->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        // The atlas takes nothing for an empty bitmap, and the region then keeps its default,
        // which marks a glyph that draws nothing.
        if (auto region = _atlas.Add(glyph.width, glyph.height, bitmap.buffer, bitmap.pitch))
            glyph.region = *region;
    }
    // Failed glyphs are stored as well, so they are not rendered again on each request.
    return _impl->glyphs.emplace(key, glyph).first->second;
}

hb_font_t* FontAsset::harfBuzzFont() const {
    return _impl->hbFont;
}

}  // namespace Text
