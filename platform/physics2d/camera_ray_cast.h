// Ray casts from the scene's cameras (Gfx::Camera) and along their rays: the
// camera overloads of the queries in physics2d.h. A camera is read as it is
// at the call (transform, size, pixel rect on its target); its ray through a
// screen point starts on its near plane.
#pragma once

#include <vector>

#include "platform/engine/math.h"
#include "platform/input/screen_depth.h"
#include "platform/physics2d/physics2d.h"

namespace Gfx {
class Camera;
struct Ray;
}  // namespace Gfx

namespace Physics2D {

// The camera as ray casts and the touch module's screen-to-world need it.
Input::ScreenCamera ScreenCameraOf(const Gfx::Camera& camera);
Ray RayOf(const Gfx::Ray& ray);

std::vector<RaycastHit2D> GetRayIntersectionAll(const Gfx::Ray& ray, float distance = kInfinity,
                                                int layerMask = LayerMask::kDefaultRaycastLayers);
RaycastHit2D GetRayIntersection(const Gfx::Ray& ray, float distance = kInfinity,
                                int layerMask = LayerMask::kDefaultRaycastLayers);

// Screen points are pixels of the camera's target, (0, 0) its bottom-left.
std::vector<RaycastHit2D> GetRayIntersectionAll(const Gfx::Camera& camera,
                                                Engine::Vector2 screenPoint,
                                                float distance = kInfinity,
                                                int layerMask = LayerMask::kDefaultRaycastLayers);
RaycastHit2D GetRayIntersection(const Gfx::Camera& camera, Engine::Vector2 screenPoint,
                                float distance = kInfinity,
                                int layerMask = LayerMask::kDefaultRaycastLayers);

}  // namespace Physics2D
