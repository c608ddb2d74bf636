// Collider2D: the base of the 2D shapes that ray casts and pointer events
// find. A collider lies in the world plane z = its object's world z; its
// shape is given in the object's local x-y plane and follows the transform
// (position, rotation about z, scale; mirrored by a negative scale).
//
// A collider takes part in queries while it is enabled and its object is
// active in a loaded scene; it is on its object's layer. Triggers are found
// like solid colliders: nothing here simulates bodies, so the flag is only
// carried for the code that reads it.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics2d/ray.h"

namespace Physics2D {

class Collider2D : public Engine::Component {
  public:
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool value) { _isTrigger = value; }

    // The shape's centre in the object's local space. A non-finite value is
    // refused with a logged warning and the offset is kept.
    Engine::Vector2 offset() const { return _offset; }
    void SetOffset(Engine::Vector2 value);

    int layer() const;
    // Enabled, and its object active in a loaded scene.
    bool isQueryable() const { return isActiveAndEnabled(); }

    // Geometry against the current transform, whatever the enabled state and
    // layer (the queries in physics2d.h add those filters). The world z of
    // the object is ignored: points are in the x-y plane.
    virtual bool OverlapPoint(Engine::Vector2 worldPoint) const = 0;
    // The world x-y rectangle around the shape; empty, at the shape's
    // centre, for a shape of no size.
    virtual Engine::Rect bounds() const = 0;

    // The world z of the collider's plane.
    float planeZ() const;
    // Where the ray crosses the collider's plane inside its shape, at a
    // distance in [0, maxDistance] along the ray's (normalized) direction. A
    // ray parallel to the plane, with a zero or non-finite direction, or a
    // maxDistance that is negative or NaN, hits nothing.
    bool IntersectRay(const Ray& ray, float maxDistance, float& distance,
                      Engine::Vector2& point) const;

  protected:
    Collider2D() = default;

    // The object's local x-y plane mapped to the world x-y plane.
    struct Affine2D {
        float a = 1, b = 0, c = 0, d = 1;  // [a b; c d] times (x, y)
        Engine::Vector2 t;

        Engine::Vector2 Apply(Engine::Vector2 p) const {
            return {a * p.x + b * p.y + t.x, c * p.x + d * p.y + t.y};
        }
        // False when the map collapses the plane (a zero scale).
        bool TryInvert(Engine::Vector2 world, Engine::Vector2& local) const;
    };
    Affine2D WorldAffine() const;

  private:
    Engine::Vector2 _offset;
    bool _isTrigger = false;
};

}  // namespace Physics2D
