// SafeAreaJustfier: follows a SafeArea and works out where its own panel
// would sit by an anchor style and margins against the safe area's offsets.
// The result is kept in justifiedRect() and not applied to the panel.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "ui/screen/safe_area.h"

namespace Mirelo {

class SafeAreaJustfier : public Engine::Component {
  public:
    enum class AnchorStyle {
        TopLeft = 0,
        TopRight = 1,
        Top = 2,
        BottomLeft = 3,
        BottomRight = 4,
        Bottom = 5,
    };

    AnchorStyle currentAnchor = AnchorStyle::TopLeft;
    Engine::Ref<SafeArea> safeArea;
    float top = 0;
    float left = 0;
    float right = 0;
    float bottom = 0;

    void Start() override;
    // The panel's rect for these safe-area offsets: its current size, placed
    // by the anchor style.
    Engine::Rect UpdateRect(Engine::Vector2 offsetMax, Engine::Vector2 offsetMin);
    const Engine::Rect& justifiedRect() const { return _justifiedRect; }

  private:
    Engine::Rect _justifiedRect;
};

}  // namespace Mirelo
