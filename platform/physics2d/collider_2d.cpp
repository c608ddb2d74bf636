/*
 * Holds what the 2D shapes share: the checked offset, the map from the object's local x-y plane to
 * the world's, and the ray test. IntersectRay reduces a 3D ray to one point on the collider's
 * plane and leaves the rest to the virtual OverlapPoint, so a shape only has to answer for points.
 */
#include "platform/physics2d/collider_2d.h"

#include <cmath>
#include <sstream>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"

namespace Physics2D {

using Engine::Vector2;
using Engine::Vector3;

void Collider2D::SetOffset(Vector2 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) {
        std::ostringstream line;
        line << DebugName() << ": offset " << value << " is not finite; kept " << _offset;
        Engine::Log::Warning(line.str());
        return;
    }
    _offset = value;
}

int Collider2D::layer() const {
    return gameObject().layer();
}

float Collider2D::planeZ() const {
    return transform().position().z;
}

Collider2D::Affine2D Collider2D::WorldAffine() const {
    const Engine::Matrix4x4& m = transform().localToWorldMatrix();
    Affine2D f;
    f.a = m.at(0, 0);
    f.b = m.at(0, 1);
    f.c = m.at(1, 0);
    f.d = m.at(1, 1);
    // Column 2, the local z axis, is left out because the shape lies at local z = 0.
    f.t = {m.at(0, 3), m.at(1, 3)};
    return f;
}

bool Collider2D::Affine2D::TryInvert(Vector2 world, Vector2& local) const {
    float det = a * d - b * c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
    Vector2 p = world - t;
    local = {(d * p.x - b * p.y) / det, (a * p.y - c * p.x) / det};
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool Collider2D::IntersectRay(const Ray& ray, float maxDistance, float& distance,
                              Vector2& point) const {
    if (!(maxDistance >= 0)) return false;
    float length = ray.direction.magnitude();
    if (!(length > 1e-6f) || !std::isfinite(length)) return false;
    Vector3 dir = ray.direction / length;
    if (std::fabs(dir.z) < 1e-6f) return false;
    // With the plane at z = 5, the origin at z = -10 and dir.z = 1, t is 15; a plane behind the
    // origin gives a negative t.
    float t = (planeZ() - ray.origin.z) / dir.z;
    if (!(t >= 0) || t > maxDistance) return false;
    Vector3 hit = ray.GetPoint(0) + dir * t;
    Vector2 p{hit.x, hit.y};
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !OverlapPoint(p)) return false;
    // Written only on a hit, so a miss leaves the caller's values alone.
    distance = t;
    point = p;
    return true;
}

}  // namespace Physics2D
