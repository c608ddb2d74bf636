/*
 * Shapes a run of one font, script and direction with HarfBuzz and caches the glyphs. Shape looks
 * the run up under a key made of all its inputs; on a miss it fills the shared buffer, shapes it
 * and copies the result out. Calls share that buffer and the cache, so they must not overlap.
 */
#include "platform/text/text_shaper.h"

#include <hb.h>

#include "platform/text/font_asset.h"

namespace Text {
namespace {

// Names each character as its own mirror, so HarfBuzz leaves brackets in a right-to-left run as
// they are.
hb_codepoint_t NoMirroring(hb_unicode_funcs_t*, hb_codepoint_t unicode, void*) {
    return unicode;
}

}  // namespace

TextShaper::TextShaper(size_t capacity) : _capacity(capacity == 0 ? 1 : capacity) {
    _buffer = hb_buffer_create();
    _noMirror = hb_unicode_funcs_create(hb_unicode_funcs_get_default());
    hb_unicode_funcs_set_mirroring_func(_noMirror, NoMirroring, nullptr, nullptr);
    hb_unicode_funcs_make_immutable(_noMirror);
}

TextShaper::~TextShaper() {
    hb_buffer_destroy(_buffer);
    hb_unicode_funcs_destroy(_noMirror);
}

uint32_t TextShaper::ScriptOf(char32_t codePoint) {
    return hb_unicode_script(hb_unicode_funcs_get_default(), codePoint);
}

bool TextShaper::IsNeutralScript(uint32_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED ||
           script == HB_SCRIPT_UNKNOWN;
}

std::shared_ptr<const ShapedRun> TextShaper::Shape(FontAsset& font, std::u16string_view run,
                                                   uint32_t script, bool rightToLeft, bool mirror) {
    // Seven units precede the text: four for the 64-bit font id, two for the script, one for the
    // flags (3 when both are set). Their fixed number keeps them apart from the text.
    std::u16string key;
    key.reserve(run.size() + 7);
    const uint64_t id = font.id();
    for (int i = 0; i < 4; ++i)
        key.push_back(static_cast<char16_t>(id >> (16 * i)));
    key.push_back(static_cast<char16_t>(script >> 16));
    key.push_back(static_cast<char16_t>(script));
    key.push_back(static_cast<char16_t>((rightToLeft ? 1 : 0) | (mirror ? 2 : 0)));
    key.append(run);
    if (auto it = _cache.find(key); it != _cache.end()) return it->second;

    hb_buffer_reset(_buffer);
    // Must follow the reset, which puts the default functions back.
    hb_buffer_set_unicode_funcs(_buffer, mirror ? hb_unicode_funcs_get_default() : _noMirror);
    hb_buffer_set_cluster_level(_buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_set_flags(_buffer,
                        static_cast<hb_buffer_flags_t>(HB_BUFFER_FLAG_BOT | HB_BUFFER_FLAG_EOT |
                                                       HB_BUFFER_FLAG_DO_NOT_INSERT_DOTTED_CIRCLE));
    hb_buffer_add_utf16(_buffer, reinterpret_cast<const uint16_t*>(run.data()),
                        static_cast<int>(run.size()), 0, static_cast<int>(run.size()));
    hb_buffer_set_direction(_buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(_buffer, static_cast<hb_script_t>(script));
    hb_buffer_set_language(_buffer, hb_language_get_default());
    hb_shape(font.harfBuzzFont(), _buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(_buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(_buffer, &count);
    // Dividing by the units per em makes the values independent of font size, so one cached run
    // serves all sizes.
    const float perEm = 1.0f / static_cast<float>(font.faceInfo().unitsPerEm);
    auto shaped = std::make_shared<ShapedRun>();
    shaped->glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        shaped->glyphs.push_back(ShapedGlyph{infos[i].codepoint, infos[i].cluster,
                                             static_cast<float>(positions[i].x_advance) * perEm,
                                             static_cast<float>(positions[i].x_offset) * perEm,
                                             static_cast<float>(positions[i].y_offset) * perEm});
    }
    ++_shapedRuns;
    // A full cache is emptied at once; runs already handed out live on through their shared
    // pointers.
    if (_cache.size() >= _capacity) _cache.clear();
    _cache.emplace(std::move(key), shaped);
    return shaped;
}

}  // namespace Text
