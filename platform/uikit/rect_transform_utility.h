// Conversions between screen points and rect transforms, through the canvas
// the rect belongs to (overlay canvases: world units are screen pixels;
// camera and world-space canvases: through their camera).
#pragma once

#include "platform/engine/math.h"
#include "platform/uikit/fwd.h"

namespace UiKit::RectTransformUtility {

// The point of the rect's plane under a screen point, in the rect's own
// space; false when the rect has no canvas (or its canvas no camera) or the
// plane is edge-on to the view.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Engine::Vector2 screenPoint,
                                        Engine::Vector2& localPoint);
// The same in world space.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Engine::Vector2 screenPoint,
                                        Engine::Vector3& worldPoint);
// Whether the screen point falls inside the rect.
bool RectangleContainsScreenPoint(const RectTransform& rect, Engine::Vector2 screenPoint);
// A world point in screen pixels through the canvas of `rect`.
bool WorldToScreenPoint(const RectTransform& rect, Engine::Vector3 worldPoint,
                        Engine::Vector2& screenPoint);

}  // namespace UiKit::RectTransformUtility
