/*
 * Sizes a box around its label and then rebuilds the label's text with explicit breaks. Each frame
 * compares the label and box with what the last resize recorded; on a difference the box is
 * resized first, because the breaking step reads its width from the resized rect. The breaking
 * step picks a font size, lays the text out at that size and passes the origins to a static line
 * breaker that needs no label. Two texts are remembered separately: one tells when to resize, the
 * other holds the breaker's own output so that it is not broken again.
 */
#include "ui/text/text_sizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/text/utf16.h"
#include "ui/text/thai_font_adjustfier.h"

namespace Mirelo {

namespace {

using Axis = UiKit::RectTransform::Axis;

bool IsThaiVowel(char32_t c) {
    // The range test must come before the narrowing cast: U+10E34 would otherwise be cut to U+0E34
    // and could pass for a Thai mark.
    return c <= 0xFFFF && Utility::ThaiFontAdjustfier::IsVowel(static_cast<char16_t>(c));
}

// The text being rebuilt, with the laid-out character behind each code unit
// (-1 for inserted line breaks).
struct Builder {
    // Both containers keep the same length, so a position in one is valid in the other.
    std::u16string text;
    std::vector<int> source;

    void Append(char32_t character, int index) {
        Text::AppendCodePoint(text, character);
        // Both halves of a surrogate pair get the same index, so either unit leads back to its
        // character.
        source.resize(text.size(), index);
    }
    // Code units from `at` on move right by one; a position the caller has stored must be moved
    // along with them.
    void InsertBreak(size_t at) {
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), u'\n');
        source.insert(source.begin() + static_cast<std::ptrdiff_t>(at), -1);
    }
};

}  // namespace

// On an axis that is not controlled, the lower and upper limits are both the present size less
// padding. A height of 60 with padding 10 gives 50 for both, which the label is then measured
// against.
float TextSizer::MinX() const {
    return Controls(Mode::Horizontal) ? minSize.x : OwnSize().x - padding.x;
}
float TextSizer::MaxX() const {
    return Controls(Mode::Horizontal) ? maxSize.x : OwnSize().x - padding.x;
}
float TextSizer::MinY() const {
    return Controls(Mode::Vertical) ? minSize.y : OwnSize().y - padding.y;
}
float TextSizer::MaxY() const {
    return Controls(Mode::Vertical) ? maxSize.y : OwnSize().y - padding.y;
}

Engine::Vector2 TextSizer::OwnSize() const {
    UiKit::RectTransform* self = _selfRectTransform.Get();
    // The limits can be asked for before the first frame has found the parts, so the rect is
    // looked up here when it is not held yet.
    if (!self) self = UiKit::RectTransform::Of(gameObject());
    return self ? self->rect().size() : Engine::Vector2{0, 0};
}

bool TextSizer::FindParts() {
    if (_textComponent && _textRectTransform && _selfRectTransform) return true;
    _textComponent = GetComponentInChildren<UiKit::TextComponent>();
    _selfRectTransform = UiKit::RectTransform::Of(gameObject());
    _textRectTransform =
        _textComponent ? UiKit::RectTransform::Of(_textComponent->gameObject()) : nullptr;
    // False even when the search has just succeeded, so the first resize comes one frame after the
    // parts are found.
    return false;
}

void TextSizer::LateUpdate() {
    if (!FindParts()) return;
    UiKit::TextComponent& label = *_textComponent;
    const Engine::Vector2 size = OwnSize();
    const Engine::Vector2 moved{size.x - _lastSize.x, size.y - _lastSize.y};
    // The squared distance is compared, so 1e-10 stands for a move of 1e-5. The size limits and
    // padding are not compared: a new minSize takes effect after Refresh or with another change.
    const bool changed = !_hasLastText || label.text() != _lastText ||
                         moved.x * moved.x + moved.y * moved.y >= 1e-10f || _forceRefresh ||
                         controlAxes != _lastControlAxes;
    if (!changed) return;
    Resize();
    if (!label.enableAutoSizing()) BreakText();
}

void TextSizer::Resize() {
    UiKit::TextComponent& label = *_textComponent;
    const Engine::Vector2 preferred = label.GetPreferredValues(MaxX(), MaxY());
    if (Controls(Mode::Horizontal)) {
        // std::clamp needs a lower bound no greater than the upper one, so the minimum wins when
        // it exceeds the maximum. A preferred width of 20 with limits 100 and 300 and padding 20
        // gives 120.
        const float w = std::clamp(preferred.x, MinX(), std::max(MinX(), MaxX())) + padding.x;
        _selfRectTransform->SetSizeWithCurrentAnchors(Axis::Horizontal, w);
        if (resizeTextObject) _textRectTransform->SetSizeWithCurrentAnchors(Axis::Horizontal, w);
    }
    if (Controls(Mode::Vertical)) {
        const float h = std::clamp(preferred.y, MinY(), std::max(MinY(), MaxY())) + padding.y;
        _selfRectTransform->SetSizeWithCurrentAnchors(Axis::Vertical, h);
        if (resizeTextObject) _textRectTransform->SetSizeWithCurrentAnchors(Axis::Vertical, h);
    }
    _lastText = label.text();
    _hasLastText = true;
    // Read back after the resize, so the box's own new size is not taken for a change in the next
    // frame.
    _lastSize = OwnSize();
    _lastControlAxes = controlAxes;
    _forceRefresh = false;
}

