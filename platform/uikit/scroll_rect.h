// ScrollRect: a scroll view. Dragging moves `content` inside `viewport` (its
// own rect when none is set) along the enabled axes; on release the content
// keeps its velocity, slowing by decelerationRate per second (inertia), and
// an elastic view springs back when the content was pulled past an edge
// (over `elasticity` seconds; the pull itself is damped). A clamped view never
// lets the content past its edges; an unrestricted one does not care.
//
// Normalised positions run from 0 (content's left / bottom edge at the
// viewport's) to 1 (right / top edge at the viewport's). Positions are the
// content's anchored position; content is meant to be a child of the viewport.
// A disabled ScrollRect takes no drags and does not move. Per-frame motion
// runs in LateUpdate on unscaled time.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/uikit/event_handlers.h"
#include "platform/uikit/rect_transform.h"

namespace UiKit {

class ScrollRect : public Engine::Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // Null: the ScrollRect's own rect.
    RectTransform* viewport() const { return _viewport.Get(); }
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }

    bool horizontal() const { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    bool vertical() const { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }
    MovementType movementType() const { return _movementType; }
    void SetMovementType(MovementType value) { _movementType = value; }
    float elasticity() const { return _elasticity; }
    void SetElasticity(float value);
    bool inertia() const { return _inertia; }
    void SetInertia(bool value) { _inertia = value; }
    // The share of the velocity kept after one second.
    float decelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float value);

    // Content units per second.
    Engine::Vector2 velocity() const { return _velocity; }
    void SetVelocity(Engine::Vector2 value);
    void StopMovement() { _velocity = {}; }
    bool dragging() const { return _dragging; }

    Engine::Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Engine::Vector2 value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    struct Bounds {
        Engine::Vector2 min, max;
        Engine::Vector2 size() const { return max - min; }
    };
    RectTransform* ViewRect() const;
    // The view's and the content's bounds in the view's space; the content's
    // grown to the view's size where smaller (around its pivot).
    void UpdateBounds(Bounds& view, Bounds& content) const;
    Engine::Vector2 CalculateOffset(const Bounds& view, const Bounds& content,
                                    Engine::Vector2 delta) const;
    void SetContentAnchoredPosition(Engine::Vector2 position);
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);

    Engine::Ref<RectTransform> _content;
    Engine::Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    Engine::Vector2 _velocity;
    bool _dragging = false;
    Engine::Vector2 _pointerStart;
    Engine::Vector2 _contentStart;
    Engine::Vector2 _previousPosition;
};

}  // namespace UiKit
