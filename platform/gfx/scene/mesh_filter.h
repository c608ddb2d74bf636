// MeshFilter: the mesh a MeshRenderer on the same object draws. The mesh is
// shared (mesh and sharedMesh are the same object). Main thread only.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/gfx/mesh.h"

namespace Gfx {

class MeshFilter : public Engine::Component {
  public:
    MeshFilter() = default;

    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

  private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace Gfx
