/*
 * Moves a content rect inside a view rect, by drag, by inertia or spring, or by a normalised
 * position. Each path first measures both rects in the view's space, then works out the correction
 * that closes any gap at an edge. Drag handlers place the content directly, while LateUpdate
 * samples its speed during the drag and uses that velocity once the drag is over. The content, the
 * velocity and the dragging flag are shared by all of these paths.
 */
#include "platform/uikit/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/uikit/rect_transform_utility.h"

namespace UiKit {

using Engine::Vector2;
using Engine::Vector3;

namespace {

// The writable overload returns a reference, so per-axis code can assign through it.
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far an over-pulled content follows the finger: less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    // Also keeps the division below from hitting zero.
    if (viewSize <= 0) return 0;
    // The result approaches viewSize but never reaches it. With a view of 100, a pull of 100 gives
    // (1 - 1 / 1.55) * 100, about 35.5. The sign follows the pull.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target over about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // An elasticity of 0 is accepted by the setter, so the floor prevents a division by zero here.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step went past the target, or when it started on it; the value then snaps to
    // the target and the velocity becomes 0.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

}  // namespace

void ScrollRect::SetElasticity(float value) {
    if (!std::isfinite(value) || value < 0) {
        Engine::Log::Error("[UiKit] ScrollRect of '" + name() + "': elasticity refused");
        return;
    }
    _elasticity = value;
}

void ScrollRect::SetDecelerationRate(float value) {
    if (!std::isfinite(value) || value < 0) {
        Engine::Log::Error("[UiKit] ScrollRect of '" + name() + "': deceleration rate refused");
        return;
    }
    _decelerationRate = value;
}

void ScrollRect::SetVelocity(Vector2 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) {
        Engine::Log::Error("[UiKit] ScrollRect of '" + name() + "': velocity refused, not finite");
        return;
    }
    _velocity = value;
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return RectTransform::Of(gameObject());
}

void ScrollRect::UpdateBounds(Bounds& view, Bounds& content) const {
    RectTransform* viewRect = ViewRect();
    RectTransform* c = _content.Get();
    view = {};
    content = {};
    if (!viewRect) return;
    const Engine::Rect r = viewRect->rect();
    view = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
    if (!c) return;
    const Engine::Matrix4x4 toView = viewRect->worldToLocalMatrix();
    auto corners = c->GetWorldCorners();
    // Starts inverted, so the first corner replaces both limits. Taking all four corners also
    // covers rotated or scaled content.
    Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 hi = -lo;
    for (const Vector3& corner : corners) {
        const Vector3 p = toView.MultiplyPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view counts as the view's size, grown around
    // its pivot, so it rests where its pivot says.
    const Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // With a view 100 high, content 40 high and a pivot y of 1, the excess of 60 all goes
        // below, so the top edge stays put.
        const float excess = At(view.size(), axis) - (At(hi, axis) - At(lo, axis));
        if (excess > 0) {
            At(lo, axis) -= excess * At(pivot, axis);
            At(hi, axis) += excess * (1 - At(pivot, axis));
        }
    }
    content = {lo, hi};
}

