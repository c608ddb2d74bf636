/*
 * Measures a group's children and places them, one axis at a time. The horizontal input call
 * gathers the children into _children and totals their widths; SetLayoutHorizontal then shares out
 * the group's width from those totals, and the vertical pair does the same for heights with the
 * same list. The layout calls do not refresh the list or the totals, so each needs its input call
 * first. Setters and callbacks place nothing themselves: they only ask LayoutRebuilder for a
 * rebuild.
 */
#include "platform/uikit/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/uikit/layout_element.h"

namespace UiKit {

namespace {
using Axis = RectTransform::Axis;
Axis AxisOf(int axis) {
    return axis == 0 ? Axis::Horizontal : Axis::Vertical;
}
float Component2(Engine::Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

void LayoutGroup::SetPadding(RectOffset value) {
    _padding = value;
    MarkDirty();
}
void LayoutGroup::SetSpacing(float value) {
    // A spacing that is not finite is dropped silently, as it would spread into the totals and
    // every later position.
    if (!std::isfinite(value) || value == _spacing) return;
    _spacing = value;
    MarkDirty();
}
void LayoutGroup::SetChildAlignment(TextAnchor value) {
    _childAlignment = value;
    MarkDirty();
}
void LayoutGroup::SetChildControlWidth(bool value) {
    _childControlWidth = value;
    MarkDirty();
}
void LayoutGroup::SetChildControlHeight(bool value) {
    _childControlHeight = value;
    MarkDirty();
}
void LayoutGroup::SetChildForceExpandWidth(bool value) {
    _childForceExpandWidth = value;
    MarkDirty();
}
void LayoutGroup::SetChildForceExpandHeight(bool value) {
    _childForceExpandHeight = value;
    MarkDirty();
}

void LayoutGroup::OnEnable() {
    MarkDirty();
}
void LayoutGroup::OnDisable() {
    MarkDirty();
}
void LayoutGroup::OnTransformChildrenChanged() {
    MarkDirty();
}
void LayoutGroup::OnRectTransformDimensionsChange() {
    // Also reached when a layout pass resizes this group; MarkLayoutForRebuild ignores requests
    // during a rebuild, which keeps the pass from queueing itself again.
    MarkDirty();
}

void LayoutGroup::MarkDirty() {
    if (RectTransform* rt = RectTransform::Of(gameObject()))
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

// The list keeps sibling order, which is the order of placement. Its pointers are not owned and
// last until the next horizontal input pass.
void LayoutGroup::CollectChildren() {
    _children.clear();
    Engine::Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(&t.GetChild(i));
        if (!child || !child->gameObject().activeInHierarchy()) continue;
        bool ignored = false;
        // One enabled LayoutElement with ignoreLayout is enough to leave the child out, whatever
        // the others say; a disabled one has no say.
        for (LayoutElement* e : child->gameObject().GetComponents<LayoutElement>())
            if (e->isActiveAndEnabled() && e->ignoreLayout()) ignored = true;
        if (!ignored) _children.push_back(child);
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
    CalculateAlongAxis(0);
}

void LayoutGroup::CalculateLayoutInputVertical() {
    CalculateAlongAxis(1);
}

// Both the measuring and the placing pass take their sizes from here, so the totals match what is
// later handed out.
void LayoutGroup::ChildSizes(const RectTransform& child, int axis, bool control, bool forceExpand,
                             float& min, float& preferred, float& flexible) const {
    if (!control) {
        // sizeDelta is the child's size once its anchors meet on this axis, which is how
        // SetChildAlongAxis leaves them. Equal min and preferred keep the child from shrinking.
        min = Component2(child.sizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, AxisOf(axis));
        preferred = LayoutUtility::GetPreferredSize(child, AxisOf(axis));
        flexible = LayoutUtility::GetFlexibleSize(child, AxisOf(axis));
    }
    // Raises the weight to at least 1; a child that asks for more keeps its larger share.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void LayoutGroup::CalculateAlongAxis(int axis) {
    const float combinedPadding = axis == 0 ? _padding.horizontal() : _padding.vertical();
    const bool control = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the group: heights in a row, widths in a column. There the
    // largest child counts instead of the sum.
    const bool alongOtherAxis = _vertical != (axis == 1);
    for (size_t i = 0; i < _children.size(); ++i) {
        float min, preferred, flexible;
        ChildSizes(*_children[i], axis, control, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !_children.empty()) {
        // The loop added a spacing after each child, one more than there are gaps. With padding
        // 10, spacing 5 and min sizes 20 and 30: 10 + 25 + 35 - 5 = 65.
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

// Distance from the group's left or top edge to where content of the given size starts. The
// surplus turns negative when the content does not fit, so centred content then overflows on both
// sides.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float requiredSpace =
        requiredSpaceWithoutPadding + (axis == 0 ? _padding.horizontal() : _padding.vertical());
    const auto* rt = RectTransform::Of(gameObject());
    const float available = rt ? Component2(rt->rect().size(), axis) : 0;
    const float surplus = available - requiredSpace;
    const int a = static_cast<int>(_childAlignment);
    // TextAnchor counts row by row, three to a row, so its order must not change. MiddleRight is
    // 5: 5 % 3 = 2 gives 1 (right) and 5 / 3 = 1 gives 0.5 (middle).
    const float alignment = axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
    return (axis == 0 ? _padding.left : _padding.top) + surplus * alignment;
}

// `position` is the distance from the group's left or top edge to the child's nearest edge. A null
// `size` keeps the child's present size.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position,
                                    const float* size) {
    // Anchored at the group's top-left corner; positions run right and down.
    Engine::Vector2 min = child.anchorMin(), max = child.anchorMax();
    if (axis == 0) {
        min.x = max.x = 0;
    } else {
        min.y = max.y = 1;
    }
    child.SetAnchors(min, max);
    Engine::Vector2 delta = child.sizeDelta();
    if (size) (axis == 0 ? delta.x : delta.y) = *size;
    child.SetSizeDelta(delta);
    Engine::Vector2 anchored = child.anchoredPosition();
    Engine::Vector2 pivot = child.pivot();
    // anchoredPosition refers to the pivot and y points up, hence the pivot share and the minus
    // signs. At position 10, a height of 40 with pivot.y 0.5 gives -10 - 20 = -30.
    if (axis == 0)
        anchored.x = position + delta.x * pivot.x;
    else
        anchored.y = -position - delta.y * (1 - pivot.y);
    child.SetAnchoredPosition(anchored);
}

void LayoutGroup::SetChildrenAlongAxis(int axis) {
    const auto* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    const float size = Component2(rt->rect().size(), axis);
    const bool control = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    const int a = static_cast<int>(_childAlignment);
    const float alignmentOnAxis = axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
    const bool alongOtherAxis = _vertical != (axis == 1);
    if (alongOtherAxis) {
        const float innerSize = size - (axis == 0 ? _padding.horizontal() : _padding.vertical());
        for (RectTransform* child : _children) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, control, forceExpand, min, preferred, flexible);
            // Across the group each child gets its own cell. With an inner size of 80, min 20 and
            // preferred 50, the cell is 50, or 80 if the child is flexible. The inner std::max
            // calls keep the upper bound from falling below min, which std::clamp requires.
            const float required = std::clamp(
                innerSize, min, flexible > 0 ? std::max(min, size) : std::max(min, preferred));
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, &required);
            } else {
                // The child keeps its size and is aligned inside its cell: 50 wide in a cell of
                // 80, centred, it moves by 15.
                const float offsetInCell =
                    (required - Component2(child->sizeDelta(), axis)) * alignmentOnAxis;
                SetChildAlongAxis(*child, axis, start + offsetInCell, nullptr);
            }
        }
        return;
    }
    float position = axis == 0 ? _padding.left : _padding.top;
    float itemFlexMultiplier = 0;
    const float surplus = size - _totalPreferred[axis];
    // Room beyond the preferred sizes goes to one of two uses: with no flexible child the whole
    // block is shifted by the alignment, otherwise the children grow by weight. A surplus of 60
    // over weights 1 and 2 adds 20 and 40. Padding is subtracted for StartOffset because that adds
    // it back.
    if (surplus > 0) {
        if (_totalFlexible[axis] == 0)
            position = StartOffset(axis, _totalPreferred[axis] - (axis == 0 ? _padding.horizontal()
                                                                            : _padding.vertical()));
        else
            itemFlexMultiplier = surplus / _totalFlexible[axis];
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero. Otherwise this is how far the sizes get from min to
    // preferred: size 80 between totals 60 and 100 gives 0.5, so a child with min 20 and preferred
    // 40 gets 30. Below the total min it stays 0 and the children overflow.
    if (_totalMin[axis] != _totalPreferred[axis])
        minMaxLerp = std::clamp(
            (size - _totalMin[axis]) / (_totalPreferred[axis] - _totalMin[axis]), 0.0f, 1.0f);
    for (RectTransform* child : _children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, control, forceExpand, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp + flexible * itemFlexMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, position, &childSize);
        } else {
            const float offsetInCell =
                (childSize - Component2(child->sizeDelta(), axis)) * alignmentOnAxis;
            SetChildAlongAxis(*child, axis, position + offsetInCell, nullptr);
        }
        // Advances by the computed cell, not by the child's own size, so an uncontrolled child
        // still takes up its full share.
        position += childSize + _spacing;
    }
}

void LayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0);
}

void LayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1);
}

}  // namespace UiKit
