/*
 * Adapts the scene's camera and ray types to the ray queries of physics2d.h. The camera overloads
 * turn the camera into an Input::ScreenCamera and the ray overloads copy into a Physics2D::Ray;
 * both then pass distance and layer mask on unchanged.
 */
#include "platform/physics2d/camera_ray_cast.h"

#include "platform/gfx/scene/camera.h"

namespace Physics2D {

Input::ScreenCamera ScreenCameraOf(const Gfx::Camera& camera) {
    // The rect's origin is kept along with its size, so a camera that covers only part of its
    // target still maps screen points correctly.
    Gfx::RectInt pixels = camera.pixelRect();
    return {
        camera.viewParams().viewProjection(),
        Engine::Rect(float(pixels.x), float(pixels.y), float(pixels.width), float(pixels.height))};
}

Ray RayOf(const Gfx::Ray& ray) {
    return Ray(ray.origin, ray.direction);
}

std::vector<RaycastHit2D> GetRayIntersectionAll(const Gfx::Ray& ray, float distance,
                                                int layerMask) {
    Ray r;
    r.origin = ray.origin;
    r.direction = ray.direction;  // checked and normalized by the query
    // r is a Physics2D::Ray, so this picks the overload for that type and does not call itself.
    return GetRayIntersectionAll(r, distance, layerMask);
}

RaycastHit2D GetRayIntersection(const Gfx::Ray& ray, float distance, int layerMask) {
    Ray r;
    r.origin = ray.origin;
    r.direction = ray.direction;
    return GetRayIntersection(r, distance, layerMask);
}

std::vector<RaycastHit2D> GetRayIntersectionAll(const Gfx::Camera& camera,
                                                Engine::Vector2 screenPoint, float distance,
                                                int layerMask) {
    return GetRayIntersectionAll(ScreenCameraOf(camera), screenPoint, distance, layerMask);
}

RaycastHit2D GetRayIntersection(const Gfx::Camera& camera, Engine::Vector2 screenPoint,
                                float distance, int layerMask) {
    return GetRayIntersection(ScreenCameraOf(camera), screenPoint, distance, layerMask);
}

}  // namespace Physics2D
