// BoxCollider2D: a rectangle of `size` centred on the offset, in the object's
// local x-y plane; rotated and scaled with the transform, so under a rotated
// parent with a non-uniform scale it becomes the parallelogram it looks like.
#pragma once

#include "platform/physics2d/collider_2d.h"

namespace Physics2D {

class BoxCollider2D final : public Collider2D {
  public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Engine::Vector2 size, Engine::Vector2 offset = {});

    // Local width and height, default 1 x 1. A negative or non-finite value is
    // refused with a logged warning and the size is kept. A size of zero on
    // either axis contains nothing.
    Engine::Vector2 size() const { return _size; }
    void SetSize(Engine::Vector2 value);

    bool OverlapPoint(Engine::Vector2 worldPoint) const override;
    Engine::Rect bounds() const override;

  private:
    Engine::Vector2 _size{1, 1};
};

}  // namespace Physics2D
