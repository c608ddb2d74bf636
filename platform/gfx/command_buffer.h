// A recorded list of render commands (set target, clear, draw mesh, draw mesh
// instanced) that a camera runs later, at a named point of its frame, with
// its own view and projection. Recording copies the matrices and property
// blocks, so callers may reuse theirs right away; meshes, materials and
// targets are shared and must stay valid until the buffer runs.
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/math.h"
#include "platform/gfx/property_sheet.h"

namespace Gfx {

// Where in a camera's frame its attached command buffers run.
enum class CameraEvent {
    BeforeOpaque,
    AfterOpaque,
    BeforeTransparent,
    AfterTransparent,
    AfterEverything,
};

const char* CameraEventName(CameraEvent event);

class CommandBuffer {
  public:
    struct SetTarget {
        std::shared_ptr<RenderTexture> target;  // null: the running view's target
    };
    struct ClearTarget {
        bool clearDepth = false;
        bool clearColor = true;
        Engine::Color color = Engine::Color::clear();
        float depth = 1.0f;
    };
    struct Draw {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        Engine::Matrix4x4 matrix;
        int subMesh = 0;
        int pass = 0;
        std::optional<MaterialPropertyBlock> properties;
        bool instanced = false;
        std::vector<Engine::Matrix4x4> instances;
    };
    using Command = std::variant<SetTarget, ClearTarget, Draw>;

    explicit CommandBuffer(std::string name = {}) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Drops every recorded command.
    void Clear() { _commands.clear(); }
    size_t commandCount() const { return _commands.size(); }
    const std::vector<Command>& commands() const { return _commands; }

    // Draws that follow go to `target` (its whole size is the viewport); null
    // goes back to the running view's target and viewport.
    void SetRenderTarget(std::shared_ptr<RenderTexture> target);
    void ClearRenderTarget(bool clearDepth, bool clearColor, Engine::Color backgroundColor,
                           float depth = 1.0f);
    void DrawMesh(std::shared_ptr<Mesh> mesh, const Engine::Matrix4x4& matrix,
                  std::shared_ptr<Material> material, int subMesh = 0, int pass = 0,
                  const MaterialPropertyBlock* properties = nullptr);
    // `count` instances (all of `matrices` when negative; at most its size),
    // each placed by its matrix (a_InstanceMatrix in the shader). Per-instance
    // values travel as array properties of the block, indexed in the shader
    // by gl_InstanceID. Nothing is recorded for zero instances.
    void DrawMeshInstanced(std::shared_ptr<Mesh> mesh, int subMesh,
                           std::shared_ptr<Material> material, int pass,
                           std::span<const Engine::Matrix4x4> matrices, int count = -1,
                           const MaterialPropertyBlock* properties = nullptr);

  private:
    std::string _name;
    std::vector<Command> _commands;
};

}  // namespace Gfx
