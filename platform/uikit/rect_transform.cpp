/*
 * Works out a UI rectangle from its parent's rect, its anchors, pivot and size delta, and passes
 * changes on to the objects below. Sizes are derived on demand by rect(), which climbs the parents
 * and caches the result under an epoch number shared by all rect transforms. Setters that alter
 * anchors, pivot or offsets first read the anchored position and the parent's rect, then write the
 * fields, set the local position to match and end in RectChanged. That moves the epoch on, walks
 * down the children and tells listeners. A change of parent or children also marks the hierarchy
 * and the layout.
 */
#include "platform/uikit/rect_transform.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/uikit/layout_rebuilder.h"
#include "platform/uikit/ui_system.h"

namespace UiKit {

using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

namespace {

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Returns true when the caller must stop and leave its fields alone; the error has then been
// logged.
bool RefuseNonFinite(const RectTransform& rt, const char* what, Vector2 v) {
    if (Finite(v)) return false;
    Engine::Log::Error(std::string("[UiKit] RectTransform.") + what + " of '" + rt.name() +
                       "' refused: the value is not finite");
    return true;
}

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

RectTransform::~RectTransform() = default;

RectTransform* RectTransform::Of(const Engine::GameObject& gameObject) {
    return dynamic_cast<RectTransform*>(&gameObject.transform());
}

RectTransform* RectTransform::parentRectTransform() const {
    Engine::Transform* p = parent();
    return p ? dynamic_cast<RectTransform*>(p) : nullptr;
}

// With the empty rect the anchors add nothing to the size, and the anchored position equals the
// local one.
Rect RectTransform::ParentRect() const {
    const RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect{};
}

// When the anchors are apart, the pivot picks the point between them. With anchors 0 and 1, pivot
// 0.25 and a parent running x -100..100, the anchor is 0.25 and the reference x is -100 + 200 *
// 0.25 = -50.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    Vector2 anchor = Lerp(_anchorMin, _anchorMax, _pivot);
    return {parentRect.x + parentRect.width * anchor.x,
            parentRect.y + parentRect.height * anchor.y};
}

// The size is the anchors' share of the parent plus the size delta. In a parent 200 wide, anchors
// 0 and 1 with a delta of -20 give 180, and pivot 0.5 puts x at -90. With equal anchors the delta
// is the size.
Rect RectTransform::RectFor(Vector2 parentSize) const {
    float w = parentSize.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
    float h = parentSize.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
    return {-_pivot.x * w, -_pivot.y * h, w, h};
}

Rect RectTransform::rect() const {
    // Rects depend on every ancestor's; any change anywhere moves the epoch.
    const Engine::Transform* p = parent();
    // The epoch starts at 1 and the cached one at 0, so the first call always computes. On a miss
    // ParentRect() calls the parent's rect(), which refreshes the ancestors' caches on the way.
    if (_cacheEpoch != s_rectEpoch || _cacheParent != p) {
        _cachedRect = RectFor(ParentRect().size());
        _cacheEpoch = s_rectEpoch;
        _cacheParent = p;
    }
    return _cachedRect;
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 p = localPosition();
    Vector2 ref = AnchorReference(ParentRect());
    return {p.x - ref.x, p.y - ref.y};
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, localPosition().z};
}

// The inverse of anchoredPosition(), for a parent rect chosen by the caller; the local z is kept.
void RectTransform::PlaceAt(Vector2 anchored, const Rect& parentRect) {
    Vector2 ref = AnchorReference(parentRect);
    SetLocalPosition({ref.x + anchored.x, ref.y + anchored.y, localPosition().z});
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    if (RefuseNonFinite(*this, "anchoredPosition", value)) return;
    PlaceAt(value, ParentRect());
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    if (RefuseNonFinite(*this, "anchoredPosition3D", {value.x, value.y}) ||
        !std::isfinite(value.z)) {
        // A bad x or y was already logged by RefuseNonFinite, so this reports only the case where
        // z alone is at fault, and one call logs one error.
        if (std::isfinite(value.x) && std::isfinite(value.y))
            Engine::Log::Error("[UiKit] RectTransform.anchoredPosition3D of '" + name() +
                               "' refused: the value is not finite");
        return;
    }
    Vector2 ref = AnchorReference(ParentRect());
    SetLocalPosition({ref.x + value.x, ref.y + value.y, value.z});
}

void RectTransform::SetAnchorMin(Vector2 value) {
    SetAnchors(value, _anchorMax);
}

void RectTransform::SetAnchorMax(Vector2 value) {
    SetAnchors(_anchorMin, value);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (RefuseNonFinite(*this, "anchors", min) || RefuseNonFinite(*this, "anchors", max)) return;
    if (min == _anchorMin && max == _anchorMax) return;
    // Both must be read before the anchors change, because the anchored position is derived from
    // them. Keeping it moves the object: in a parent 200 wide and centred on its pivot, going from
    // anchor 0.5 to 0 shifts the reference from 0 to -100, so anchored x 10 goes from local 10 to
    // -90.
    const Rect parentRect = ParentRect();
    const Vector2 anchored = anchoredPosition();
    _anchorMin = min;
    _anchorMax = max;
    PlaceAt(anchored, parentRect);
    RectChanged();
}

