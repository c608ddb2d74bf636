// 2D queries of the current runtime's scene: ray casts and point tests
// against every queryable collider (enabled, on an object active in a loaded
// scene, the DontDestroyOnLoad scene included) whose layer is in the mask.
//
// A 3D ray meets each 2D collider where it crosses the collider's plane
// (z = its object's world z), so a camera's ray through a screen point finds
// what the screen shows there. Hits come nearest first along the ray;
// colliders at the same distance keep the scene order (scenes in load order,
// objects depth first, components in order). Main thread only.
#pragma once

#include <limits>
#include <vector>

#include "platform/engine/math.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/layer_mask.h"
#include "platform/physics2d/ray.h"

namespace Physics2D {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct RaycastHit2D {
    // Null when nothing was hit. Valid memory until the end of the frame;
    // keep an Engine::Ref to hold it longer.
    Collider2D* collider = nullptr;
    // World x-y point where the ray met the collider's plane.
    Engine::Vector2 point;
    // Along the ray from its origin, in world units.
    float distance = 0;

    explicit operator bool() const { return collider != nullptr; }
    // The hit collider's transform; null when nothing was hit.
    Engine::Transform* transform() const;
};

// Every collider the ray meets within `distance`, nearest first. A ray with a
// zero or non-finite direction logs a warning and hits nothing; a negative or
// NaN distance hits nothing.
std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = kInfinity,
                                                int layerMask = LayerMask::kDefaultRaycastLayers);
// The nearest of them, or an empty hit.
RaycastHit2D GetRayIntersection(const Ray& ray, float distance = kInfinity,
                                int layerMask = LayerMask::kDefaultRaycastLayers);

// The same for the camera's ray through a screen point (ScreenPointToRay);
// `distance` counts from the camera's near plane. A camera that cannot be
// inverted hits nothing.
std::vector<RaycastHit2D> GetRayIntersectionAll(const Input::ScreenCamera& camera,
                                                Engine::Vector2 screenPoint,
                                                float distance = kInfinity,
                                                int layerMask = LayerMask::kDefaultRaycastLayers);
RaycastHit2D GetRayIntersection(const Input::ScreenCamera& camera, Engine::Vector2 screenPoint,
                                float distance = kInfinity,
                                int layerMask = LayerMask::kDefaultRaycastLayers);

// The colliders whose shape contains the world x-y point, ordered by their
// plane's z, lowest first (nearest to a camera looking along +z), then scene
// order. OverlapPoint gives the first, or null.
std::vector<Collider2D*> OverlapPointAll(Engine::Vector2 point,
                                         int layerMask = LayerMask::kDefaultRaycastLayers);
Collider2D* OverlapPoint(Engine::Vector2 point, int layerMask = LayerMask::kDefaultRaycastLayers);

}  // namespace Physics2D
