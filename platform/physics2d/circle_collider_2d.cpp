/*
 * Places a circle in the world for queries. The centre goes through the full affine map while the
 * radius is scaled on its own, so a point test is a plain distance check and needs no inverse map.
 */
#include "platform/physics2d/circle_collider_2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/transform.h"

namespace Physics2D {

using Engine::Vector2;

CircleCollider2D::CircleCollider2D(float radius, Vector2 offset) {
    SetRadius(radius);
    SetOffset(offset);
}

void CircleCollider2D::SetRadius(float value) {
    // The negated comparison already refuses NaN; isfinite is what stops +infinity.
    if (!(value >= 0) || !std::isfinite(value)) {
        Engine::Log::Warning("CircleCollider2D: radius " + std::to_string(value) +
                             " is negative or not finite; kept " + std::to_string(_radius));
        return;
    }
    _radius = value;
}

Vector2 CircleCollider2D::worldCenter() const {
    return WorldAffine().Apply(offset());
}

float CircleCollider2D::worldRadius() const {
    Engine::Vector3 s = transform().lossyScale();
    return _radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::OverlapPoint(Vector2 worldPoint) const {
    float r = worldRadius();
    if (!(r > 0) || !std::isfinite(r)) return false;
    // Comparing squares avoids a square root, and a point exactly on the rim counts as inside.
    return (worldPoint - worldCenter()).sqrMagnitude() <= r * r;
}

Engine::Rect CircleCollider2D::bounds() const {
    Vector2 c = worldCenter();
    float r = worldRadius();
    // Without this, a NaN or infinite radius would spread into all four edges.
    if (!(r > 0) || !std::isfinite(r)) r = 0;
    return Engine::Rect::MinMaxRect(c.x - r, c.y - r, c.x + r, c.y + r);
}

}  // namespace Physics2D
