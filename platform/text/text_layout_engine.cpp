/*
 * Turns text with rich-text tags into placed lines, characters and glyph quads. Prepare does the
 * work that depends on neither font size nor box: it strips tags, resolves directions, picks
 * fonts, shapes runs and finds break points, keeping advances in ems. Place then scales that to
 * one size, breaks lines and positions everything. LayoutPrepared calls Place once, or many times
 * over the same Prepared when it searches for an automatic size. Between calls the engine keeps
 * the default font, found on first need, and the shaper.
 */
#include "platform/text/text_layout_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/log.h"
#include "platform/text/bidi.h"
#include "platform/text/font_asset.h"
#include "platform/text/line_breaker.h"
#include "platform/text/rich_text.h"
#include "platform/text/system_fonts.h"
#include "platform/text/utf16.h"

namespace Text {
namespace {

// Only Normal characters are shaped and get glyphs; the other kinds end a shaping run. A Tab has a
// fixed advance, while LineFeed and Ignored keep an advance of 0.
enum class CharKind : uint8_t { Normal, LineFeed, Ignored, Tab };

// Also turns an infinite size into a finite one, so later products stay finite.
constexpr float MaxFontSize = 10000.0f;
// Slack for float rounding, so text in a box of exactly its own width neither wraps nor counts as
// overflowing.
constexpr float Epsilon = 0.001f;
constexpr int TabSpaces = 4;

// Characters that normally show nothing: soft hyphen, joiners, direction controls, variation
// selectors. Prepare does not look them up in the fonts, so they are not marked missing.
bool IsDefaultIgnorable(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x180B && c <= 0x180F) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

// A carriage return falls under Ignored, so "\r\n" makes one line break, not two. The Unicode line
// and paragraph separators act like a line feed.
CharKind KindOf(char32_t c) {
    if (c == u'\n' || c == 0x2028 || c == 0x2029) return CharKind::LineFeed;
    if (c == u'\t') return CharKind::Tab;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return CharKind::Ignored;
    return CharKind::Normal;
}

// NaN is tested by name because it fails every comparison. Negative sizes become 0 and infinity
// becomes MaxFontSize.
float SanitizeSize(float v) {
    if (std::isnan(v) || v < 0) return 0;
    return std::min(v, MaxFontSize);
}

// Box extents may be infinite (no limit) but never negative or NaN.
float SanitizeExtent(float v) {
    return std::isnan(v) || v < 0 ? 0.0f : v;
}

// For margins and spacing, which may be negative. Infinity becomes 0 here, since subtracting an
// infinite margin from an infinite box would give NaN.
float SanitizeFinite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

// Everything Place needs that stays the same at every font size. Place takes it as const, so the
// trials of one auto-size search can share it.
struct TextLayoutEngine::Prepared {
    struct Char {
        char32_t codePoint = 0;
        // Offset in the parsed text, in UTF-16 units; sourceIndex is the matching offset in the
        // source with its tags.
        int unit = 0;
        int length = 1;
        int sourceIndex = 0;
        CharacterStyle style;
        CharKind kind = CharKind::Normal;
        // Set for every character by Prepare, even those without glyphs, because tabs count
        // towards line height through it.
        FontAsset* font = nullptr;
        // Bidi embedding level: odd runs right to left, even left to right.
        uint8_t level = 0;
        bool whiteSpace = false;
        bool breakBefore = false;
        bool missing = false;
        // Its share of its cluster's advance, bold included, in ems.
        float emAdvance = 0;
        // Index in chars of the first character of its cluster; a character that stands alone is
        // its own head.
        int clusterHead = 0;
        // Range in glyphs holding this head's glyphs (entries of other heads
        // inside it are skipped).
        int glyphBegin = 0;
        int glyphEnd = 0;
    };
    // One shaped glyph; advance and offsets are in ems. The head names the character that draws it
    // and whose size and boldness apply.
    struct Glyph {
        FontAsset* font = nullptr;
        int head = 0;
        uint32_t index = 0;
        float advance = 0;
        float xOffset = 0;
        float yOffset = 0;
    };

