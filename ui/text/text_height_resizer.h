// TextHeightResizer: an optional companion of a ZtText. Once per frame after
// each text change it either shrinks the font so a word-wrapped text fits the
// height of its box, or, for text the renderer does not wrap (Thai), shrinks
// it to fill the box and inserts the line breaks itself. At most one request
// is pending; a new text replaces it. Runs in LateUpdate. Main thread only.
#pragma once

#include <span>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace UiKit {
class TextComponent;
}

namespace Mirelo {

class ZtText;

class TextHeightResizer : public Engine::Component {
  public:
    // Scene settings.
    Engine::Ref<ZtText> currentZtText;
    float defaultFontSize = 36;
    bool isAddBreakLineWithoutWrap = false;
    // 0: always fill the box; positive: only boxes at least this high; negative: never.
    float flexibleHeightLimit = 0;

    // The text last handed over; fitted at the next frame.
    void SetNeedUpdate(const std::u16string& text);
    bool isNeedUpdate() const { return _isNeedUpdate; }

    void LateUpdate() override;

    // The characters at their laid-out origins, with a line break before the
    // character appended last wherever a character lies more than `width`
    // right of its line's start; the new line starts at that character.
    struct LaidOutCharacter {
        char32_t character = 0;
        float origin = 0;
    };
    static std::u16string BreakLines(std::span<const LaidOutCharacter> characters, float width);

  private:
    // False when the fit must be tried again next frame.
    bool FitHeight(UiKit::TextComponent& renderer);
    void BreakLinesOf(UiKit::TextComponent& renderer);

    bool _isNeedUpdate = false;
    std::u16string _originText;
};

}  // namespace Mirelo
