/*
 * Works out what an orthographic camera sees and leaves the drawing to SceneRenderer. Matrices,
 * pixel rect and aspect are derived from the transform, target and settings at each call, so a
 * change to any of these shows at once; viewParams() bundles them, and the conversions between
 * world and screen or viewport go through it. Attached command buffers are counted separately, and
 * each add or remove has to keep that count in step.
 */
#include "platform/gfx/scene/camera.h"

#include <algorithm>

#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/gfx/device.h"
#include "platform/gfx/device_service.h"
#include "platform/gfx/render_texture.h"
#include "platform/gfx/scene/scene_renderer.h"

namespace Gfx {

namespace {

// SetOrthographicSize(0) and SetOrthographicSize(-3) both store this value.
constexpr float kMinOrthographicSize = 1e-5f;

}  // namespace

Camera::~Camera() = default;

void Camera::Awake() {
    // The frame loop renders cameras once the scene renderer exists.
    SceneRenderer::Current();
}

void Camera::SetOrthographicSize(float size) {
    _orthographicSize = std::max(size, kMinOrthographicSize);
}

void Camera::SetAspect(float aspect) {
    // Zero, negative and NaN values all fail this test and act like ResetAspect().
    if (aspect > 0.0f) {
        _aspect = aspect;
    } else {
        _aspect.reset();
    }
}

// Falls back from the target to the Device's screen, then to the default options, so sizes and
// conversions have an answer even before a Device exists.
int Camera::targetWidth() const {
    if (_target) return _target->width();
    if (Device* device = Device::TryCurrent()) return device->screenWidth();
    return DeviceService::DefaultOptions().screenWidth;
}

int Camera::targetHeight() const {
    if (_target) return _target->height();
    if (Device* device = Device::TryCurrent()) return device->screenHeight();
    return DeviceService::DefaultOptions().screenHeight;
}

// Fills in only the viewport. Calling viewParams() here would recurse without end, since its
// projection needs aspect(), which needs this rect.
RectInt Camera::pixelRect() const {
    ViewParams params;
    params.viewport = _rect;
    return params.PixelRect(targetWidth(), targetHeight());
}

// With a 64 x 64 target and rect (0.5, 0, 0.5, 1) the pixels are 32 x 64, giving 0.5. An empty
// rect gives 1 instead of a division by zero.
float Camera::aspect() const {
    if (_aspect) return *_aspect;
    RectInt pixels = pixelRect();
    return pixels.height > 0 && pixels.width > 0 ? float(pixels.width) / float(pixels.height)
                                                 : 1.0f;
}

Engine::Matrix4x4 Camera::worldToCameraMatrix() const {
    return Ortho::View(transform().position(), transform().rotation());
}

Engine::Matrix4x4 Camera::projectionMatrix() const {
    return Ortho::Projection(_orthographicSize, aspect(), _near, _far);
}

ViewParams Camera::viewParams() const {
    ViewParams params;
    params.view = worldToCameraMatrix();
    params.projection = projectionMatrix();
    // Borrowed: the pointer holds only as long as something, normally this camera, keeps the
    // target alive.
    params.target = _target.get();
    params.viewport = _rect;
    params.clearFlags = _clearFlags;
    params.backgroundColor = _backgroundColor;
    // Without a Runtime the time keeps its default.
    if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent()) {
        params.time = float(runtime->loop().time());
    }
    return params;
}

Engine::Vector3 Camera::WorldToScreenPoint(Engine::Vector3 world) const {
    return viewParams().WorldToScreenPoint(world, targetWidth(), targetHeight());
}

Engine::Vector3 Camera::ScreenToWorldPoint(Engine::Vector3 screen) const {
    return viewParams().ScreenToWorldPoint(screen, targetWidth(), targetHeight());
}

Engine::Vector3 Camera::WorldToViewportPoint(Engine::Vector3 world) const {
    return viewParams().WorldToViewportPoint(world);
}

Engine::Vector3 Camera::ViewportToWorldPoint(Engine::Vector3 viewport) const {
    return viewParams().ViewportToWorldPoint(viewport);
}

// If the rect starts at pixel 32 and is 32 wide, screen x 48 becomes (48 - 32) / 32 = 0.5. The z
// distance passes through unchanged, and an empty side divides by 1.
Engine::Vector3 Camera::ScreenToViewportPoint(Engine::Vector3 screen) const {
    RectInt pixels = pixelRect();
    const float w = pixels.width > 0 ? float(pixels.width) : 1.0f;
    const float h = pixels.height > 0 ? float(pixels.height) : 1.0f;
    return {(screen.x - float(pixels.x)) / w, (screen.y - float(pixels.y)) / h, screen.z};
}

Engine::Vector3 Camera::ViewportToScreenPoint(Engine::Vector3 viewport) const {
    RectInt pixels = pixelRect();
    return {float(pixels.x) + viewport.x * float(pixels.width),
            float(pixels.y) + viewport.y * float(pixels.height), viewport.z};
}

Ray Camera::ScreenPointToRay(Engine::Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

// The given z is replaced by the near distance. In an orthographic view all rays are parallel, so
// only the origin depends on the point.
Ray Camera::ViewportPointToRay(Engine::Vector3 viewport) const {
    Ray ray;
    ray.origin = ViewportToWorldPoint({viewport.x, viewport.y, _near});
    ray.direction = transform().forward();
    return ray;
}

void Camera::AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer) {
    if (!buffer) return;
    _buffers.Add(event, std::move(buffer));
    ++_commandBufferCount;
}

// Lowers the count by what the list really lost, so removing a buffer that is not attached at this
// event changes nothing.
void Camera::RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer) {
    const size_t before = _buffers.At(event).size();
    _buffers.Remove(event, buffer.get());
    _commandBufferCount -= int(before - _buffers.At(event).size());
}

void Camera::RemoveCommandBuffers(CameraEvent event) {
    // Read before RemoveAll, which empties the list.
    _commandBufferCount -= int(_buffers.At(event).size());
    _buffers.RemoveAll(event);
}

void Camera::RemoveAllCommandBuffers() {
    _buffers.Clear();
    _commandBufferCount = 0;
}

// Returns a copy, so a caller may attach or remove buffers while going through it.
std::vector<std::shared_ptr<CommandBuffer>> Camera::GetCommandBuffers(CameraEvent event) const {
    return _buffers.At(event);
}

void Camera::Render() {
    SceneRenderer::Current().RenderCamera(*this);
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    for (Camera* camera : Engine::FindObjectsOfType<Camera>()) {
        if (camera->enabled()) cameras.push_back(camera);
    }
    // The stable sort keeps equal depths in the order found: A, B, C with depths 0, 1, 0 come out
    // as A, C, B.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return cameras;
}

// Searches the depth-sorted list, so of two marked cameras the one with the lower depth wins. Null
// when no camera is enabled.
Camera* Camera::main() {
    std::vector<Camera*> cameras = allCameras();
    for (Camera* camera : cameras) {
        if (camera->isMainCamera()) return camera;
    }
    return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace Gfx
