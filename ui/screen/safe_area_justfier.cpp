/*
 * Recomputes a rectangle whenever the followed safe area publishes offsets, using the margins, the
 * anchor style and the panel's own rect at that moment.
 */
#include "ui/screen/safe_area_justfier.h"

#include "platform/engine/log.h"
#include "platform/rx/add_to.h"
#include "platform/uikit/rect_transform.h"

namespace Mirelo {

void SafeAreaJustfier::Start() {
    SafeArea* area = safeArea.Get();
    if (!area) {
        Engine::Log::Warning("[SafeAreaJustfier] " + DebugName() + " follows no safe area");
        return;
    }
    Rx::AddTo(area->setOffsetEvent().ObserveOnMainThread().Subscribe(
                  [this](const SafeArea::Offsets& offsets) {
                      UpdateRect(offsets.first, offsets.second);
                  }),
              *this);
    // Stream values pass through the main-thread queue, so this direct call gives a first result
    // from the area's present offsets without waiting.
    if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(area->gameObject()))
        UpdateRect(rect->offsetMax(), rect->offsetMin());
}

Engine::Rect SafeAreaJustfier::UpdateRect(Engine::Vector2 offsetMax, Engine::Vector2 offsetMin) {
    Engine::Rect current;
    if (UiKit::RectTransform* own = UiKit::RectTransform::Of(gameObject())) current = own->rect();
    // Each margin is measured against the matching offset: left 10 with offsetMin.x 4 gives l = 6,
    // and top -20 with offsetMax.y -44 gives t = 24.
    const float l = left - offsetMin.x;
    const float r = right - offsetMax.x;
    const float t = top - offsetMax.y;
    const float b = bottom - offsetMin.y;
    Engine::Vector2 position;
    switch (currentAnchor) {
        case AnchorStyle::TopLeft:
            position = {l, t};
            break;
        case AnchorStyle::TopRight:
            position = {r, t};
            break;
        case AnchorStyle::Top:
            // Top and Bottom fix only the vertical position; x stays as the panel has it.
            position = {current.x, t};
            break;
        case AnchorStyle::BottomLeft:
            position = {l, b};
            break;
        case AnchorStyle::BottomRight:
            position = {r, b};
            break;
        case AnchorStyle::Bottom:
            position = {current.x, b};
            break;
        default:
            // An unknown style yields the panel's own rect unchanged.
            position = {current.x, current.y};
            break;
    }
    _justifiedRect = Engine::Rect(position.x, position.y, current.width, current.height);
    return _justifiedRect;
}

}  // namespace Mirelo