    FontAsset* primary = nullptr;
    std::u16string text;
    std::vector<Char> chars;
    std::vector<Glyph> glyphs;
    std::vector<std::shared_ptr<FontAsset>> fonts;
};

TextLayoutEngine::TextLayoutEngine() = default;
TextLayoutEngine::TextLayoutEngine(Engine::Runtime&) {}
TextLayoutEngine::~TextLayoutEngine() = default;

// Tries the preferred families first, then every installed file until one loads. Only FontError
// moves on to the next candidate; other exceptions reach the caller.
std::shared_ptr<FontAsset> TextLayoutEngine::defaultFont() {
    if (_defaultFont || _defaultFontTried) return _defaultFont;
    // Set before the search so that a failed one is remembered too; otherwise each layout without
    // a font would scan all installed files again.
    _defaultFontTried = true;
    for (const char* family : {"Noto Sans", "DejaVu Sans"}) {
        try {
            _defaultFont = FontAsset::CreateFromFamily(family, "Regular");
            return _defaultFont;
        } catch (const FontError&) {
        }
    }
    for (const std::string& path : SystemFonts::ListFontFiles()) {
        try {
            _defaultFont = FontAsset::CreateFromFile(path);
            return _defaultFont;
        } catch (const FontError&) {
        }
    }
    Engine::Log::Error("[Text] no font is installed; text without a font draws nothing");
    return nullptr;
}

// Counts as a finished search, so passing null leaves the engine without a default font instead of
// starting the lookup.
void TextLayoutEngine::SetDefaultFont(std::shared_ptr<FontAsset> font) {
    _defaultFont = std::move(font);
    _defaultFontTried = true;
}

TextLayout TextLayoutEngine::Layout(const TextSettings& settings, std::string_view utf8Text,
                                    Engine::Vector2 boxSize) {
    // The converted string is a temporary that lives until the inner call returns. Source indexes
    // in the result count its UTF-16 units, not UTF-8 bytes.
    return Layout(settings, std::u16string_view(ToUtf16(utf8Text)), boxSize);
}

TextLayout TextLayoutEngine::Layout(const TextSettings& settings, std::u16string_view text,
                                    Engine::Vector2 boxSize) {
    std::shared_ptr<FontAsset> font = settings.font ? settings.font : defaultFont();
    // Without a font there are no lines or characters, but callers still get the text with its
    // tags removed.
    if (!font) {
        TextLayout empty;
        empty.boxSize = boxSize;
        empty.parsedText = RichText::Parse(text, settings.richText).text;
        return empty;
    }
    const Prepared prepared = Prepare(settings, *font, text);
    return LayoutPrepared(prepared, settings, boxSize, true);
}

// Runs the same layout as Layout but makes no quads. An infinite maxWidth turns wrapping off, so
// the result is then the size of the unwrapped text, margins included.
Engine::Vector2 TextLayoutEngine::PreferredSize(const TextSettings& settings,
                                                std::u16string_view text, float maxWidth,
                                                float maxHeight) {
    std::shared_ptr<FontAsset> font = settings.font ? settings.font : defaultFont();
    if (!font) return {};
    const Prepared prepared = Prepare(settings, *font, text);
    const TextLayout layout = LayoutPrepared(prepared, settings, {maxWidth, maxHeight}, false);
    return {layout.preferredWidth, layout.preferredHeight};
}

TextLayout TextLayoutEngine::LayoutPrepared(const Prepared& prepared, const TextSettings& settings,
                                            Engine::Vector2 boxSize, bool renderGlyphs) {
    if (!settings.autoSize)
        return Place(prepared, settings, SanitizeSize(settings.fontSize), boxSize, renderGlyphs);
    float lo = SanitizeSize(settings.fontSizeMin);
    float hi = SanitizeSize(settings.fontSizeMax);
    if (lo > hi) std::swap(lo, hi);
    // Trials ask for no glyph quads, so they fetch no glyph from a font. A broken word counts as
    // not fitting, which makes the size shrink until words stay whole, if the range allows it.
    auto fits = [&](float size) {
        const TextLayout trial = Place(prepared, settings, size, boxSize, false);
        return !trial.overflowsWidth && !trial.overflowsHeight && !trial.brokeWord;
    };
    // Stays the answer when even the smallest size does not fit; the overflow flags of the final
    // layout then report it.
    float best = lo;
    if (fits(hi)) {
        best = hi;
    } else if (fits(lo)) {
        // Fitting shrinks with the size (wrapping makes it nearly, not
        // strictly, monotonic), so bisect to a hundredth of a unit.
        while (hi - lo > 0.01f) {
            // At each step lo is a size that fitted and hi one that did not. A range of 10 to 40
            // takes 12 halvings: 30 / 4096 is about 0.007, below the 0.01 limit.
            const float mid = (lo + hi) / 2;
            (fits(mid) ? lo : hi) = mid;
        }
        best = lo;
    }
    return Place(prepared, settings, best, boxSize, renderGlyphs);
}

// The order matters: fonts, scripts and levels must be settled before shaping, because a run ends
// where one of them changes. Break points are found on the whole text afterwards, as they do not
// depend on glyphs.
TextLayoutEngine::Prepared TextLayoutEngine::Prepare(const TextSettings& settings, FontAsset& font,
                                                     std::u16string_view source) {
    Prepared p;
    p.primary = &font;
    StyledText styled = RichText::Parse(source, settings.richText);
    p.text = std::move(styled.text);
    const std::u16string& text = p.text;

    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        Prepared::Char c;
        c.codePoint = CodePointAt(text, i, &length);
        c.unit = static_cast<int>(i);
        c.length = static_cast<int>(length);
        // Both arrays are indexed by UTF-16 unit of the parsed text, so a surrogate pair uses the
        // entry of its first half.
        c.sourceIndex = styled.sourceIndex[i];
        c.style = styled.styles[i];
        c.kind = KindOf(c.codePoint);
        c.whiteSpace = c.kind == CharKind::LineFeed || LineBreaker::IsWhiteSpace(c.codePoint);
        // Each character starts as its own head; shaping changes this only for Normal characters.
        c.clusterHead = static_cast<int>(p.chars.size());
        p.chars.push_back(c);
        i += length;
    }
    auto& chars = p.chars;
    const int n = static_cast<int>(chars.size());

