/*
 * Simulates particles and draws cameras from two frame-loop hooks. For each camera, Draw lets the
 * visible renderers fill an opaque and a transparent batcher, then flushes both between the
 * camera's command buffers. The batchers and default assets belong to one Device and are reached
 * through Resources(), which replaces them when the Device's generation changes. Because the
 * cameras share those batchers, draws cannot nest and a failed draw has to empty them.
 */
#include "platform/gfx/scene/scene_renderer.h"

#include <exception>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/gfx/device.h"
#include "platform/gfx/device_service.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_context.h"
#include "platform/gfx/scene/camera.h"
#include "platform/gfx/scene/particle_system.h"
#include "platform/gfx/scene/render_collector.h"
#include "platform/gfx/scene/renderer.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_batcher.h"
#include "platform/gfx/texture_2d.h"

namespace Gfx {

// What drawing keeps on one Device: GL buffers and default materials die
// with their Device, so a new Device gets new ones.
struct SceneRenderer::DeviceResources {
    // The Device generation these were made for; Resources() compares it on each call.
    uint64_t generation = 0;
    SpriteBatcher opaque;
    SpriteBatcher transparent;
    std::shared_ptr<Material> spriteMaterial;
    std::shared_ptr<Sprite> particleSprite;
};

SceneRenderer::SceneRenderer(Engine::Runtime& runtime) : _runtime(runtime) {
    Engine::FrameLoop& loop = runtime.loop();
    _particleHook = loop.AddHook(
        Engine::Phase::LateUpdate,
        [this, &loop] { SimulateParticles(loop.deltaTime(), loop.unscaledDeltaTime()); },
        kParticleOrder);
    _renderHook = loop.AddHook(Engine::Phase::Render, [this] { RenderFrame(); });
}

SceneRenderer::~SceneRenderer() {
    // Both hooks capture this. The handles are declared before _resources, so left to member
    // destruction they would outlive it; resetting them here ends the callbacks while the object
    // is still whole.
    _renderHook.Reset();
    _particleHook.Reset();
}

SceneRenderer& SceneRenderer::Current() {
    return Engine::Runtime::Current().Service<SceneRenderer>();
}

Device* SceneRenderer::RequireDevice() {
    // After one failure the service is not asked again, but a Device that has become current by
    // another route is still picked up.
    if (_deviceErrorLogged) return Device::TryCurrent();
    try {
        return &_runtime.Service<DeviceService>().device();
    } catch (const std::exception& error) {
        // Not retried every frame: making a display is slow and fails the same way.
        _deviceErrorLogged = true;
        Engine::Log::Error(std::string("[gfx] no Device to draw the scene with; cameras draw "
                                       "nothing: ") +
                           error.what());
        return nullptr;
    }
}

SceneRenderer::DeviceResources* SceneRenderer::Resources() {
    Device* device = RequireDevice();
    if (!device) return nullptr;
    // Compared by generation and not by address, since a new Device may be allocated where the old
    // one stood. Replacing the bundle invalidates pointers returned earlier, so callers fetch it
    // anew for each use.
    if (!_resources || _resources->generation != device->generation()) {
        _resources = std::make_unique<DeviceResources>();
        _resources->generation = device->generation();
    }
    return _resources.get();
}

std::shared_ptr<Material> SceneRenderer::defaultSpriteMaterial() {
    DeviceResources* resources = Resources();
    if (!resources) return nullptr;
    if (!resources->spriteMaterial) {
        // A failed shader still gives a material: it draws nothing and says so once.
        resources->spriteMaterial = std::make_shared<Material>(
            Device::Current().TryFindShader("Sprites/Default"), "Sprites-Default");
    }
    return resources->spriteMaterial;
}

std::shared_ptr<Sprite> SceneRenderer::defaultParticleSprite() {
    DeviceResources* resources = Resources();
    if (!resources) return nullptr;
    if (!resources->particleSprite) {
        resources->particleSprite = Sprite::FromTexture(Device::Current().whiteTexture(), 1.0f);
    }
    return resources->particleSprite;
}

void SceneRenderer::SimulateParticles(double scaledDeltaTime, double unscaledDeltaTime) {
    for (ParticleSystem* system : Engine::FindObjectsOfType<ParticleSystem>()) {
        if (!system->enabled()) continue;
        try {
            system->Simulate(
                float(system->main().useUnscaledTime ? unscaledDeltaTime : scaledDeltaTime));
        } catch (...) {
            Engine::Log::Exception(std::current_exception(),
                                   "[gfx] simulating " + system->DebugName());
        }
    }
}

void SceneRenderer::RenderFrame() {
    RenderStats total;
    std::vector<Camera*> cameras = Camera::allCameras();
    if (!cameras.empty()) {
        // Gathered once and shared by the frame's cameras; Draw tests each renderer's state and
        // layer again for each camera.
        const std::vector<Renderer*> renderers = Engine::FindObjectsOfType<Renderer>();
        for (Camera* camera : cameras) {
            RenderStats stats = Draw(*camera, renderers);
            total.cameras += stats.cameras;
            total.drawCalls += stats.drawCalls;
            total.batches += stats.batches;
            total.sprites += stats.sprites;
            total.meshes += stats.meshes;
            total.commandBuffers += stats.commandBuffers;
        }
    }
    // Stored even when there are no cameras, so the totals drop to zero instead of keeping an
    // earlier frame's.
    _frameStats = total;
}

RenderStats SceneRenderer::RenderCamera(Camera& camera) {
    return Draw(camera, Engine::FindObjectsOfType<Renderer>());
}

RenderStats SceneRenderer::Draw(Camera& camera, const std::vector<Renderer*>& renderers) {
    RenderStats stats;
    // Reached when something run by a draw, such as a command buffer or CollectDraws, renders
    // another camera. Going on would mix its draws into the outer camera's half-filled batchers.
    // The caller gets zero stats and _cameraStats is left as it was.
    if (_drawing) {
        Engine::Log::Error("[gfx] " + camera.DebugName() +
                           " was asked to render while another camera draws; skipped");
        return stats;
    }
    DeviceResources* resources = Resources();
    if (!resources) return stats;
    Device& device = Device::Current();
    const std::shared_ptr<Material> spriteMaterial = defaultSpriteMaterial();
    const std::shared_ptr<Sprite> particleSprite = defaultParticleSprite();
    const int drawCallsBefore = device.stats().drawCalls;
    stats.cameras = 1;
    _drawing = true;
    try {
        RenderContext context(device);
        context.BeginView(camera.viewParams());

        const Engine::Transform& eye = camera.transform();
        RenderCollector collector(resources->opaque, resources->transparent,
                                  {eye.position(), eye.rotation(), eye.forward()}, spriteMaterial,
                                  particleSprite);
        // This loop only fills the batchers. Flushing waits until all renderers have been visited,
        // so that sorting covers the whole set.
        for (Renderer* renderer : renderers) {
            if (!renderer->isActiveAndEnabled() ||
                !camera.ShowsLayer(renderer->gameObject().layer())) {
                continue;
            }
            // A failure here costs one renderer and not the camera. Nothing in this loop takes
            // back draws the renderer had already added before it threw.
            try {
                renderer->CollectDraws(collector);
            } catch (...) {
                Engine::Log::Exception(std::current_exception(),
                                       "[gfx] drawing " + renderer->DebugName());
            }
        }

        const CommandBufferAttachments& buffers = camera.commandBuffers();
        auto run = [&](CameraEvent event) {
            // Counted before running, so buffers of an event that throws partway are still
            // included.
            stats.commandBuffers += int(buffers.At(event).size());
            buffers.Run(event, context);
        };
        // Opaque draws go first so that transparent ones can blend over them. The flushes sit
        // between their Before and After events, which lets a command buffer rely on what has been
        // drawn by then.
        run(CameraEvent::BeforeOpaque);
        stats.batches += resources->opaque.Flush(context);
        run(CameraEvent::AfterOpaque);
        run(CameraEvent::BeforeTransparent);
        stats.batches += resources->transparent.Flush(context);
        run(CameraEvent::AfterTransparent);
        run(CameraEvent::AfterEverything);
        // Set only when the whole pass succeeds: after an exception sprites and meshes stay 0,
        // though batches and drawCalls may not.
        stats.sprites = collector.sprites();
        stats.meshes = collector.meshes();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[gfx] rendering " + camera.DebugName());
        // The batchers outlive this call, so leftovers would otherwise show up in the next
        // camera's picture.
        resources->opaque.Clear();
        resources->transparent.Clear();
    }
    // Reached after a failure too, because the handler above swallows the exception. Left true, it
    // would make every later Draw be skipped.
    _drawing = false;
    // The Device's counter runs across cameras, so the difference is this camera's share: 12
    // before and 19 after gives 7, command buffers included.
    stats.drawCalls = device.stats().drawCalls - drawCallsBefore;
    _cameraStats = stats;
    return stats;
}

}  // namespace Gfx
