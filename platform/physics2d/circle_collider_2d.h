// CircleCollider2D: a circle of `radius` around the offset, in the object's
// local x-y plane. The centre follows the transform; the circle stays round
// under a non-uniform scale, its radius scaled by the larger of the world
// scale's x and y sizes.
#pragma once

#include "platform/physics2d/collider_2d.h"

namespace Physics2D {

class CircleCollider2D final : public Collider2D {
  public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius, Engine::Vector2 offset = {});

    // Local radius, default 0.5. A negative or non-finite value is refused
    // with a logged warning and the radius is kept. Radius 0 contains nothing.
    float radius() const { return _radius; }
    void SetRadius(float value);

    // The world centre and radius.
    Engine::Vector2 worldCenter() const;
    float worldRadius() const;

    bool OverlapPoint(Engine::Vector2 worldPoint) const override;
    Engine::Rect bounds() const override;

  private:
    float _radius = 0.5f;
};

}  // namespace Physics2D