    // Direction levels, per paragraph when the bidi algorithm is on.
    const uint8_t baseLevel = settings.rightToLeft ? 1 : 0;
    if (settings.unicodeBidi) {
        int start = 0;
        // With start equal to n the paragraph is empty, as for empty text or after a final line
        // feed; nothing is copied and start then passes n, ending the loop.
        while (start <= n) {
            int end = start;
            while (end < n && chars[end].kind != CharKind::LineFeed)
                ++end;
            std::u32string paragraph;
            for (int k = start; k < end; ++k)
                paragraph.push_back(chars[k].codePoint);
            const auto levels = Bidi::ResolveLevels(paragraph, settings.rightToLeft);
            for (int k = start; k < end; ++k)
                chars[k].level = levels[k - start];
            if (end < n) chars[end].level = baseLevel;
            start = end + 1;
        }
    } else {
        for (auto& c : chars)
            c.level = baseLevel;
    }

    // Fonts: neutral characters (spaces, punctuation, marks) stay in the font
    // of the text around them when it has them, so runs do not split.
    const std::vector<FontAsset*> chain = font.FallbackChain();
    // Holds an owner for each font of the chain; Place copies the list into its result, which
    // carries raw font pointers.
    for (FontAsset* f : chain)
        p.fonts.push_back(f->shared_from_this());
    std::vector<uint32_t> scripts(chars.size());
    FontAsset* previous = nullptr;
    for (int i = 0; i < n; ++i) {
        auto& c = chars[i];
        scripts[i] = TextShaper::ScriptOf(c.codePoint);
        // A new line chooses its fonts afresh, so its leading spaces and punctuation do not depend
        // on the line before.
        if (c.kind == CharKind::LineFeed) previous = nullptr;
        if (c.kind != CharKind::Normal) {
            c.font = &font;
            continue;
        }
        // Staying in the current font keeps a joiner or variation selector in one run with its
        // neighbours, where the shaper can act on it.
        if (IsDefaultIgnorable(c.codePoint)) {
            c.font = previous ? previous : &font;
            continue;
        }
        const bool neutral = TextShaper::IsNeutralScript(scripts[i]);
        // For example, a space between two Arabic words stays in the Arabic font even when the
        // primary font has a space too; the phrase is then shaped as one run.
        if (previous && neutral && previous->HasCharacter(c.codePoint)) {
            c.font = previous;
        } else {
            c.font = nullptr;
            for (FontAsset* f : chain) {
                if (f->HasCharacter(c.codePoint)) {
                    c.font = f;
                    break;
                }
            }
            // No font of the chain has it. A neutral character stays with the font before it so
            // the run goes on; others fall to the primary font.
            if (!c.font) {
                c.font = neutral && previous ? previous : &font;
                c.missing = true;
            }
        }
        previous = c.font;
    }

