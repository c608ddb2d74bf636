/*
 * Fits a label's text to its box in two steps: a request is stored with its text, and a later
 * frame carries it out once the label has a layout. The wrap mode picks the path: a word-wrapped
 * label gets a font size computed from its line count, and another one can have its text rebuilt
 * with breaks. Both paths set the font size first and force a mesh update before reading
 * measurements, because heights and origins belong to the size they were laid out at. The pending
 * flag stays up until a path reports that it is done.
 */
#include "ui/text/text_height_resizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/text/utf16.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"
#include "ui/text/zt_text.h"

namespace Mirelo {

void TextHeightResizer::SetNeedUpdate(const std::u16string& text) {
    _originText = text;
    _isNeedUpdate = true;
}

void TextHeightResizer::LateUpdate() {
    if (!_isNeedUpdate) return;
    ZtText* zt = currentZtText.Get();
    UiKit::TextComponent* renderer = zt ? zt->textComponent() : nullptr;
    // Leaving early here or on an empty layout keeps the flag set, so the request waits for a
    // later frame instead of being lost.
    if (!renderer) return;
    const Text::TextLayout& layout = renderer->textInfo();
    if (layout.lineCount() == 0 || layout.characterCount() == 0) return;

    // Stays true when neither branch applies, so a label that needs no fitting drops its request.
    bool done = true;
    if (renderer->textWrappingMode() == Text::WrapMode::WordWrap)
        done = FitHeight(*renderer);
    else if (isAddBreakLineWithoutWrap)
        BreakLinesOf(*renderer);
    if (done) _isNeedUpdate = false;
}

bool TextHeightResizer::FitHeight(UiKit::TextComponent& renderer) {
    if (renderer.enableAutoSizing() || renderer.text().empty()) return true;
    // Measuring starts from the default size, so a shrink made for an earlier text does not carry
    // over to this one.
    renderer.SetFontSize(defaultFontSize);
    renderer.ForceMeshUpdate();
    const float boxHeight = UiKit::RectTransform::Of(renderer.gameObject())->rect().height;
    const float rendered = renderer.renderedHeight();
    if (rendered < boxHeight) return rendered > 0;  // nothing laid out yet: try again
    const int lineCount = renderer.textInfo().lineCount();
    if (lineCount <= 0) return false;
    // Both spacings count as hundredths of the font size: a sum of 10 gives a factor of 1.1 per
    // line.
    const float spacing = 1 + (renderer.lineSpacing() + renderer.characterSpacing()) / 100;
    // With the font at its default of 36 the two sizes cancel out: a box 100 high with 4 lines and
    // no spacing gives 100 / (36 * 4) * 36 = 25, and 4 * 25 fills the box.
    const float size = boxHeight / (spacing * renderer.fontSize() * static_cast<float>(lineCount)) *
                       defaultFontSize;
    // A zero divisor gives infinity or NaN; the default size set above then stays.
    if (std::isfinite(size) && size > 0) renderer.SetFontSize(size);
    return true;
}

void TextHeightResizer::BreakLinesOf(UiKit::TextComponent& renderer) {
    if (_originText.empty() || !isAddBreakLineWithoutWrap) return;
    renderer.SetFontSize(defaultFontSize);
    const Engine::Vector2 box = UiKit::RectTransform::Of(renderer.gameObject())->rect().size();
    const float w = box.x;
    const float h = box.y;
    const bool fill =
        flexibleHeightLimit == 0 || (flexibleHeightLimit > 0 && h >= flexibleHeightLimit);
    const auto n = static_cast<float>(renderer.text().size());
    if (fill && n > 0) {
        // The size at which n square cells fill the box.
        const float r =
            std::sqrt(w * h / n) / (defaultFontSize * (1 + renderer.characterSpacing() / 100));
        // A 400 x 100 box with 100 code units gives cells of 20, so r is 20 / 36 and the font
        // becomes 20. A ratio of 1 or more keeps the default, so text is never enlarged.
        if (r < 1) renderer.SetFontSize(defaultFontSize * r);
    }
    renderer.ForceMeshUpdate();

    std::vector<LaidOutCharacter> characters;
    for (const Text::CharacterInfo& info : renderer.textInfo().characters) {
        if (characters.size() >= _originText.size()) break;
        characters.push_back({info.character, info.origin});
    }
    renderer.SetText(BreakLines(characters, w));
    renderer.ForceMeshUpdate();
    renderer.SetAllDirty();
}

std::u16string TextHeightResizer::BreakLines(std::span<const LaidOutCharacter> characters,
                                             float width) {
    std::u16string out;
    if (characters.empty()) return out;
    float lineStart = characters.front().origin;
    size_t lastStart = 0;  // where the character appended last begins in `out`
    bool afterLineFeed = false;
    for (const LaidOutCharacter& ch : characters) {
        if (afterLineFeed) {
            lineStart = ch.origin;
            afterLineFeed = false;
        } else if (ch.origin - lineStart > width) {
            // Before the character appended last, unless it already starts
            // its line (then before this one), so no line is left empty.
            const bool startsLine = lastStart == 0 || out[lastStart - 1] == u'\n';
            // With origins 0, 10, 20, 30 and width 25, "abcd" overflows at 'd'. 'c' does not start
            // its line, so the break goes before it and gives "ab\ncd", with the new line measured
            // from 30.
            const size_t at = startsLine ? out.size() : lastStart;
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), u'\n');
            lineStart = ch.origin;
        }
        // Taken before the append, so a character of two code units is later moved whole, with the
        // break ahead of its first half.
        lastStart = out.size();
        Text::AppendCodePoint(out, ch.character);
        afterLineFeed = ch.character == U'\n';
    }
    return out;
}

}  // namespace Mirelo
