// The automatic layout pass: layout controllers (groups that place their
// children, fitters that size their own rect), the size queries over an
// object's layout elements (LayoutUtility), and LayoutRebuilder, which runs a
// layout pass at once or queues one for the frame's UI update.
//
// A pass over a root runs in two rounds, horizontal then vertical. Each
// round first asks the layout elements for their sizes, children before
// parents (descending only into layout groups), then lets the controllers
// set sizes and positions, parents before children (self-sizing controllers
// of an object before its group). Marks made while a pass runs are ignored,
// so controllers that move rects cannot queue themselves again.
#pragma once

#include "platform/uikit/fwd.h"
#include "platform/uikit/rect_transform.h"

namespace UiKit {

class ILayoutController {
  public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};
// A controller that places and sizes its object's children.
class ILayoutGroup : public ILayoutController {};
// A controller that sizes its own object.
class ILayoutSelfController : public ILayoutController {};

namespace LayoutUtility {
// Over the enabled layout elements of the rect's object (see layout_element.h);
// 0 when none states a value. Preferred is never below min.
float GetMinSize(const RectTransform& rect, RectTransform::Axis axis);
float GetPreferredSize(const RectTransform& rect, RectTransform::Axis axis);
float GetFlexibleSize(const RectTransform& rect, RectTransform::Axis axis);
float GetMinWidth(const RectTransform& rect);
float GetPreferredWidth(const RectTransform& rect);
float GetFlexibleWidth(const RectTransform& rect);
float GetMinHeight(const RectTransform& rect);
float GetPreferredHeight(const RectTransform& rect);
float GetFlexibleHeight(const RectTransform& rect);
}  // namespace LayoutUtility

class LayoutRebuilder {
  public:
    // Lays out `root` and everything under it now.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // Queues the layout that `rect` is part of: the topmost ancestor in an
    // unbroken chain of layout groups above it (or `rect` itself), rebuilt in
    // the frame's UI update. Ignored while a pass runs.
    static void MarkLayoutForRebuild(RectTransform& rect);
};

}  // namespace UiKit
