// A ray in world space, and the ray a camera casts through a screen point.
// Cameras are described as the touch module does (Input::ScreenCamera: a
// world-to-clip matrix and a viewport in pixels), so any camera that can give
// its view-projection matrix can be used for ray casts.
#pragma once

#include "platform/engine/math.h"
#include "platform/input/screen_depth.h"

namespace Physics2D {

struct Ray {
    Engine::Vector3 origin;
    // Unit length when made by the constructor or ScreenPointToRay; queries
    // normalize it themselves.
    Engine::Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(Engine::Vector3 origin_, Engine::Vector3 direction_)
        : origin(origin_), direction(direction_.normalized()) {}

    Engine::Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The ray from the camera's near plane through a screen point (pixels,
// (0, 0) at the viewport's screen's bottom-left), with `length` set to the
// distance from the near plane to the far plane along it. False, leaving
// `ray` and `length` alone, when the camera cannot be inverted (zero size,
// empty viewport, non-finite values).
bool ScreenPointToRay(const Input::ScreenCamera& camera, Engine::Vector2 screenPoint, Ray& ray,
                      float* length = nullptr);

}  // namespace Physics2D
