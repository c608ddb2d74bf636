/*
 * Computes break flags in two passes. The first walks the code points with the two before them and
 * decides from white space, hyphens and CJK rules; the second adds word boundaries from libthai,
 * which the first pass cannot see. Thai runs are turned into ordinary letters one unit for one
 * unit, so libthai's positions map straight back to text indices. The libthai breaker is one
 * shared object, created on first use and used under a mutex.
 */
#include "platform/text/line_breaker.h"

#include <hb.h>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <memory>
#include <mutex>

#include "platform/engine/log.h"
#include "platform/text/utf16.h"

namespace Text {
namespace {

struct ThBrkDeleter {
    void operator()(ThBrk* b) const { th_brk_delete(b); }
};

// Held while the shared breaker is fetched and while it searches, so one thread at a time uses it.
std::mutex thaiMutex;

ThBrk* ThaiBreaker() {
    // The static is initialised once, and a failed creation is kept as null. The load is therefore
    // not retried and the warning appears a single time.
    static std::unique_ptr<ThBrk, ThBrkDeleter> breaker = [] {
        std::unique_ptr<ThBrk, ThBrkDeleter> b(th_brk_new(nullptr));
        if (!b)
            Engine::Log::Warning(
                "[Text] libthai's word dictionary is unavailable; Thai text breaks only at spaces");
        return b;
    }();
    return breaker.get();
}

// The Thai letter a positioned private-use variant stands for, so the
// dictionary sees ordinary Thai.
char32_t UnadjustThai(char32_t c) {
    // Each result is one code unit, like its input, so a run keeps its length. Three source ranges
    // share the five targets from 0x0E48: 0xF705, 0xF70A and 0xF713 all become 0x0E48.
    if (c == 0xF700) return 0x0E10;
    if (c >= 0xF701 && c <= 0xF704) return 0x0E34 + (c - 0xF701);
    if (c >= 0xF705 && c <= 0xF709) return 0x0E48 + (c - 0xF705);
    if (c >= 0xF70A && c <= 0xF70E) return 0x0E48 + (c - 0xF70A);
    if (c == 0xF70F) return 0x0E0D;
    if (c == 0xF710) return 0x0E31;
    if (c == 0xF711) return 0x0E4D;
    if (c == 0xF712) return 0x0E47;
    if (c >= 0xF713 && c <= 0xF717) return 0x0E48 + (c - 0xF713);
    if (c >= 0xF718 && c <= 0xF71A) return 0x0E38 + (c - 0xF718);
    return c;
}

bool IsThaiOrAdjusted(char32_t c) {
    return LineBreaker::IsThai(c) || (c >= 0xF700 && c <= 0xF71A);
}

bool IsCjk(char32_t c) {
    // The second range includes the ideographic space 0x3000, but BreakOpportunities tests white
    // space first, so it is handled as a space.
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x30FF) ||
           (c >= 0x3100 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool NoBreakBefore(char32_t c) {
    // Besides closing punctuation the set holds small kana, the long vowel mark and ellipses,
    // which must not start a line either.
    static constexpr std::u32string_view closing =
        U")]},.!?:;%\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF01\uFF1F\uFF09\u300D\u300F\u3011"
        U"\u3015\u3009\u300B\u3019\u3017\u301F\u2019\u201D\uFF5D\u301C\u30FC\u2026\u2025"
        U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u30A1\u30A3\u30A5\u30A7"
        U"\u30A9\u30C3\u30E3\u30E5\u30E7";
    return closing.find(c) != std::u32string_view::npos;
}

bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view opening =
        U"([{\uFF08\u300C\u300E\u3010\u3014\u3008\u300A\u3018\u3016\u301D\u2018\u201C\uFF5B";
    return opening.find(c) != std::u32string_view::npos;
}

bool IsHyphen(char32_t c) {
    // The no-break hyphen 0x2011 is left out, so it gives no opportunity.
    return c == u'-' || c == 0x2010 || c == 0x2012 || c == 0x2013;
}

bool IsMark(char32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool LineBreaker::IsClusterBoundary(char32_t before, char32_t after) {
    if (IsMark(after) || after == 0x200D || after == 0x2060 || before == 0x200D || before == 0x2060)
        return false;
    // 0xF700 and 0xF70F stand for the consonants 0x0E10 and 0x0E0D, which start a cluster of their
    // own; the rest of the range are marks that stay with their base.
    const bool adjustedMark =
        after >= 0xF700 && after <= 0xF71A && after != 0xF700 && after != 0xF70F;
    // These vowels are letters by Unicode category, so IsMark does not catch them.
    const bool followingVowel =
        after == 0x0E30 || after == 0x0E32 || after == 0x0E33 || after == 0x0E45;
    const bool leadingVowel = before >= 0x0E40 && before <= 0x0E44;
    return !adjustedMark && !followingVowel && !leadingVowel;
}

bool LineBreaker::IsWhiteSpace(char32_t c) {
    // The no-break spaces 0x00A0, 0x2007 and 0x202F are missing on purpose of the ranges: a break
    // after them would defeat their use.
    return c == u' ' || c == u'\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x2006) ||
           (c >= 0x2008 && c <= 0x200B) || c == 0x205F || c == 0x3000;
}

bool LineBreaker::IsThai(char32_t c) {
    return c >= 0x0E00 && c <= 0x0E7F;
}

std::vector<size_t> LineBreaker::ThaiWordBreaks(std::u16string_view text) {
    std::vector<size_t> breaks;
    size_t i = 0;
    while (i < text.size()) {
        // Testing single code units is enough, since both ranges lie below the surrogates or in
        // the private-use area above them.
        if (!IsThaiOrAdjusted(text[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        std::wstring run;
        while (i < text.size() && IsThaiOrAdjusted(text[i]))
            run.push_back(static_cast<wchar_t>(UnadjustThai(text[i++])));
        // A single unit has no inside boundary, so the lock and the search are skipped.
        if (run.size() < 2) continue;
        std::lock_guard lock(thaiMutex);
        ThBrk* breaker = ThaiBreaker();
        if (!breaker) return {};
        std::vector<int> positions(run.size() + 1);
        const int count =
            th_brk_wc_find_breaks(breaker, run.c_str(), positions.data(), positions.size());
        for (int k = 0; k < count; ++k) {
            // Positions 0 and run.size() are the run's edges, not word boundaries inside it. A run
            // starting at 10 with position 4 yields index 14.
            if (positions[k] > 0 && static_cast<size_t>(positions[k]) < run.size())
                breaks.push_back(start + static_cast<size_t>(positions[k]));
        }
    }
    return breaks;
}

std::vector<uint8_t> LineBreaker::BreakOpportunities(std::u16string_view text) {
    std::vector<uint8_t> result(text.size(), 0);
    // 0 means that no such character exists yet; the hyphen rule relies on it.
    char32_t prev = 0, prevPrev = 0;
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        const char32_t c = CodePointAt(text, i, &length);
        // Flags go to the first unit of a code point, so the second half of a surrogate pair keeps
        // its 0.
        if (i > 0 && !IsMark(c) && c != 0x200D && c != 0x2060 && prev != 0x200D && prev != 0x2060) {
            bool can = false;
            // Comes before the white space test, which also accepts 0x200B, so a break is allowed
            // here even when another space follows.
            if (prev == 0x200B) {
                can = true;
            } else if (IsWhiteSpace(prev)) {
                // A run of spaces stays with the word before it: in "a  b" only index 3 is marked.
                can = !IsWhiteSpace(c);
            } else if (IsWhiteSpace(c)) {
                can = false;
            } else if (IsHyphen(prev)) {
                // The hyphen needs a word character before it. "well-known" breaks at 5, while in
                // "-5" prevPrev is still 0 and the sign stays with its number.
                can = prevPrev != 0 && !IsWhiteSpace(prevPrev) && !IsHyphen(prevPrev) &&
                      !NoBreakBefore(c);
            } else if (IsCjk(c) || IsCjk(prev)) {
                // One CJK neighbour is enough, so a Latin word next to an ideograph can also be
                // split from it.
                can = !NoBreakBefore(c) && !NoBreakAfter(prev);
            }
            result[i] = can ? 1 : 0;
        }
        prevPrev = prev;
        prev = c;
        i += length;
    }
    // Runs last and only sets flags, so opportunities found above are kept.
    for (size_t b : ThaiWordBreaks(text)) {
        const char32_t c = CodePointAt(text, b);
        if (!IsMark(c)) result[b] = 1;
    }
    return result;
}

}  // namespace Text
