/*
 * Converts between screen pixels and a rect's plane by way of the canvas found above the rect. The
 * screen-to-rect functions build on each other: a ray is cut with the plane in world space, the
 * hit is taken into local space, and that point is tested against the rect. A failure at any stage
 * is passed up as false, leaving the caller's output unwritten by these three.
 */
#include "platform/uikit/rect_transform_utility.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/rect_transform.h"

namespace UiKit::RectTransformUtility {

using Engine::Vector2;
using Engine::Vector3;

namespace {

Canvas* RootCanvasOf(const RectTransform& rect) {
    Canvas* found = nullptr;
    // The walk goes on to the top and overwrites earlier finds, so the outermost enabled canvas
    // wins over nested ones.
    for (const Engine::Transform* t = &rect; t; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) found = c;
    return found;
}

}  // namespace

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, Vector3& world) {
    Canvas* canvas = RootCanvasOf(rect);
    if (!canvas) return false;
    Vector3 origin, direction;
    if (auto camera = canvas->CameraView()) {
        // Two points at different depths under the same pixel give the view ray.
        Vector3 near = camera->view.ScreenToWorldPoint({screen.x, screen.y, 0}, camera->targetWidth,
                                                       camera->targetHeight);
        Vector3 far = camera->view.ScreenToWorldPoint({screen.x, screen.y, 1}, camera->targetWidth,
                                                      camera->targetHeight);
        origin = near;
        direction = far - near;
    } else if (canvas->renderMode() == RenderMode::WorldSpace) {
        return false;
    } else {
        origin = {screen.x, screen.y, 0};
        direction = {0, 0, 1};
    }
    const Vector3 normal = rect.rotation() * Vector3::forward();
    const float denominator = Vector3::Dot(direction, normal);
    // The ray runs along the plane, so dividing would give a huge or infinite distance.
    if (std::fabs(denominator) < 1e-6f) return false;
    const float t = Vector3::Dot(rect.position() - origin, normal) / denominator;
    world = origin + direction * t;
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, world)) return false;
    local = rect.InverseTransformPoint(world);
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, local)) return false;
    const Engine::Rect r = rect.rect();
    // All four edges count as inside.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

bool WorldToScreenPoint(const RectTransform& rect, Vector3 world, Vector2& screen) {
    Canvas* canvas = RootCanvasOf(rect);
    if (!canvas) return false;
    float distance = 0;
    return canvas->WorldToScreen(world, screen, distance);
}

}  // namespace UiKit::RectTransformUtility
