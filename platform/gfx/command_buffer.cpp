/*
 * Records render commands for later use and gives camera events printable names. Each recording
 * call appends at most one entry to the command list, so call order is list order, and nothing is
 * drawn here.
 */
#include "platform/gfx/command_buffer.h"

#include <algorithm>

namespace Gfx {

const char* CameraEventName(CameraEvent event) {
    switch (event) {
        case CameraEvent::BeforeOpaque:
            return "BeforeOpaque";
        case CameraEvent::AfterOpaque:
            return "AfterOpaque";
        case CameraEvent::BeforeTransparent:
            return "BeforeTransparent";
        case CameraEvent::AfterTransparent:
            return "AfterTransparent";
        case CameraEvent::AfterEverything:
            return "AfterEverything";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

void CommandBuffer::SetRenderTarget(std::shared_ptr<RenderTexture> target) {
    _commands.emplace_back(SetTarget{std::move(target)});
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor,
                                      Engine::Color backgroundColor, float depth) {
    _commands.emplace_back(ClearTarget{clearDepth, clearColor, backgroundColor, depth});
}

void CommandBuffer::DrawMesh(std::shared_ptr<Mesh> mesh, const Engine::Matrix4x4& matrix,
                             std::shared_ptr<Material> material, int subMesh, int pass,
                             const MaterialPropertyBlock* properties) {
    Draw draw;
    draw.mesh = std::move(mesh);
    draw.material = std::move(material);
    draw.matrix = matrix;
    draw.subMesh = subMesh;
    draw.pass = pass;
    // Without a block the optional stays empty; otherwise the draw keeps its own copy.
    if (properties) draw.properties = *properties;
    _commands.emplace_back(std::move(draw));
}

void CommandBuffer::DrawMeshInstanced(std::shared_ptr<Mesh> mesh, int subMesh,
                                      std::shared_ptr<Material> material, int pass,
                                      std::span<const Engine::Matrix4x4> matrices, int count,
                                      const MaterialPropertyBlock* properties) {
    // With 10 matrices, a count of -1 gives 10, 4 gives 4 and 25 gives 10.
    size_t n = count < 0 ? matrices.size() : std::min(matrices.size(), size_t(count));
    if (n == 0) return;
    Draw draw;
    draw.mesh = std::move(mesh);
    draw.material = std::move(material);
    draw.subMesh = subMesh;
    draw.pass = pass;
    if (properties) draw.properties = *properties;
    // Placement comes from instances for such a draw, so its matrix member is not set.
    draw.instanced = true;
    // The span does not own its matrices, so they are copied. n never exceeds its size, which
    // keeps the range valid.
    draw.instances.assign(matrices.begin(), matrices.begin() + std::ptrdiff_t(n));
    _commands.emplace_back(std::move(draw));
}

}  // namespace Gfx
