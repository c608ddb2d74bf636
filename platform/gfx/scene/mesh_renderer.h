// MeshRenderer: draws the mesh of the MeshFilter on its object at the
// object's transform, sub-mesh i with material i (sub-meshes without a
// material are not drawn), each with the renderer's property block, sorted
// among the sprites by sorting layer and order. Each sub-mesh is one draw
// call. Without a mesh filter, a mesh or a material nothing is drawn.
// Main thread only.
#pragma once

#include "platform/gfx/scene/renderer.h"

namespace Gfx {

class MeshRenderer : public Renderer {
  public:
    MeshRenderer() = default;

    void CollectDraws(RenderCollector& collector) override;
};

}  // namespace Gfx
