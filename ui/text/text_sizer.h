// TextSizer: makes a text box fit its text. In every frame in which the text,
// the box size or the controlled axes changed (or after Refresh), it sets its
// own rect (and, with resizeTextObject, the label's) to the label's preferred
// size clamped per controlled axis, plus padding. When the label does not size
// its font automatically, it then shrinks the font so the text fits
// maxLineCount lines (or MaxY) and rebuilds the text with explicit line breaks
// where a line overflows, never separating a Thai base character from the
// marks that follow it.
//
// The label is the first text component on the own object or below it. Talk
// bubbles and descriptions set the limits directly and call Refresh. Runs in
// LateUpdate, after the frame's text changes. Main thread.
#pragma once

#include <limits>
#include <span>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"

namespace Mirelo {

class TextSizer : public Engine::Component {
  public:
    enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

    // One laid-out character, as the line breaker walks them.
    struct LaidOutCharacter {
        char32_t character = 0;
        float origin = 0;
    };

    bool resizeTextObject = true;
    Engine::Vector2 padding{0, 0};
    Engine::Vector2 maxSize{1000, std::numeric_limits<float>::infinity()};
    Engine::Vector2 minSize{0, 0};
    Mode controlAxes = Mode::Both;
    float defaultFontSize = 12;
    // Lines the text must fit; 0 or less makes the target height MaxY.
    int maxLineCount = 0;

    // Resizes on the next frame even when nothing changed.
    void Refresh() { _forceRefresh = true; }

    float MinX() const;
    float MaxX() const;
    float MinY() const;
    float MaxY() const;

    void LateUpdate() override;

    // The characters rebuilt with a line break wherever a character's origin
    // lies more than `width` right of its line's start. With wordWrap the
    // last unused space of the line becomes the break; otherwise, or when the
    // line has none, the break goes before the last built character that is
    // not a Thai vowel, so a base moves with its marks.
    static std::u16string BreakLines(std::span<const LaidOutCharacter> characters, float width,
                                     bool wordWrap);

  private:
    bool Controls(Mode axis) const {
        return (static_cast<int>(controlAxes) & static_cast<int>(axis)) != 0;
    }
    bool FindParts();
    Engine::Vector2 OwnSize() const;
    void Resize();
    void BreakText();

    Engine::Ref<UiKit::TextComponent> _textComponent;
    Engine::Ref<UiKit::RectTransform> _textRectTransform;
    Engine::Ref<UiKit::RectTransform> _selfRectTransform;
    std::u16string _lastText;
    bool _hasLastText = false;
    Mode _lastControlAxes = Mode::None;
    Engine::Vector2 _lastSize{0, 0};
    bool _forceRefresh = false;
    std::u16string _originText;
};

// Turns on its object's label's own container sizing each time it is enabled.
class ResizableText : public Engine::Component {
  public:
    void OnEnable() override;

  private:
    Engine::Ref<UiKit::TextComponent> _textComponent;
};

}  // namespace Mirelo
