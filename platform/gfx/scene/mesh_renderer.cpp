/*
 * Queues one draw for each sub-mesh that has a material, reading the mesh from the filter on the
 * same object. Filter, mesh and materials are looked up on each call, so a swapped one counts from
 * the next collection.
 */
#include "platform/gfx/scene/mesh_renderer.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/gfx/material.h"
#include "platform/gfx/scene/mesh_filter.h"
#include "platform/gfx/scene/render_collector.h"

namespace Gfx {

void MeshRenderer::CollectDraws(RenderCollector& collector) {
    MeshFilter* filter = GetComponent<MeshFilter>();
    Mesh* mesh = filter ? filter->mesh().get() : nullptr;
    if (!mesh || mesh->vertexCount() == 0) return;
    const Engine::Matrix4x4& matrix = transform().localToWorldMatrix();
    const Engine::Vector3 position = matrix.MultiplyPoint(mesh->bounds().center());
    // With 3 sub-meshes and 2 materials, min(3, 2) leaves sub-meshes 0 and 1; surplus materials
    // are ignored.
    const int subMeshes = std::min(mesh->subMeshCount(), int(materials().size()));
    for (int i = 0; i < subMeshes; ++i) {
        const Material* mat = materials()[size_t(i)].get();
        if (!mat) continue;
        collector.AddMesh(*mesh, i, *mat, matrix, propertyBlock(),
                          collector.KeyFor(*this, position, mat->renderQueue()),
                          mat->renderQueue());
    }
}

}  // namespace Gfx
