// ContentSizeFilterJustifier: caps a layout element's preferred size at the
// size its own panel had when it started; when the element fits inside that
// size in both directions, its preferences are cleared.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/uikit/layout_element.h"
#include "platform/uikit/rect_transform.h"

namespace Mirelo {

class ContentSizeFilterJustifier : public Engine::Component {
  public:
    Engine::Ref<UiKit::LayoutElement> layoutElement;

    void Start() override;
    void Update() override;
    // No preferred width or height (-1).
    void ResetLayoutElement();

  private:
    bool _started = false;
    Engine::Rect _rect;
    Engine::Ref<UiKit::RectTransform> _targetRectTransform;
};

}  // namespace Mirelo
