/*
 * Requests a layout rebuild whenever a fit mode, the enabled state or the rect's dimensions
 * change, and does the actual sizing later, when the layout pass calls SetLayoutHorizontal and
 * SetLayoutVertical. Both go through Fit, one axis at a time.
 */
#include "platform/uikit/content_size_fitter.h"

#include "platform/engine/game_object.h"

namespace UiKit {

void ContentSizeFitter::SetHorizontalFit(FitMode value) {
    if (_horizontalFit == value) return;
    _horizontalFit = value;
    MarkDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode value) {
    if (_verticalFit == value) return;
    _verticalFit = value;
    MarkDirty();
}

void ContentSizeFitter::OnEnable() {
    MarkDirty();
}
void ContentSizeFitter::OnDisable() {
    MarkDirty();
}
void ContentSizeFitter::OnRectTransformDimensionsChange() {
    MarkDirty();
}

void ContentSizeFitter::MarkDirty() {
    if (RectTransform* rt = RectTransform::Of(gameObject()))
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void ContentSizeFitter::Fit(RectTransform::Axis axis, FitMode mode) {
    RectTransform* rt = RectTransform::Of(gameObject());
    // An unconstrained axis keeps the size it has, as does an object without a RectTransform.
    if (!rt || mode == FitMode::Unconstrained) return;
    // With a minimum of 80 and a preferred size of 120, MinSize gives 80 and PreferredSize gives
    // 120.
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(RectTransform::Axis::Horizontal, _horizontalFit);
}

void ContentSizeFitter::SetLayoutVertical() {
    Fit(RectTransform::Axis::Vertical, _verticalFit);
}

}  // namespace UiKit
