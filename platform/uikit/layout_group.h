// Layout groups: HorizontalLayoutGroup and VerticalLayoutGroup place their
// active children (those without LayoutElement.ignoreLayout) in a row or a
// column inside the padding, `spacing` apart, aligned by childAlignment.
// With childControlWidth/Height a group also sizes its children from their
// min, preferred and flexible sizes (shrinking towards the min sizes when
// space is short, growing the flexible ones when there is room, and
// childForceExpand counting every child as flexible); without it a child
// keeps its size and is only placed. Children are anchored to the group's
// top-left corner.
//
// As a layout element a group asks for the sum of its children along its
// axis (plus spacing and padding) and the largest child across it.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/uikit/layout_element.h"
#include "platform/uikit/layout_rebuilder.h"
#include "platform/uikit/rect_transform.h"

namespace UiKit {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public Engine::Component,
                    public ILayoutElement,
                    public ILayoutGroup,
                    public IRectTransformListener {
  public:
    RectOffset padding() const { return _padding; }
    void SetPadding(RectOffset value);
    float spacing() const { return _spacing; }
    void SetSpacing(float value);
    TextAnchor childAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor value);
    bool childControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool value);
    bool childControlHeight() const { return _childControlHeight; }
    void SetChildControlHeight(bool value);
    bool childForceExpandWidth() const { return _childForceExpandWidth; }
    void SetChildForceExpandWidth(bool value);
    bool childForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandHeight(bool value);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float minWidth() const override { return _totalMin[0]; }
    float preferredWidth() const override { return _totalPreferred[0]; }
    float flexibleWidth() const override { return _totalFlexible[0]; }
    float minHeight() const override { return _totalMin[1]; }
    float preferredHeight() const override { return _totalPreferred[1]; }
    float flexibleHeight() const override { return _totalFlexible[1]; }
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChildrenChanged() override;
    void OnRectTransformDimensionsChange() override;

  protected:
    explicit LayoutGroup(bool vertical) : _vertical(vertical) {}

  private:
    void CollectChildren();
    void CalculateAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);
    void ChildSizes(const RectTransform& child, int axis, bool control, bool forceExpand,
                    float& min, float& preferred, float& flexible) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform& child, int axis, float position,
                                  const float* size);
    void MarkDirty();

    bool _vertical;
    RectOffset _padding;
    float _spacing = 0;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    bool _childControlWidth = true;
    bool _childControlHeight = true;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
    std::vector<RectTransform*> _children;
    float _totalMin[2] = {0, 0};
    float _totalPreferred[2] = {0, 0};
    float _totalFlexible[2] = {0, 0};
};

class HorizontalLayoutGroup : public LayoutGroup {
  public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup : public LayoutGroup {
  public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace UiKit
