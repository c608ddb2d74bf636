/*
 * Finds where the camera line through a screen pixel meets a plane of constant world z. The pixel
 * is mapped to clip coordinates, unprojected at the near and far ends through the inverse matrix,
 * and the line between the two results is cut at the wanted depth. Convert and ConvertDelta build
 * on TryConvert and replace a failure with a fixed result.
 */
#include "platform/input/screen_depth.h"

#include <cmath>

namespace Input {

using Engine::Matrix4x4;
using Engine::Vector3;
using Engine::Vector4;

namespace {

Vector4 Transform(const Matrix4x4& m, Vector4 p) {
    auto row = [&](int r) {
        return m.at(r, 0) * p.x + m.at(r, 1) * p.y + m.at(r, 2) * p.z + m.at(r, 3) * p.w;
    };
    return {row(0), row(1), row(2), row(3)};
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A w near 0 means a point at infinity, which has no usable position. out may already be
// overwritten when this returns false, so callers should pass a local.
bool Unproject(const Matrix4x4& inverse, float x, float y, float z, Vector3& out) {
    Vector4 p = Transform(inverse, {x, y, z, 1.0f});
    if (!std::isfinite(p.w) || std::fabs(p.w) < 1e-12f) return false;
    out = {p.x / p.w, p.y / p.w, p.z / p.w};
    return Finite(out);
}

}  // namespace

ScreenCamera ScreenCamera::Orthographic(Vector3 position, float orthographicSize, float aspect,
                                        Engine::Rect pixelRect, float nearClip, float farClip) {
    // Written as a negation so that a NaN aspect is replaced too. A 1080 x 1920 rect gives 0.5625.
    if (!(aspect > 0)) aspect = pixelRect.height != 0 ? pixelRect.width / pixelRect.height : 0.0f;
    float halfWidth = orthographicSize * aspect;
    Matrix4x4 projection = Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize,
                                            orthographicSize, nearClip, farClip);
    // World to view: move the camera to the origin, then mirror z so the
    // camera's +z forward becomes GL's -z.
    Matrix4x4 view;
    view.at(0, 3) = -position.x;
    view.at(1, 3) = -position.y;
    view.at(2, 2) = -1.0f;
    // View z is position.z - z: for a camera at -10, the plane z = 0 lands at -10, ten units in
    // front.
    view.at(2, 3) = position.z;
    return {projection * view, pixelRect};
}

bool ScreenDepth::TryConvert(Engine::Vector2 screenPoint, const ScreenCamera& camera,
                             Vector3& world) const {
    const Engine::Rect& r = camera.pixelRect;
    if (!(std::fabs(r.width) > 0) || !(std::fabs(r.height) > 0)) return false;
    // Maps the viewport to [-1, 1]: pixel 810 of 1080 is 0.75 of the width and becomes 0.5.
    float x = (screenPoint.x - r.x) / r.width * 2.0f - 1.0f;
    float y = (screenPoint.y - r.y) / r.height * 2.0f - 1.0f;
    Matrix4x4 inverse = camera.viewProjection.inverse();
    Vector3 nearPoint, farPoint;
    if (!Unproject(inverse, x, y, -1.0f, nearPoint) || !Unproject(inverse, x, y, 1.0f, farPoint))
        return false;
    float dz = farPoint.z - nearPoint.z;
    if (std::fabs(dz) < 1e-9f) return false;
    // Not clamped to 0..1, so a plane outside the near and far clips is still hit.
    float t = (depth - nearPoint.z) / dz;
    Vector3 hit = nearPoint + (farPoint - nearPoint) * t;
    // Interpolation may round z slightly off the plane; this puts it exactly there.
    hit.z = depth;
    if (!Finite(hit)) return false;
    world = hit;
    return true;
}

Vector3 ScreenDepth::Convert(Engine::Vector2 screenPoint, const ScreenCamera& camera) const {
    Vector3 world{0, 0, depth};
    TryConvert(screenPoint, camera, world);
    return world;
}

Vector3 ScreenDepth::ConvertDelta(Engine::Vector2 lastScreenPoint, Engine::Vector2 screenPoint,
                                  const ScreenCamera& camera) const {
    Vector3 from, to;
    if (!TryConvert(lastScreenPoint, camera, from) || !TryConvert(screenPoint, camera, to))
        return Vector3::zero();
    return to - from;
}

}  // namespace Input
