/*
 * Stores the sizes stated by hand. Each setter drops a value equal to the stored one and otherwise
 * keeps it and queues a layout rebuild; enabling or disabling the component queues one too.
 */
#include "platform/uikit/layout_element.h"

#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/uikit/layout_rebuilder.h"
#include "platform/uikit/rect_transform.h"

namespace UiKit {

void LayoutElement::Set(float& field, float value, const char* what) {
    if (!std::isfinite(value)) {
        Engine::Log::Error(std::string("[UiKit] LayoutElement.") + what + " of '" + name() +
                           "' refused: the value is not finite");
        return;
    }
    if (field == value) return;
    field = value;
    MarkDirty();
}

void LayoutElement::SetIgnoreLayout(bool value) {
    if (_ignoreLayout == value) return;
    _ignoreLayout = value;
    MarkDirty();
}

void LayoutElement::SetLayoutPriority(int value) {
    if (_layoutPriority == value) return;
    _layoutPriority = value;
    MarkDirty();
}

void LayoutElement::OnEnable() {
    MarkDirty();
}

void LayoutElement::OnDisable() {
    // Size queries read enabled elements only, so the layout must be worked out again without this
    // one's values.
    MarkDirty();
}

void LayoutElement::MarkDirty() {
    if (RectTransform* rt = RectTransform::Of(gameObject()))
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

}  // namespace UiKit
