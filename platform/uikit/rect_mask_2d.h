// RectMask2D: clips the graphics below its object to its rect, for drawing
// (the triangles are cut on the CPU, so batching is kept) and for UI ray
// casts (points outside the rect hit nothing below it). Masks nest: a
// graphic shows only inside every mask above it.
#pragma once

#include "platform/engine/component.h"

namespace UiKit {

class RectMask2D : public Engine::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace UiKit
