// ContentSizeFitter: sizes its own rect to its layout elements' min or
// preferred size, per axis, keeping the anchors (SetSizeWithCurrentAnchors).
// Runs in the layout pass (layout_rebuilder.h).
#pragma once

#include "platform/engine/component.h"
#include "platform/uikit/layout_rebuilder.h"
#include "platform/uikit/rect_transform.h"

namespace UiKit {

class ContentSizeFitter : public Engine::Component,
                          public ILayoutSelfController,
                          public IRectTransformListener {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode value);
    FitMode verticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode value);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

  private:
    void Fit(RectTransform::Axis axis, FitMode mode);
    void MarkDirty();

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace UiKit
