// SceneRenderer: the per-runtime service that draws the scene components.
// Made by the first Camera or ParticleSystem to wake; from then on, each frame:
//
//   LateUpdate (order kParticleOrder, before the components' LateUpdate)
//       every ParticleSystem enabled on a live object is simulated
//   Render
//       every enabled Camera on a live object draws, by ascending depth
//
// A camera gathers the enabled renderers of live objects on the layers it
// shows (render_collector.h gives the order) and draws them through the
// sprite batcher. Drawing needs the runtime's Device (DeviceService): when
// none can be made the error is logged once and frames go on undrawn. A
// renderer or camera that throws is logged, naming it, and the others go on.
//
// Statistics of the last frame (all cameras) and of the last camera drawn
// are kept for tests and benchmarks. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/frame_loop.h"
#include "platform/gfx/fwd.h"
#include "platform/gfx/scene/fwd.h"

namespace Engine {
class Runtime;
}

namespace Gfx {

struct RenderStats {
    int cameras = 0;
    // Every draw call, command buffers' included.
    int drawCalls = 0;
    // Draw calls of the sorted renderer passes (sprite runs and meshes).
    int batches = 0;
    int sprites = 0;  // sprite quads, particles included
    int meshes = 0;   // mesh sub-mesh draws
    int commandBuffers = 0;
};

class SceneRenderer {
  public:
    static constexpr int kParticleOrder = -100;

    explicit SceneRenderer(Engine::Runtime& runtime);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // The current runtime's service (made on first use).
    static SceneRenderer& Current();

    // Every camera, as in the Render phase.
    void RenderFrame();
    // One camera now (Camera::Render).
    RenderStats RenderCamera(Camera& camera);
    // Every particle system, as in the LateUpdate phase.
    void SimulateParticles(double scaledDeltaTime, double unscaledDeltaTime);

    const RenderStats& lastFrameStats() const { return _frameStats; }
    const RenderStats& lastCameraStats() const { return _cameraStats; }

    // "Sprites/Default" on the current Device; null (logged) when it fails.
    std::shared_ptr<Material> defaultSpriteMaterial();
    // A one-unit white square sprite, for particles without their own.
    std::shared_ptr<Sprite> defaultParticleSprite();

  private:
    struct DeviceResources;

    Device* RequireDevice();
    DeviceResources* Resources();
    RenderStats Draw(Camera& camera, const std::vector<Renderer*>& renderers);

    Engine::Runtime& _runtime;
    Engine::FrameLoop::HookHandle _renderHook;
    Engine::FrameLoop::HookHandle _particleHook;
    std::unique_ptr<DeviceResources> _resources;
    RenderStats _frameStats;
    RenderStats _cameraStats;
    bool _deviceErrorLogged = false;
    bool _drawing = false;
};

}  // namespace Gfx
