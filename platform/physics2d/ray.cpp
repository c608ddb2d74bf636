/*
 * Finds the world-space ray under a screen point by undoing the camera's view-projection. The
 * point is scaled to the -1..1 range of clip space, then sent back through the inverse matrix at
 * depth -1 and at depth 1. The first result is the origin, and the normalized span between the two
 * is the direction.
 */
#include "platform/physics2d/ray.h"

#include <cmath>

namespace Physics2D {

using Engine::Matrix4x4;
using Engine::Vector3;

namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Unproject(const Matrix4x4& inverse, float x, float y, float z, Vector3& out) {
    auto row = [&](int r) {
        return inverse.at(r, 0) * x + inverse.at(r, 1) * y + inverse.at(r, 2) * z +
               inverse.at(r, 3);
    };
    float w = row(3);
    if (!std::isfinite(w) || std::fabs(w) < 1e-12f) return false;
    out = {row(0) / w, row(1) / w, row(2) / w};
    return Finite(out);
}

}  // namespace

bool ScreenPointToRay(const Input::ScreenCamera& camera, Engine::Vector2 screenPoint, Ray& ray,
                      float* length) {
    const Engine::Rect& r = camera.pixelRect;
    // The negated comparisons also turn away a NaN size, which a plain test for zero would let
    // through.
    if (!(std::fabs(r.width) > 0) || !(std::fabs(r.height) > 0)) return false;
    if (!std::isfinite(screenPoint.x) || !std::isfinite(screenPoint.y)) return false;
    // With r.x 100 and width 200, x 150 gives -0.5.
    float x = (screenPoint.x - r.x) / r.width * 2.0f - 1.0f;
    float y = (screenPoint.y - r.y) / r.height * 2.0f - 1.0f;
    Matrix4x4 inverse = camera.viewProjection.inverse();
    Vector3 nearPoint, farPoint;
    if (!Unproject(inverse, x, y, -1.0f, nearPoint) || !Unproject(inverse, x, y, 1.0f, farPoint))
        return false;
    Vector3 span = farPoint - nearPoint;
    float spanLength = span.magnitude();
    if (!(spanLength > 1e-6f) || !std::isfinite(spanLength)) return false;
    ray.origin = nearPoint;
    ray.direction = span / spanLength;
    if (length) *length = spanLength;
    return true;
}

}  // namespace Physics2D
