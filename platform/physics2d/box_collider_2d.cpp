/*
 * Tests points and computes bounds for a box that may be rotated, scaled or skewed by its
 * transform. Points are taken into local space, where the box is axis-aligned; bounds go the other
 * way, from local corners to world.
 */
#include "platform/physics2d/box_collider_2d.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/engine/log.h"

namespace Physics2D {

using Engine::Vector2;

BoxCollider2D::BoxCollider2D(Vector2 size, Vector2 offset) {
    SetSize(size);
    SetOffset(offset);
}

void BoxCollider2D::SetSize(Vector2 value) {
    // Written as !(x >= 0) so that NaN, which fails every comparison, is refused too.
    if (!(value.x >= 0) || !(value.y >= 0) || !std::isfinite(value.x) || !std::isfinite(value.y)) {
        std::ostringstream line;
        line << "BoxCollider2D: size " << value << " is negative or not finite; kept " << _size;
        Engine::Log::Warning(line.str());
        return;
    }
    _size = value;
}

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    if (!(_size.x > 0) || !(_size.y > 0)) return false;
    Vector2 local;
    if (!WorldAffine().TryInvert(worldPoint, local)) return false;
    Vector2 p = local - offset();
    // Edges count as inside: with size (2, 1) and offset (1, 0), local (2, 0) gives p = (1, 0),
    // and 1 <= 1 holds.
    return std::fabs(p.x) <= _size.x * 0.5f && std::fabs(p.y) <= _size.y * 0.5f;
}

Engine::Rect BoxCollider2D::bounds() const {
    Affine2D f = WorldAffine();
    Vector2 h = _size * 0.5f, o = offset();
    Vector2 corners[4] = {f.Apply({o.x - h.x, o.y - h.y}), f.Apply({o.x + h.x, o.y - h.y}),
                          f.Apply({o.x - h.x, o.y + h.y}), f.Apply({o.x + h.x, o.y + h.y})};
    // After a rotation any corner may be the extreme one, so all four are compared.
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const Vector2& c : corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    return Engine::Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

}  // namespace Physics2D