    // Neutral scripts take the script before them, or after them at the start.
    uint32_t last = 0;
    for (int i = 0; i < n; ++i) {
        if (!TextShaper::IsNeutralScript(scripts[i])) {
            last = scripts[i];
        } else if (last != 0) {
            scripts[i] = last;
        }
    }
    last = 0;
    // Only neutrals before the first real script are left by now: in "(abc)" the opening bracket
    // takes its script from the a. Text that is neutral throughout keeps its own values.
    for (int i = n - 1; i >= 0; --i) {
        if (!TextShaper::IsNeutralScript(scripts[i])) {
            last = scripts[i];
        } else if (last != 0) {
            scripts[i] = last;
        }
    }

    // Shape runs of one font, script and level.
    const bool mirror = settings.unicodeBidi;
    std::vector<int> unitToChar;
    std::vector<uint32_t> clusters;
    for (int a = 0; a < n;) {
        if (chars[a].kind != CharKind::Normal) {
            ++a;
            continue;
        }
        int b = a + 1;
        // Style is not compared, so a bold or size tag does not split a run and a ligature can
        // form across it; such a ligature is drawn in its head's style.
        while (b < n && chars[b].kind == CharKind::Normal && chars[b].font == chars[a].font &&
               scripts[b] == scripts[a] && chars[b].level == chars[a].level)
            ++b;
        const int base = chars[a].unit;
        // Counted in UTF-16 units, not characters: a run starting at unit 4 whose last character
        // is a surrogate pair at unit 5 has 5 + 2 - 4 = 3 units.
        const int units = chars[b - 1].unit + chars[b - 1].length - base;
        auto shaped = _shaper.Shape(
            *chars[a].font,
            std::u16string_view(text).substr(static_cast<size_t>(base), static_cast<size_t>(units)),
            scripts[a], chars[a].level % 2 == 1, mirror);

        // Units left at -1 are the second halves of surrogate pairs.
        unitToChar.assign(static_cast<size_t>(units), -1);
        for (int k = a; k < b; ++k)
            unitToChar[static_cast<size_t>(chars[k].unit - base)] = k;
        clusters.clear();
        for (const auto& g : shaped->glyphs)
            clusters.push_back(g.cluster);
        // Glyphs need not come in text order, above all in right-to-left runs, and several can
        // share a cluster. The walk below needs each start once, ascending.
        std::sort(clusters.begin(), clusters.end());
        clusters.erase(std::unique(clusters.begin(), clusters.end()), clusters.end());
        // Every character belongs to the cluster that starts at or before it.
        size_t ci = 0;
        int head = -1;
        // With cluster starts 0 and 3 for four one-unit characters, the first three get head 0 and
        // the fourth is its own head: a three-letter ligature followed by a single letter.
        for (int k = a; k < b; ++k) {
            const auto rel = static_cast<uint32_t>(chars[k].unit - base);
            while (ci < clusters.size() && clusters[ci] <= rel) {
                if (clusters[ci] == rel) head = k;
                ++ci;
            }
            chars[k].clusterHead = head >= 0 ? head : k;
        }
        // Maps a glyph's cluster to its head character. It clamps to the run's last unit and steps
        // back from the second half of a surrogate pair to the first.
        auto headOf = [&](uint32_t cluster) {
            auto u =
                static_cast<size_t>(std::min<uint32_t>(cluster, static_cast<uint32_t>(units) - 1));
            while (u > 0 && unitToChar[u] < 0)
                --u;
            const int k = unitToChar[u] >= 0 ? unitToChar[u] : a;
            return chars[k].clusterHead;
        };
        std::vector<float> clusterAdvance(static_cast<size_t>(b - a), 0.0f);
        for (const auto& g : shaped->glyphs) {
            const int h = headOf(g.cluster);
            auto& hc = chars[h];
            const int index = static_cast<int>(p.glyphs.size());
            // Equal ends mean the head has no glyph yet, so this one opens its range.
            if (hc.glyphEnd == hc.glyphBegin) hc.glyphBegin = index;
            hc.glyphEnd = index + 1;
            p.glyphs.push_back(
                Prepared::Glyph{chars[h].font, h, g.glyphIndex, g.xAdvance, g.xOffset, g.yOffset});
            clusterAdvance[static_cast<size_t>(h - a)] += g.xAdvance;
        }
        std::vector<int> members(static_cast<size_t>(b - a), 0);
        for (int k = a; k < b; ++k)
            ++members[static_cast<size_t>(chars[k].clusterHead - a)];
        for (int k = a; k < b; ++k) {
            const auto h = static_cast<size_t>(chars[k].clusterHead - a);
            // A ligature 0.9 em wide that joins three characters gives each 0.3 em, so each has a
            // place of its own within it.
            float advance = clusterAdvance[h] / static_cast<float>(std::max(1, members[h]));
            // Added per character, so a bold ligature of three widens by three times this amount.
            // Characters without advance, such as separate combining marks, stay at zero.
            if (chars[k].style.bold && advance > 0) advance += FontAsset::BoldAdvance;
            chars[k].emAdvance = advance;
        }
        a = b;
    }