void TextSizer::BreakText() {
    UiKit::TextComponent& label = *_textComponent;
    // Breaks added below make the label differ from _lastText, so the next frame resizes once more
    // around the broken text. This test then stops the breaker from working on its own output.
    if (_originText == label.text()) return;
    const float f = defaultFontSize;
    label.SetFontSize(f);
    _originText = label.text();

    const Engine::Vector2 box = _textRectTransform->rect().size();
    const float width = box.x;
    const float s = label.lineSpacing();
    const float c = label.characterSpacing();
    // The first line counts as f and each further one as f plus its spacing. At size 12, two lines
    // need 24 without spacing and 30 with a line spacing of 50.
    const float targetHeight =
        maxLineCount > 0 ? f + (f / 100 * s + f) * static_cast<float>(maxLineCount - 1) : MaxY();
    float fontSize = f;
    const auto length = static_cast<float>(_originText.size());
    // An infinite target, as with the default maxSize and no line limit, fails this test, so the
    // font keeps its default size.
    if (box.y > 0 && box.y >= targetHeight && length > 0) {
        // The size at which `length` square cells fill width x targetHeight.
        const float k = std::sqrt(width * targetHeight / length) / (f + f / 100 * c);
        // 50 characters in 100 x 24 give cells of sqrt(48), about 6.93. At a default of 12 without
        // character spacing k is about 0.58, and the font becomes 6.93.
        if (k < 1) fontSize = f * k;
    }
    label.SetFontSize(fontSize);
    label.ForceMeshUpdate();

    std::vector<LaidOutCharacter> characters;
    for (const Text::CharacterInfo& info : label.textInfo().characters)
        characters.push_back({info.character, info.origin});
    const bool wordWrap = label.textWrappingMode() == Text::WrapMode::WordWrap;
    const std::u16string broken = BreakLines(characters, width, wordWrap);

    label.SetText(broken);
    _originText = broken;
    label.ForceMeshUpdate();
    label.SetAllDirty();
}

std::u16string TextSizer::BreakLines(std::span<const LaidOutCharacter> characters, float width,
                                     bool wordWrap) {
    Builder out;
    if (characters.empty()) return out.text;
    float lineStart = characters[0].origin;
    // The last space of the current line not yet made a break: its index
    // among the characters and its place in the builder.
    int space = -1;
    size_t spaceAt = 0;
    const int n = static_cast<int>(characters.size());

    for (int i = 0; i < n; ++i) {
        const LaidOutCharacter& ch = characters[static_cast<size_t>(i)];
        if (ch.character == U'\n') {
            // An explicit break starts a fresh line.
            out.Append(ch.character, i);
            // The layout may restart its origins after a break, so the new line is measured from
            // the character that follows.
            if (i + 1 < n) lineStart = characters[static_cast<size_t>(i) + 1].origin;
            space = -1;
            continue;
        }
        const bool isSpace = ch.character == U' ';
        if (ch.origin - lineStart > width) {
            if (wordWrap && (space >= 0 || isSpace)) {
                if (isSpace) {
                    // The overflowing space itself becomes the break.
                    out.Append(U'\n', -1);
                    if (i + 1 < n) lineStart = characters[static_cast<size_t>(i) + 1].origin;
                    space = -1;
                    continue;
                }
                // The space is overwritten in place, so no position shifts. For "aaa bbb ccc" at
                // steps of 10 and width 55, the third 'b' at 60 overflows, the space at index 3
                // becomes the break, and the line then starts at 40.
                out.text[spaceAt] = u'\n';
                out.source[spaceAt] = -1;
                // The space lies before the current character, so the index after it is in range.
                lineStart = characters[static_cast<size_t>(space) + 1].origin;
                space = -1;
            } else if (i + 1 < n && IsThaiVowel(characters[static_cast<size_t>(i) + 1].character)) {
                // A base followed by its vowel: the break is made at the vowel.
            } else {
                // Before the last built character that is not a Thai vowel,
                // unless that character already starts its line.
                size_t end = out.text.size();
                // For a base, base, vowel, tone and base at 0, 10, 20, 20, 30 with width 25, the
                // last one overflows. The walk back passes the tone and the vowel, and the break
                // goes before the second base, whose origin 10 starts the new line.
                while (end > 0 && IsThaiVowel(out.text[end - 1]))
                    --end;
                size_t at = end > 0 ? end - 1 : 0;
                // A low surrogate is the second half of a pair; stepping back keeps the break from
                // splitting it.
                if (at > 0 && Text::IsLowSurrogate(out.text[at])) --at;
                const bool startsLine =
                    end == 0 || at == 0 || out.text[at] == u'\n' || out.text[at - 1] == u'\n';
                if (startsLine) {
                    at = out.text.size();
                    lineStart = ch.origin;
                } else {
                    // The index cannot be -1 here: that value marks line breaks, and a break at
                    // this position was handled as the start of a line.
                    lineStart = characters[static_cast<size_t>(out.source[at])].origin;
                }
                out.InsertBreak(at);
                if (space >= 0) {
                    // A space at or after the break has moved right by one with it; an earlier one
                    // lies on the finished line and no longer counts.
                    if (spaceAt >= at)
                        ++spaceAt;
                    else
                        space = -1;
                }
            }
        }
        if (isSpace) {
            space = i;
            // Noted before the append, so it is the position the space is about to take.
            spaceAt = out.text.size();
        }
        out.Append(ch.character, i);
    }
    return out.text;
}

void ResizableText::OnEnable() {
    _textComponent = GetComponent<UiKit::TextComponent>();
    if (_textComponent) _textComponent->SetAutoSizeTextContainer(true);
}

}  // namespace Mirelo
