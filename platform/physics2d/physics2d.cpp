/*
 * Answers ray and point queries by brute force: each call gathers the scene's colliders afresh
 * through Candidates, which applies the enabled and layer filters, then tests them one by one.
 * Nothing is kept here between calls. The camera overloads only build a ray and pass it on. The
 * order of ties rests on Candidates keeping scene order, which the stable sorts and the strict
 * comparison then preserve.
 */
#include "platform/physics2d/physics2d.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace Physics2D {

using Engine::Vector2;
using Engine::Vector3;

namespace {

// The queryable colliders on the mask's layers, in scene order.
std::vector<Collider2D*> Candidates(int layerMask) {
    std::vector<Collider2D*> all = Engine::World::Current().FindObjectsOfType<Collider2D>();
    std::erase_if(all, [layerMask](Collider2D* c) {
        return !c->isQueryable() || !LayerMask::Contains(layerMask, c->layer());
    });
    return all;
}

// Reports an unusable ray once per cast, ahead of the loop; IntersectRay would turn a bad
// direction down silently for each collider.
bool UsableRay(const Ray& ray) {
    float length = ray.direction.magnitude();
    bool finite = std::isfinite(ray.origin.x) && std::isfinite(ray.origin.y) &&
                  std::isfinite(ray.origin.z) && std::isfinite(length);
    if (finite && length > 1e-6f) return true;
    std::ostringstream line;
    line << "Physics2D: ray from " << ray.origin << " along " << ray.direction
         << " cannot be cast; nothing is hit";
    Engine::Log::Warning(line.str());
    return false;
}

}  // namespace

Engine::Transform* RaycastHit2D::transform() const {
    return collider ? &collider->transform() : nullptr;
}

std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance, int layerMask) {
    std::vector<RaycastHit2D> hits;
    // UsableRay runs first, so a bad ray is logged even when the distance is bad too. The negated
    // test also catches a NaN distance.
    if (!UsableRay(ray) || !(distance >= 0)) return hits;
    for (Collider2D* c : Candidates(layerMask)) {
        RaycastHit2D hit;
        if (c->IntersectRay(ray, distance, hit.distance, hit.point)) {
            hit.collider = c;
            hits.push_back(hit);
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.distance < b.distance;
    });
    return hits;
}

RaycastHit2D GetRayIntersection(const Ray& ray, float distance, int layerMask) {
    RaycastHit2D nearest;
    if (!UsableRay(ray) || !(distance >= 0)) return nearest;
    for (Collider2D* c : Candidates(layerMask)) {
        RaycastHit2D hit;
        // Strictly less keeps the earlier collider on a tie, the same one that
        // GetRayIntersectionAll puts first.
        if (c->IntersectRay(ray, distance, hit.distance, hit.point) &&
            (!nearest || hit.distance < nearest.distance)) {
            hit.collider = c;
            nearest = hit;
        }
    }
    return nearest;
}

std::vector<RaycastHit2D> GetRayIntersectionAll(const Input::ScreenCamera& camera,
                                                Vector2 screenPoint, float distance,
                                                int layerMask) {
    Ray ray;
    if (!ScreenPointToRay(camera, screenPoint, ray)) return {};
    return GetRayIntersectionAll(ray, distance, layerMask);
}

RaycastHit2D GetRayIntersection(const Input::ScreenCamera& camera, Vector2 screenPoint,
                                float distance, int layerMask) {
    Ray ray;
    if (!ScreenPointToRay(camera, screenPoint, ray)) return {};
    return GetRayIntersection(ray, distance, layerMask);
}

std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask) {
    std::vector<Collider2D*> found;
    // A non-finite point gives an empty result without a warning, unlike a bad ray.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return found;
    for (Collider2D* c : Candidates(layerMask))
        if (c->OverlapPoint(point)) found.push_back(c);
    std::stable_sort(found.begin(), found.end(),
                     [](Collider2D* a, Collider2D* b) { return a->planeZ() < b->planeZ(); });
    return found;
}

Collider2D* OverlapPoint(Vector2 point, int layerMask) {
    // Builds and sorts the whole list to take its first element, so it costs as much as
    // OverlapPointAll.
    std::vector<Collider2D*> found = OverlapPointAll(point, layerMask);
    return found.empty() ? nullptr : found.front();
}

}  // namespace Physics2D