// The anchored position is kept, so the rect shifts around the pivot. With point anchors and a
// width of 100, going from pivot 0.5 to 0 leaves the pivot in place and changes the rect's x range
// from -50..50 to 0..100.
void RectTransform::SetPivot(Vector2 value) {
    if (RefuseNonFinite(*this, "pivot", value)) return;
    if (value == _pivot) return;
    const Rect parentRect = ParentRect();
    const Vector2 anchored = anchoredPosition();
    _pivot = value;
    PlaceAt(anchored, parentRect);
    RectChanged();
}

// The local position is not touched, so the rect grows or shrinks around its pivot.
void RectTransform::SetSizeDelta(Vector2 value) {
    if (RefuseNonFinite(*this, "sizeDelta", value)) return;
    if (value == _sizeDelta) return;
    _sizeDelta = value;
    RectChanged();
}

Vector2 RectTransform::offsetMin() const {
    Vector2 a = anchoredPosition();
    return {a.x - _sizeDelta.x * _pivot.x, a.y - _sizeDelta.y * _pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    Vector2 a = anchoredPosition();
    return {a.x + _sizeDelta.x * (1 - _pivot.x), a.y + _sizeDelta.y * (1 - _pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 value) {
    if (RefuseNonFinite(*this, "offsetMin", value)) return;
    // Moves the lower-left corner and holds the upper-right one. With size 100, pivot 0.5 and
    // anchored 0, offsetMin is -50; setting -30 gives offset 20, size 80 and anchored 10, and
    // offsetMax is still 10 + 40 = 50.
    Vector2 offset = value - offsetMin();
    Vector2 anchored = anchoredPosition();
    Vector2 size = _sizeDelta - offset;
    anchored += Vector2{offset.x * (1 - _pivot.x), offset.y * (1 - _pivot.y)};
    const Rect parentRect = ParentRect();
    _sizeDelta = size;
    PlaceAt(anchored, parentRect);
    RectChanged();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    if (RefuseNonFinite(*this, "offsetMax", value)) return;
    // The mirror case holds the lower-left corner: from the same start, setting 70 gives offset
    // 20, size 120 and anchored 10, and offsetMin is still 10 - 60 = -50.
    Vector2 offset = value - offsetMax();
    Vector2 anchored = anchoredPosition();
    Vector2 size = _sizeDelta + offset;
    anchored += Vector2{offset.x * _pivot.x, offset.y * _pivot.y};
    const Rect parentRect = ParentRect();
    _sizeDelta = size;
    PlaceAt(anchored, parentRect);
    RectChanged();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMax(), 0}, Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Engine::Matrix4x4& m = localToWorldMatrix();
    for (Vector3& c : corners)
        c = m.MultiplyPoint(c);
    return corners;
}

// All four corners are compared because rotation or a negative scale can make any of them the
// extreme one.
Rect RectTransform::worldRect() const {
    std::array<Vector3, 4> c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Takes the anchors' share off the wanted size: for 150 in a parent 200 wide with anchors 0 and 1,
// the delta is 150 - 200 = -50. With such anchors the size changes again when the parent's does.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    if (!std::isfinite(size)) {
        Engine::Log::Error("[UiKit] RectTransform.SetSizeWithCurrentAnchors of '" + name() +
                           "' refused: the size is not finite");
        return;
    }
    Vector2 parentSize = ParentRect().size();
    Vector2 delta = _sizeDelta;
    if (axis == Axis::Horizontal)
        delta.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
    else
        delta.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    if (!std::isfinite(inset) || !std::isfinite(size)) {
        Engine::Log::Error("[UiKit] RectTransform.SetInsetAndSizeFromParentEdge of '" + name() +
                           "' refused: a value is not finite");
        return;
    }
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 min = _anchorMin, max = _anchorMax, delta = _sizeDelta;
    Vector2 anchored = anchoredPosition();
    if (horizontal) {
        // Both anchors meet on the edge, so the size no longer depends on the parent and the delta
        // is the size itself.
        min.x = max.x = anchor;
        delta.x = size;
        // The anchored position is where the pivot lies. For the right edge with inset 10, size 40
        // and pivot 0.5 it is -10 - 20 = -30, which puts the rect's right side 10 inside the
        // parent's.
        anchored.x = fromEnd ? -inset - size * (1 - _pivot.x) : inset + size * _pivot.x;
    } else {
        min.y = max.y = anchor;
        delta.y = size;
        anchored.y = fromEnd ? -inset - size * (1 - _pivot.y) : inset + size * _pivot.y;
    }
    const Rect parentRect = ParentRect();
    _anchorMin = min;
    _anchorMax = max;
    _sizeDelta = delta;
    PlaceAt(anchored, parentRect);
    RectChanged();
}

void RectTransform::RectChanged() {
    // Makes every cached rect stale at once, this one's and its descendants' included. It must
    // come before the walk, which would otherwise read the old rect and stop.
    ++s_rectEpoch;
    // A copy, because the walk overwrites _lastRect while it still needs the old rect to measure
    // the children.
    const Rect previous = _lastRect;
    PropagateRectChange(previous);
}

void RectTransform::PropagateRectChange(const Rect& previous) {
    const Rect now = rect();
    // An unchanged rect ends the walk on this branch, so a child of fixed size is moved by its
    // parent's step but its own children and listeners are left alone.
    if (now == previous) return;
    _lastRect = now;
    // Children keep their anchored positions (measured against the rect
    // they knew) and stretched ones resize with this one.
    const int count = childCount();
    for (int i = 0; i < count; ++i) {
        auto* child = dynamic_cast<RectTransform*>(&GetChild(i));
        if (!child) continue;
        const Rect childPrevious = child->_lastRect;
        Vector3 p = child->localPosition();
        // If this rect grows from x -50..50 to -100..100, a child anchored to the left edge at
        // local x -40 has anchored x -40 + 50 = 10, and is placed at -100 + 10 = -90.
        Vector2 ref = child->AnchorReference(previous);
        Vector2 anchored{p.x - ref.x, p.y - ref.y};
        child->PlaceAt(anchored, now);
        child->PropagateRectChange(childPrevious);
    }
    // Reached after the children are done, so listeners below are told before the ones on this
    // object.
    for (auto* listener : gameObject().GetComponents<IRectTransformListener>())
        listener->OnRectTransformDimensionsChange();
}

void RectTransform::OnEnable() {
    // A move made while the object was inactive went unannounced.
    UiSystem::MarkHierarchyChanged();
    PropagateRectChange(_lastRect);
}

void RectTransform::OnTransformParentChanged() {
    // The cached rects of this object's descendants still rest on the old parent, and comparing
    // parent pointers would not show that to them.
    ++s_rectEpoch;
    UiSystem::MarkHierarchyChanged();
    PropagateRectChange(_lastRect);
    if (RectTransform* p = parentRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*p);
}

void RectTransform::OnTransformChildrenChanged() {
    UiSystem::MarkHierarchyChanged();
    LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void RectTransform::CopyFrom(const Engine::Transform& previous) {
    Engine::Transform::CopyFrom(previous);
    if (const auto* rt = dynamic_cast<const RectTransform*>(&previous)) {
        _anchorMin = rt->_anchorMin;
        _anchorMax = rt->_anchorMax;
        _pivot = rt->_pivot;
        _sizeDelta = rt->_sizeDelta;
        // Taken over with the other fields so that the next change is measured from the rect the
        // children last saw.
        _lastRect = rt->_lastRect;
    }
    // The fields were written without their setters, so cached rects must be dropped here.
    ++s_rectEpoch;
}

std::optional<float> RectTransform::GetAnimatedFloat(std::string_view property) const {
    auto axisOf = [&](std::string_view prefix, Vector2 v) -> std::optional<float> {
        // Accepts exactly the prefix, a dot and one letter. The length is checked first, which
        // keeps the index of the dot in range.
        if (property.size() != prefix.size() + 2 || property.substr(0, prefix.size()) != prefix ||
            property[prefix.size()] != '.')
            return std::nullopt;
        char c = property.back();
        if (c == 'x') return v.x;
        if (c == 'y') return v.y;
        return std::nullopt;
    };
    if (auto v = axisOf("m_AnchoredPosition", anchoredPosition())) return v;
    if (auto v = axisOf("m_SizeDelta", _sizeDelta)) return v;
    if (auto v = axisOf("m_AnchorMin", _anchorMin)) return v;
    if (auto v = axisOf("m_AnchorMax", _anchorMax)) return v;
    if (auto v = axisOf("m_Pivot", _pivot)) return v;
    return std::nullopt;
}

bool RectTransform::SetAnimatedFloat(std::string_view property, float value) {
    // Turns away unknown names and axes before anything is written, so the last branch below can
    // only be the pivot.
    if (!GetAnimatedFloat(property)) return false;
    // Replaces just the named axis and keeps the other at its current value.
    auto with = [&](Vector2 v) {
        (property.back() == 'x' ? v.x : v.y) = value;
        return v;
    };
    if (property.starts_with("m_AnchoredPosition"))
        SetAnchoredPosition(with(anchoredPosition()));
    else if (property.starts_with("m_SizeDelta"))
        SetSizeDelta(with(_sizeDelta));
    else if (property.starts_with("m_AnchorMin"))
        SetAnchorMin(with(_anchorMin));
    else if (property.starts_with("m_AnchorMax"))
        SetAnchorMax(with(_anchorMax));
    else
        SetPivot(with(_pivot));
    // True means the property exists; a value that is not finite is still refused by the setter.
    return true;
}

}  // namespace UiKit
