/*
 * Converts points between world, viewport and screen space for a camera view, and builds the
 * orthographic matrices for one. World points pass through the view matrix, then the projection,
 * then the pixel rectangle; the reverse path undoes these steps in the opposite order. Both screen
 * conversions take their rectangle from PixelRect, so they must be given the same target size to
 * invert each other.
 */
#include "platform/gfx/view_params.h"

#include <algorithm>
#include <cmath>

namespace Gfx {

using Engine::Matrix4x4;
using Engine::Vector3;

namespace {

// A point through a full 4x4 transform, divided by w.
Vector3 Project(const Matrix4x4& m, Vector3 p) {
    float x = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3);
    float y = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
    float z = m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3);
    float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    // An orthographic projection leaves w at 1; a perspective one needs the division. A w of 0 has
    // no finite point, so the undivided values are returned.
    if (w != 0.0f) return {x / w, y / w, z / w};
    return {x, y, z};
}

}  // namespace

RectInt ViewParams::PixelRect(int targetWidth, int targetHeight) const {
    // The edges are rounded, not the width, so neighbouring viewports meet without a gap or
    // overlap: halves of a 5-pixel target become 0 to 3 and 3 to 5.
    int x0 = int(std::lround(viewport.xMin() * float(targetWidth)));
    int y0 = int(std::lround(viewport.yMin() * float(targetHeight)));
    int x1 = int(std::lround(viewport.xMax() * float(targetWidth)));
    int y1 = int(std::lround(viewport.yMax() * float(targetHeight)));
    // Clamping both edges cuts the part outside the target; a viewport wholly outside ends with
    // width or height 0.
    x0 = std::clamp(x0, 0, targetWidth);
    x1 = std::clamp(x1, 0, targetWidth);
    y0 = std::clamp(y0, 0, targetHeight);
    y1 = std::clamp(y1, 0, targetHeight);
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector3 ViewParams::WorldToViewportPoint(Vector3 world) const {
    Vector3 viewPoint = view.MultiplyPoint(world);
    Vector3 ndc = Project(projection, viewPoint);
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, -viewPoint.z};
}

Vector3 ViewParams::ViewportToWorldPoint(Vector3 point) const {
    // The depth of the point in clip space, from its distance before the camera.
    Vector3 ndcDepth = Project(projection, Vector3{0, 0, -point.z});
    Vector3 ndc{point.x * 2.0f - 1.0f, point.y * 2.0f - 1.0f, ndcDepth.z};
    return Project(viewProjection().inverse(), ndc);
}

Vector3 ViewParams::WorldToScreenPoint(Vector3 world, int targetWidth, int targetHeight) const {
    RectInt pixels = PixelRect(targetWidth, targetHeight);
    Vector3 v = WorldToViewportPoint(world);
    return {float(pixels.x) + v.x * float(pixels.width),
            float(pixels.y) + v.y * float(pixels.height), v.z};
}

Vector3 ViewParams::ScreenToWorldPoint(Vector3 screen, int targetWidth, int targetHeight) const {
    RectInt pixels = PixelRect(targetWidth, targetHeight);
    // An empty rectangle would divide by zero, so its size counts as 1.
    float w = pixels.width > 0 ? float(pixels.width) : 1.0f;
    float h = pixels.height > 0 ? float(pixels.height) : 1.0f;
    return ViewportToWorldPoint(
        {(screen.x - float(pixels.x)) / w, (screen.y - float(pixels.y)) / h, screen.z});
}

namespace Ortho {

Matrix4x4 Projection(float size, float aspect, float nearClip, float farClip) {
    float halfWidth = size * aspect;
    return Matrix4x4::Ortho(-halfWidth, halfWidth, -size, size, nearClip, farClip);
}

Matrix4x4 View(Vector3 position, Engine::Quaternion rotation) {
    Matrix4x4 cameraToWorld = Matrix4x4::TRS(position, rotation, Vector3::one());
    Matrix4x4 mirrorZ;
    mirrorZ.at(2, 2) = -1.0f;
    // The mirror is applied after the inverse, in camera space: a point 10 units ahead goes from z
    // = 10 to z = -10. It relies on a default Matrix4x4 being the identity.
    return mirrorZ * cameraToWorld.inverse();
}

ViewParams MakeView(Vector3 position, float size, int targetWidth, int targetHeight, float nearClip,
                    float farClip) {
    ViewParams params;
    params.view = View(position);
    // A target of zero height gets aspect 1 instead of a division by zero.
    float aspect = targetHeight > 0 ? float(targetWidth) / float(targetHeight) : 1.0f;
    params.projection = Projection(size, aspect, nearClip, farClip);
    return params;
}

}  // namespace Ortho

}  // namespace Gfx
