// Issues draws on the Device: binds a view's target and viewport, clears it,
// runs command buffers, and draws meshes (plain or instanced) with a
// material, an optional property block and the view's matrices.
//
// A RenderContext saves the GL state it changes when made and restores it
// when destroyed, so one can be opened anywhere on the main thread. Between
// draws it skips state that is already set. A draw that cannot happen (a
// material without shader, a pass the shader lacks, a released target) is
// logged once and skipped; the frame goes on.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/math.h"
#include "platform/gfx/command_buffer.h"
#include "platform/gfx/fwd.h"
#include "platform/gfx/view_params.h"

namespace Gfx {

class RenderContext {
  public:
    // On the current Device; throws NoDeviceError or GfxError off the main thread.
    RenderContext();
    explicit RenderContext(Device& device);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // Binds the view's target and viewport and clears as its flags say.
    void BeginView(const ViewParams& view);
    const ViewParams& view() const { return _view; }

    // Null: back to the view's target and viewport. A render texture is drawn
    // whole (its full size is the viewport).
    void SetRenderTarget(RenderTexture* target);
    RenderTexture* currentTarget() const { return _target; }
    // Clears the current viewport.
    void ClearRenderTarget(bool clearDepth, bool clearColor, Engine::Color color,
                           float depth = 1.0f);

    void DrawMesh(Mesh& mesh, const Engine::Matrix4x4& matrix, const Material& material,
                  int subMesh = 0, int pass = 0, const MaterialPropertyBlock* properties = nullptr);
    // `count` instances (at most matrices.size()).
    void DrawMeshInstanced(Mesh& mesh, int subMesh, const Material& material, int pass,
                           std::span<const Engine::Matrix4x4> matrices, int count,
                           const MaterialPropertyBlock* properties = nullptr);

    // Runs the buffer's commands in order; the target current before it is
    // current again afterwards.
    void Execute(const CommandBuffer& buffer);

    // Draw calls issued through this context.
    int drawCalls() const { return _drawCalls; }

    // Internal, for batchers: one draw of a range of a sub-mesh's indices
    // (count 0: the whole sub-mesh), with `mainTexture` (when set) bound as
    // "_MainTex" over the block's and the material's.
    struct DrawRequest {
        Mesh* mesh = nullptr;
        int subMesh = 0;
        size_t firstIndex = 0;
        size_t indexCount = 0;
        const Material* material = nullptr;
        int pass = 0;
        const MaterialPropertyBlock* properties = nullptr;
        Texture* mainTexture = nullptr;
        Engine::Matrix4x4 matrix;
        std::span<const Engine::Matrix4x4> instances;
        bool instanced = false;
    };
    bool Draw(const DrawRequest& request);

  private:
    struct SavedState;
    void BindTarget(RenderTexture* target, bool useViewViewport);
    void ApplyMaterialState(const Material& material);
    void ApplyProperties(const Shader& shader, const DrawRequest& request);

    Device& _device;
    std::unique_ptr<SavedState> _saved;
    ViewParams _view;
    RenderTexture* _viewTarget = nullptr;
    RenderTexture* _target = nullptr;
    RectInt _viewport;
    bool _targetUsable = false;
    int _drawCalls = 0;
    // Draw state last set, so repeated draws skip it (-1: unknown).
    unsigned _program = 0;
    int _blend = -1;
    int _depthTest = -1;
    int _depthWrite = -1;
};

// The command buffers attached to one camera, by the point of its frame where
// they run. A buffer may be attached at several points.
class CommandBufferAttachments {
  public:
    void Add(CameraEvent event, std::shared_ptr<CommandBuffer> buffer);
    void Remove(CameraEvent event, const CommandBuffer* buffer);
    void RemoveAll(CameraEvent event);
    void Clear() { _attached.clear(); }
    std::vector<std::shared_ptr<CommandBuffer>> At(CameraEvent event) const;
    // Executes the buffers attached at `event`, in the order they were added.
    void Run(CameraEvent event, RenderContext& context) const;

  private:
    std::vector<std::pair<CameraEvent, std::shared_ptr<CommandBuffer>>> _attached;
};

}  // namespace Gfx
