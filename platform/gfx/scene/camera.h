// Camera: an orthographic view of the scene from its object's transform (it
// looks along the transform's forward, +z), drawn into its target texture or,
// without one, into the Device's screen. It clears first as its clear flags
// say, shows only the renderers whose object layer is in its culling mask,
// and runs the command buffers attached at each CameraEvent of its frame:
//
//   clear, BeforeOpaque, opaque renderers (queue <= 2500), AfterOpaque,
//   BeforeTransparent, transparent renderers, AfterTransparent,
//   AfterEverything
//
// Every enabled camera on a live object renders once per frame in the frame
// loop's Render phase, by ascending depth (equal depths in scene order);
// Render() draws one camera at once, also a disabled one.
//
// Screen points are pixels of the camera's target, (0, 0) its bottom-left
// corner; viewport points run (0, 0) to (1, 1) over the camera's rect. A z
// given with a screen or viewport point is the distance in front of the camera.
//
// Camera::main() is the first enabled camera marked as main camera
// (SetMainCamera) in allCameras() order, else the first enabled camera.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/gfx/command_buffer.h"
#include "platform/gfx/render_context.h"
#include "platform/gfx/view_params.h"

namespace Gfx {

struct Ray {
    Engine::Vector3 origin;
    Engine::Vector3 direction{0, 0, 1};
    Engine::Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Engine::Component {
  public:
    // Every layer.
    static constexpr int kEverything = -1;

    Camera() = default;
    ~Camera() override;

    bool orthographic() const { return true; }
    // Half the visible height in world units. Values below a small positive
    // minimum are raised to it (a zero size cannot be projected).
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size);

    // Width over height: the value given to SetAspect, else that of the pixel
    // rect on the target (the screen when there is no target texture).
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { _aspect.reset(); }

    float nearClipPlane() const { return _near; }
    void SetNearClipPlane(float value) { _near = value; }
    float farClipPlane() const { return _far; }
    void SetFarClipPlane(float value) { _far = value; }

    ClearFlags clearFlags() const { return _clearFlags; }
    void SetClearFlags(ClearFlags flags) { _clearFlags = flags; }
    Engine::Color backgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Engine::Color color) { _backgroundColor = color; }

    // Bit n set: objects on layer n are drawn.
    int cullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }
    bool ShowsLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((unsigned(_cullingMask) >> unsigned(layer)) & 1u);
    }

    float depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }

    // Null: the Device's screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }

    // The part of the target drawn into, normalized; (0, 0, 1, 1) is all of it.
    Engine::Rect rect() const { return _rect; }
    void SetRect(Engine::Rect rect) { _rect = rect; }
    RectInt pixelRect() const;
    int pixelWidth() const { return pixelRect().width; }
    int pixelHeight() const { return pixelRect().height; }
    // Size of the target in pixels (the screen's without a target texture).
    int targetWidth() const;
    int targetHeight() const;

    bool isMainCamera() const { return _mainCamera; }
    void SetMainCamera(bool value) { _mainCamera = value; }

    Engine::Matrix4x4 worldToCameraMatrix() const;
    Engine::Matrix4x4 projectionMatrix() const;
    // The view the camera draws with now (matrices, target, rect, clearing).
    ViewParams viewParams() const;

    Engine::Vector3 WorldToScreenPoint(Engine::Vector3 world) const;
    Engine::Vector3 ScreenToWorldPoint(Engine::Vector3 screen) const;
    Engine::Vector3 WorldToViewportPoint(Engine::Vector3 world) const;
    Engine::Vector3 ViewportToWorldPoint(Engine::Vector3 viewport) const;
    Engine::Vector3 ScreenToViewportPoint(Engine::Vector3 screen) const;
    Engine::Vector3 ViewportToScreenPoint(Engine::Vector3 viewport) const;
    // From the near plane at that point, along the camera's forward.
    Ray ScreenPointToRay(Engine::Vector3 screen) const;
    Ray ViewportPointToRay(Engine::Vector3 viewport) const;

    // Command buffers run at `event` in the order they were added; one buffer
    // may be attached at several events. Null buffers are ignored.
    void AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer);
    void RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer);
    void RemoveCommandBuffers(CameraEvent event);
    void RemoveAllCommandBuffers();
    std::vector<std::shared_ptr<CommandBuffer>> GetCommandBuffers(CameraEvent event) const;
    int commandBufferCount() const { return _commandBufferCount; }
    const CommandBufferAttachments& commandBuffers() const { return _buffers; }

    // Draws the camera now. Without a usable Device an error is logged once
    // and nothing is drawn.
    void Render();

    static Camera* main();
    // Enabled cameras on live objects, in rendering order.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return int(allCameras().size()); }

    void Awake() override;

  private:
    float _orthographicSize = 5.0f;
    std::optional<float> _aspect;
    float _near = 0.3f;
    float _far = 1000.0f;
    ClearFlags _clearFlags = ClearFlags::SolidColor;
    Engine::Color _backgroundColor = Engine::Color::black();
    int _cullingMask = kEverything;
    float _depth = 0.0f;
    std::shared_ptr<RenderTexture> _target;
    Engine::Rect _rect{0, 0, 1, 1};
    bool _mainCamera = false;
    CommandBufferAttachments _buffers;
    int _commandBufferCount = 0;
};

}  // namespace Gfx
