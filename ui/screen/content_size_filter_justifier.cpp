/*
 * Start records the panel's own rectangle once, and Update compares the layout element's current
 * size with it.
 */
#include "ui/screen/content_size_filter_justifier.h"

namespace Mirelo {

void ContentSizeFilterJustifier::Start() {
    UiKit::RectTransform* own = UiKit::RectTransform::Of(gameObject());
    if (!own) return;
    // Stays false when the panel has no rect transform, which turns Update off.
    _started = true;
    _rect = own->rect();
    if (UiKit::LayoutElement* element = layoutElement.Get())
        _targetRectTransform = UiKit::RectTransform::Of(element->gameObject());
}

void ContentSizeFilterJustifier::Update() {
    if (!_started) return;
    UiKit::LayoutElement* element = layoutElement.Get();
    UiKit::RectTransform* target = _targetRectTransform.Get();
    if (!element || !target) return;
    const Engine::Rect rect = target->rect();
    // Both comparisons are strict, so a size equal to the cap changes nothing. With a cap of 300 x
    // 200, an element of 400 x 150 gets preferred width 300 and keeps its preferred height.
    if (rect.width < _rect.width && rect.height < _rect.height) {
        ResetLayoutElement();
        return;
    }
    if (_rect.width < rect.width) element->SetPreferredWidth(_rect.width);
    if (_rect.height < rect.height) element->SetPreferredHeight(_rect.height);
}

void ContentSizeFilterJustifier::ResetLayoutElement() {
    if (UiKit::LayoutElement* element = layoutElement.Get()) {
        element->SetPreferredHeight(-1);
        element->SetPreferredWidth(-1);
    }
}

}  // namespace Mirelo