// Returns the move that brings the content, once shifted by delta, back to the view's edges. For a
// view of 0..100, content at 10..210 gives -10 and content at -150..50 gives 50. UpdateBounds
// makes the content at least as large as the view, so there is a gap on one side at most and the
// else-if is enough.
Vector2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& content,
                                    Vector2 delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !_horizontal : !_vertical) continue;
        const float min = At(content.min, axis) + At(delta, axis);
        const float max = At(content.max, axis) + At(delta, axis);
        const float maxOffset = At(view.max, axis) - max;
        const float minOffset = At(view.min, axis) - min;
        if (minOffset < -0.001f)
            At(offset, axis) = minOffset;
        else if (maxOffset > 0.001f)
            At(offset, axis) = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = _content.Get();
    if (!c) return;
    const Vector2 current = c->anchoredPosition();
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    // Skips the transform write when nothing would move.
    if (!(position == current)) c->SetAnchoredPosition(position);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* viewRect = ViewRect();
    if (!_content.Get() || !viewRect) return;
    // From the press, so the content follows the finger from where it went down.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *viewRect, eventData.pressPosition, _pointerStart))
        return;
    _contentStart = _content->anchoredPosition();
    _velocity = {};
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* viewRect = ViewRect();
    RectTransform* c = _content.Get();
    if (!_dragging || !c || !viewRect) return;
    Vector2 cursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect, eventData.position,
                                                                  cursor))
        return;
    Bounds view, content;
    UpdateBounds(view, content);
    // Computed from the drag's start, not from the last event, so neither rounding nor the rubber
    // damping adds up over events.
    Vector2 position = _contentStart + (cursor - _pointerStart);
    // The bounds were measured at the current position, so only the remaining move is passed as
    // delta.
    const Vector2 offset = CalculateOffset(view, content, position - c->anchoredPosition());
    position += offset;
    // The offset has already put the content back on the edge; this lets it out again by the
    // damped amount. Clamped views skip it and stay on the edge.
    if (_movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0)
                At(position, axis) -= RubberDelta(At(offset, axis), At(view.size(), axis));
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept, as LateUpdate carries on from it.
    _dragging = false;
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = _content.Get();
    if (!c) return;
    const float dt = float(Engine::Runtime::Current().loop().unscaledDeltaTime());
    Bounds view, content;
    UpdateBounds(view, content);
    const Vector2 offset = CalculateOffset(view, content, {});
    // Nothing runs while the content is at rest within its edges, or on a frame without elapsed
    // time.
    if (!_dragging && dt > 0 && (!(offset == Vector2{}) || !(_velocity == Vector2{}))) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // The spring takes over from inertia past an edge, and works even with inertia off. It
            // starts from the current velocity, so a fast throw first runs on before it returns.
            if (_movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float speed = At(_velocity, axis);
                At(position, axis) =
                    SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed,
                               _elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(_velocity, axis) = speed;
            } else if (_inertia) {
                // The power makes the slowing independent of the frame rate: at a rate of 0.135, a
                // speed of 1000 is 135 after one second however it is divided into frames.
                At(_velocity, axis) *= std::pow(_decelerationRate, dt);
                if (std::fabs(At(_velocity, axis)) < 1) At(_velocity, axis) = 0;
                At(position, axis) += At(_velocity, axis) * dt;
            } else {
                At(_velocity, axis) = 0;
            }
        }
        // The bounds date from before this step, so the step is passed as delta and cut back at
        // the edge.
        if (_movementType == MovementType::Clamped)
            position += CalculateOffset(view, content, position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (_dragging && _inertia && dt > 0) {
        const Vector2 fresh = (c->anchoredPosition() - _previousPosition) / dt;
        // Smooths the speed over several frames; at 60 frames per second each one closes about a
        // sixth of the difference.
        _velocity = Vector2::Lerp(_velocity, fresh, dt * 10);
    }
    // Must come after the velocity sample, and runs on idle frames too, so a new drag doesn't
    // measure old movement.
    _previousPosition = c->anchoredPosition();
}

float ScrollRect::NormalizedPosition(int axis) const {
    Bounds view, content;
    UpdateBounds(view, content);
    const float hidden = At(content.size(), axis) - At(view.size(), axis);
    // Nothing is hidden, so there is no range to divide by; the answer is just one end or the
    // other.
    if (hidden <= 0.0001f) return At(view.min, axis) > At(content.min, axis) ? 1.0f : 0.0f;
    // For a view of 0..100 and content at -50..250, 200 is hidden and the result is 50 / 200 =
    // 0.25.
    return (At(view.min, axis) - At(content.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = _content.Get();
    if (!c) return;
    if (!std::isfinite(value)) {
        Engine::Log::Error("[UiKit] ScrollRect of '" + name() +
                           "': normalised position refused, not finite");
        return;
    }
    Bounds view, content;
    UpdateBounds(view, content);
    const float hidden = At(content.size(), axis) - At(view.size(), axis);
    // The inverse of NormalizedPosition: 0.25 with 200 hidden puts the content's low edge 50 below
    // the view's. Values outside 0..1 are not limited here.
    const float contentMin = At(view.min, axis) - value * hidden;
    Vector3 local = c->localPosition();
    const float target = (axis == 0 ? local.x : local.y) + contentMin - At(content.min, axis);
    float& current = axis == 0 ? local.x : local.y;
    if (std::fabs(current - target) > 0.01f) {
        current = target;
        c->SetLocalPosition(local);
        // Otherwise leftover inertia would carry the content away from the position just set.
        At(_velocity, axis) = 0;
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    return {NormalizedPosition(0), NormalizedPosition(1)};
}
void ScrollRect::SetNormalizedPosition(Vector2 value) {
    // The axes are handled separately, so a value that is not finite on one doesn't stop the
    // other.
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedPosition(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition(value, 0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedPosition(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition(value, 1);
}

}  // namespace UiKit