    // A tab is as wide as four spaces of the primary font wherever it stands; it does not align to
    // columns.
    const float tabEm = TabSpaces * font.GlyphAdvance(font.GlyphIndex(u' '));
    for (auto& c : chars) {
        if (c.kind == CharKind::Tab) c.emAdvance = tabEm;
    }

    const std::vector<uint8_t> breaks = LineBreaker::BreakOpportunities(text);
    for (auto& c : chars)
        c.breakBefore = breaks[static_cast<size_t>(c.unit)] != 0;
    return p;
}

// Lines are broken in logical order first. Vertical metrics come next, because characters copy
// their line's final baseline, and each line is put in visual order last, since reordering depends
// on where it was broken.
TextLayout TextLayoutEngine::Place(const Prepared& p, const TextSettings& settings, float fontSize,
                                   Engine::Vector2 boxSize, bool renderGlyphs) {
    TextLayout out;
    out.parsedText = p.text;
    out.fontSize = fontSize;
    out.boxSize = boxSize;
    out.fonts = p.fonts;

    const auto& chars = p.chars;
    const int n = static_cast<int>(chars.size());
    const float boxW = SanitizeExtent(boxSize.x);
    const float boxH = SanitizeExtent(boxSize.y);
    const Margins m{SanitizeFinite(settings.margins.left), SanitizeFinite(settings.margins.top),
                    SanitizeFinite(settings.margins.right),
                    SanitizeFinite(settings.margins.bottom)};
    // Margins wider than the box leave 0, not a negative width. An infinite box stays infinite,
    // which turns wrapping off below.
    const float availW = std::max(0.0f, boxW - m.left - m.right);
    const float availH = std::max(0.0f, boxH - m.top - m.bottom);
    const bool wrap = settings.wrapMode == WrapMode::WordWrap && std::isfinite(availW);
    const bool keepWhiteSpace = settings.wrapMode == WrapMode::NoWrapKeepWhiteSpace;
    const float characterSpacing = SanitizeFinite(settings.characterSpacing);
    const float lineSpacing = SanitizeFinite(settings.lineSpacing);

    std::vector<float> size(static_cast<size_t>(n)), adv(static_cast<size_t>(n)),
        spacing(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Resolved again for each size tried, as a tag's size can depend on the base size.
        size[i] = SanitizeSize(chars[i].style.size.Resolve(fontSize));
        adv[i] = chars[i].emAdvance * size[i];
        // Spacing is in hundredths of an em: a setting of 10 at size 20 adds 2 units.
        spacing[i] = characterSpacing * size[i] / 100.0f;
    }

    // Line breaking, in logical order. Spacing goes before every advancing
    // character but the first of its line.
    struct Range {
        int start, end;
        bool lineFeed;
    };
    std::vector<Range> ranges;
    // Width that character i adds to its line; any tells whether an advancing character came
    // before it there. Three characters of 10 with spacing 2 make 10 + 12 + 12 = 34.
    auto cellOf = [&](int i, bool any) {
        return adv[i] > 0 ? (any ? spacing[i] : 0.0f) + adv[i] : adv[i];
    };
    // Walks back from i to the nearest place where a character may be parted from the one before,
    // so a base keeps its marks. If there is none it returns i, which the caller ensures is past
    // lineStart, so the line is not empty.
    auto emergencyBreak = [&](int lineStart, int i) {
        for (int b = i; b > lineStart; --b) {
            if (LineBreaker::IsClusterBoundary(chars[b - 1].codePoint, chars[b].codePoint))
                return b;
        }
        return i;
    };
    {
        int lineStart = 0, lastBreak = -1;
        float x = 0;
        bool any = false;
        for (int i = 0; i < n; ++i) {
            const auto& c = chars[i];
            if (c.kind == CharKind::LineFeed) {
                // The line feed belongs to the line it ends, hence i + 1.
                ranges.push_back({lineStart, i + 1, true});
                lineStart = i + 1, lastBreak = -1, x = 0, any = false;
                continue;
            }
            // Recorded before the overflow test, so a break directly before the character that
            // overflows can be used.
            if (wrap && i > lineStart && c.breakBefore) lastBreak = i;
            const float cell = cellOf(i, any);
            // White space does not start a new line; it hangs past the edge. The first character
            // of a line stays even if it is too wide, so each line takes at least one and the loop
            // moves on. With width 50 and "aaa bb" at 10 each, the last b would reach 60, so the
            // line breaks at index 4, before "bb".
            if (wrap && !c.whiteSpace && adv[i] > 0 && i > lineStart &&
                x + cell > availW + Epsilon) {
                int breakAt = lastBreak;
                if (breakAt <= lineStart) {
                    breakAt = emergencyBreak(lineStart, i);
                    out.brokeWord = true;
                }
                ranges.push_back({lineStart, breakAt, false});
                lineStart = breakAt, lastBreak = -1, x = 0, any = false;
                // Characters between the break and i move to the new line. They are summed again
                // because the first one no longer has spacing before it, and break points among
                // them must be found again.
                for (int j = lineStart; j < i; ++j) {
                    if (j > lineStart && chars[j].breakBefore) lastBreak = j;
                    x += cellOf(j, any);
                    any = any || adv[j] > 0;
                }
                --i;  // place this character again, on the new line
                continue;
            }
            x += cell;
            any = any || adv[i] > 0;
        }
        // Text ending in a line feed gets an empty last line: "a\n" gives the ranges 0 to 2 and 2
        // to 2. Empty text has no lines.
        if (lineStart < n || (n > 0 && chars[n - 1].kind == CharKind::LineFeed))
            ranges.push_back({lineStart, n, false});
    }

    auto measure = [&](int from, int to) {
        float x = 0;
        bool any = false;
        for (int j = from; j < to; ++j) {
            x += cellOf(j, any);
            any = any || adv[j] > 0;
        }
        return x;
    };

    // Vertical metrics: a line is as tall as its tallest font at its size.
    const int lineCount = static_cast<int>(ranges.size());
    out.lines.resize(static_cast<size_t>(lineCount));
    std::vector<float> lineGap(static_cast<size_t>(lineCount), 0.0f);
    for (int li = 0; li < lineCount; ++li) {
        const Range& r = ranges[li];
        LineInfo& line = out.lines[li];
        line.firstCharacterIndex = r.start;
        line.characterCount = r.end - r.start;
        line.endsWithLineFeed = r.lineFeed;
        bool any = false;
        for (int j = r.start; j < r.end; ++j) {
            // Line feeds and ignored controls have no say in the height; spaces and tabs do.
            if (chars[j].kind != CharKind::Normal && chars[j].kind != CharKind::Tab) continue;
            const FontAsset* f = chars[j].font;
            // The first font sets the values instead of being compared with the initial 0.
            // Descenders are negative, so the lowest is the minimum.
            line.ascender =
                any ? std::max(line.ascender, f->Ascender(size[j])) : f->Ascender(size[j]);
            line.descender =
                any ? std::min(line.descender, f->Descender(size[j])) : f->Descender(size[j]);
            lineGap[li] = std::max(lineGap[li], f->LineGap(size[j]));
            any = true;
        }
        if (!any) {
            // An empty line keeps the height of the primary font at its size.
            const float s = r.start < n ? size[r.start] : (n > 0 ? size[n - 1] : fontSize);
            line.ascender = p.primary->Ascender(s);
            line.descender = p.primary->Descender(s);
            lineGap[li] = p.primary->LineGap(s);
        }
    }
    // A percentage of the base size, so size tags on a line do not change it.
    const float extraLineStep = lineSpacing * fontSize / 100.0f;
    float baseline = 0;
    for (int li = 0; li < lineCount; ++li) {
        LineInfo& line = out.lines[li];
        if (li == 0) {
            baseline = line.ascender;
        } else {
            const LineInfo& prev = out.lines[li - 1];
            // With a previous descender of -4, an ascender of 16, a larger gap of 2 and no extra
            // spacing, the baseline moves down 4 + 16 + 2 = 22.
            baseline += -prev.descender + line.ascender + std::max(lineGap[li - 1], lineGap[li]) +
                        extraLineStep;
        }
        line.baseline = baseline;
    }
    out.renderedHeight = lineCount > 0 ? out.lines.back().bottom() - out.lines.front().top() : 0.0f;
    // Text taller than the box moves past its edges: with 100 available and a height of 120,
    // Middle starts 10 above the top margin and Bottom 20 above. A box without a height limit
    // keeps the text at the top.
    float top = m.top;
    if (std::isfinite(availH)) {
        if (settings.verticalAlignment == VerticalAlignment::Middle)
            top = m.top + (availH - out.renderedHeight) / 2;
        else if (settings.verticalAlignment == VerticalAlignment::Bottom)
            top = m.top + availH - out.renderedHeight;
    }
    const float shift = lineCount > 0 ? top - out.lines.front().top() : 0.0f;
    for (auto& line : out.lines)
        line.baseline += shift;

    // Horizontal placement, line by line, in visual order.
    out.characters.resize(static_cast<size_t>(n));
    std::vector<float> origin(static_cast<size_t>(n), 0.0f),
        cellAdvance(static_cast<size_t>(n), 0.0f);
    const bool baseRtl = settings.rightToLeft;
    for (int li = 0; li < lineCount; ++li) {
        const Range& r = ranges[li];
        LineInfo& line = out.lines[li];
        // Finds where the trailing characters that hang begin. They are left out of the width, so
        // a space at a wrap does not push centred or right-aligned text aside.
        int contentEnd = r.end;
        while (contentEnd > r.start) {
            const auto& c = chars[contentEnd - 1];
            const bool hangs = c.kind == CharKind::LineFeed || c.kind == CharKind::Ignored ||
                               (!keepWhiteSpace && c.whiteSpace);
            if (!hangs) break;
            --contentEnd;
        }
        const float width = measure(r.start, contentEnd);
        const float hung = measure(r.start, r.end) - width;
        line.width = width;

        std::vector<uint8_t> levels(static_cast<size_t>(r.end - r.start));
        for (int j = r.start; j < r.end; ++j)
            levels[j - r.start] = chars[j].level;
        if (settings.unicodeBidi) {
            // Rule L1: hanging white space and tabs take the paragraph level.
            for (int j = contentEnd; j < r.end; ++j)
                levels[j - r.start] = baseRtl ? 1 : 0;
            for (int j = r.start; j < r.end; ++j) {
                if (chars[j].kind == CharKind::Tab) levels[j - r.start] = baseRtl ? 1 : 0;
            }
        }
        const std::vector<int> order = Bidi::VisualOrder(levels);

        const bool lastLine = li == lineCount - 1;
        // A line ended by a line feed and the last line keep their natural spaces, as the end of a
        // paragraph should not be stretched.
        const bool justify = settings.horizontalAlignment == HorizontalAlignment::Justified &&
                             wrap && !r.lineFeed && !lastLine;
        int spaces = 0;
        if (justify) {
            for (int j = r.start; j < contentEnd; ++j) {
                if (chars[j].whiteSpace && chars[j].kind == CharKind::Normal) ++spaces;
            }
        }
        // With 100 available, a width of 88 and three spaces, each space grows by 4.
        const float extra = justify && spaces > 0 && availW > width
                                ? (availW - width) / static_cast<float>(spaces)
                                : 0.0f;
        const float alignedWidth = extra > 0 ? availW : width;
        float x0 = m.left;
        if (std::isfinite(availW)) {
            switch (settings.horizontalAlignment) {
                case HorizontalAlignment::Left:
                    break;
                case HorizontalAlignment::Center:
                    x0 = m.left + (availW - alignedWidth) / 2;
                    break;
                case HorizontalAlignment::Right:
                    x0 = m.left + availW - alignedWidth;
                    break;
                case HorizontalAlignment::Justified:
                    // A line that is not stretched starts at the right edge in right-to-left text.
                    // For a stretched one alignedWidth equals availW, so this gives the left
                    // margin.
                    if (baseRtl) x0 = m.left + availW - alignedWidth;
                    break;
            }
        }
        line.x = x0;

        // Spacing is assigned in logical order, as in line breaking, so the placed line is as wide
        // as the measured one.
        std::vector<float> gap(static_cast<size_t>(r.end - r.start), 0.0f);
        {
            bool any = false;
            for (int j = r.start; j < r.end; ++j) {
                if (adv[j] > 0 && any) gap[j - r.start] = spacing[j];
                any = any || adv[j] > 0;
            }
        }
        // In right-to-left text the hanging space lies left of the content. With x0 at 20 and 5
        // units hanging, the pen starts at 15 and the content still begins at 20.
        float pen = x0 - (baseRtl ? hung : 0.0f);
        for (int k : order) {
            const int j = r.start + k;
            const bool stretch = extra > 0 && j < contentEnd && chars[j].whiteSpace &&
                                 chars[j].kind == CharKind::Normal;
            const float advance = adv[j] + (stretch ? extra : 0.0f);
            const bool rtlChar = levels[k] % 2 == 1;
            // The gap lies on the side of the character that comes before in reading order: left
            // of a left-to-right character, right of a right-to-left one.
            origin[j] = rtlChar ? pen : pen + gap[k];
            cellAdvance[j] = advance;
            pen += advance + gap[k];
        }

        for (int j = r.start; j < r.end; ++j) {
            const auto& c = chars[j];
            CharacterInfo& info = out.characters[j];
            info.character = c.codePoint;
            info.index = c.sourceIndex;
            info.length = c.length;
            info.lineIndex = li;
            info.isMissing = c.missing;
            info.origin = origin[j];
            info.advance = cellAdvance[j];
            info.baseline = line.baseline;
            info.pointSize = size[j];
            info.bold = c.style.bold;
            info.font = c.font;
            // Only a head with glyphs can be visible, so a ligature of three letters adds one to
            // the line's visible count.
            const bool head = c.clusterHead == j && c.glyphEnd > c.glyphBegin;
            info.isVisible = head && c.kind == CharKind::Normal && !c.whiteSpace;
            if (info.isVisible) ++line.visibleCharacterCount;
            if (!head) continue;
            info.glyphIndex = p.glyphs[static_cast<size_t>(c.glyphBegin)].index;

            // The cluster's glyphs start at the left edge of its characters on this line.
            float clusterX = origin[j];
            // In right-to-left text the head is the rightmost of its cluster, so the left edge
            // comes from another member. Members wrapped onto the next line are left out.
            for (int k = j + 1; k < r.end && chars[k].clusterHead == j; ++k)
                clusterX = std::min(clusterX, origin[k]);
            // Measuring passes stop here, with lines and character positions complete but no
            // quads.
            if (!renderGlyphs) continue;
            info.firstGlyph = static_cast<int>(out.glyphs.size());
            float gx = clusterX;
            const float s = size[j];
            for (int g = c.glyphBegin; g < c.glyphEnd; ++g) {
                const auto& pg = p.glyphs[static_cast<size_t>(g)];
                if (pg.head != j) continue;
                const GlyphInfo& glyph = pg.font->GetGlyph(pg.index, c.style.bold);
                // Bitmap sizes are in pixels at the font's sampling size, so a glyph sampled at 48
                // and drawn at 24 is scaled by 0.5. Offsets and advances are in ems and take the
                // size s directly.
                const float scale = s / pg.font->samplingPointSize();
                GlyphQuad quad;
                quad.characterIndex = j;
                quad.font = pg.font;
                quad.glyphIndex = pg.index;
                quad.bold = c.style.bold;
                quad.atlasPage = glyph.region.page;
                if (glyph.region.page >= 0) {
                    // y grows downwards, so the upward offset and bitmap top are subtracted from
                    // the baseline.
                    quad.rect = Engine::Rect(
                        gx + pg.xOffset * s + static_cast<float>(glyph.bitmapLeft) * scale,
                        line.baseline - pg.yOffset * s -
                            static_cast<float>(glyph.bitmapTop) * scale,
                        static_cast<float>(glyph.width) * scale,
                        static_cast<float>(glyph.height) * scale);
                    quad.uv = glyph.region.uv;
                }
                // Moves on even for a glyph without pixels, so the glyphs after it keep their
                // places.
                gx += pg.advance * s;
                // The count is still 0 for the first glyph, whose quad also becomes the
                // character's own.
                if (info.glyphCount == 0) {
                    info.atlasPage = quad.atlasPage;
                    info.quad = quad.rect;
                    info.uv = quad.uv;
                }
                ++info.glyphCount;
                out.glyphs.push_back(quad);
            }
        }
        // Uses the natural width, not the justified one, so stretching spaces does not change the
        // preferred size.
        out.renderedWidth = std::max(out.renderedWidth, width);
    }

    out.preferredWidth = out.renderedWidth + m.left + m.right;
    out.preferredHeight = out.renderedHeight + m.top + m.bottom;
    // An infinite limit cannot be exceeded, so a box without bounds reports no overflow.
    out.overflowsWidth = out.renderedWidth > availW + Epsilon;
    out.overflowsHeight = out.renderedHeight > availH + Epsilon;
    return out;
}

}  // namespace Text
