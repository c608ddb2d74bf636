/*
 * Renders the camera on the component's own object into a temporary target and returns the pixels
 * as a picture in CPU memory. TakeScreenshot checks camera, size and device before it changes
 * anything, so a refused call leaves the camera as it was. The camera is switched on for a single
 * render and is off afterwards, even if it was on before.
 */
#include "ui/screen/screenshot_camera_controller.h"

#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/gfx/device.h"
#include "platform/gfx/render_texture.h"
#include "platform/gfx/scene/camera.h"
#include "platform/gfx/texture_2d.h"

namespace Mirelo {

namespace {
constexpr const char* kPrefix = "[ScreenshotCameraController] ";
}  // namespace

Gfx::Camera* ScreenshotCameraController::camera() {
    // A failed lookup is not remembered, so a camera added later is still found.
    if (!_lazyCamera) _lazyCamera = GetComponent<Gfx::Camera>();
    return _lazyCamera.Get();
}

void ScreenshotCameraController::SetCameraSize(float orthographicSize) {
    if (Gfx::Camera* cam = camera())
        cam->SetOrthographicSize(orthographicSize);
    else
        Engine::Log::Error(std::string(kPrefix) + "no camera on " + DebugName());
}

std::shared_ptr<Gfx::Texture2D> ScreenshotCameraController::TakeScreenshot(
    Engine::Vector2Int size) {
    Gfx::Camera* cam = camera();
    if (!cam) {
        Engine::Log::Error(std::string(kPrefix) + "no camera on " + DebugName());
        return nullptr;
    }
    if (size.x < 1 || size.y < 1) {
        Engine::Log::Error(std::string(kPrefix) + "refused a screenshot of " +
                           std::to_string(size.x) + " x " + std::to_string(size.y));
        return nullptr;
    }
    if (!Gfx::Device::TryCurrent()) {
        Engine::Log::Error(std::string(kPrefix) + "no GL device to render with");
        return nullptr;
    }

    cam->SetEnabled(true);
    auto target = std::make_shared<Gfx::RenderTexture>(size.x, size.y, Gfx::TextureFormat::RGBA8,
                                                       /*depth=*/true, "ScreenshotTarget");
    auto picture =
        std::make_shared<Gfx::Texture2D>(size.x, size.y, Gfx::TextureFormat::RGBA8, "Screenshot");
    cam->SetTargetTexture(target);
    cam->Render();
    // The pixels must be copied out before the target is released.
    picture->ReadPixels(*target, {0, 0, size.x, size.y});
    // Detached first, so the camera does not keep a released target.
    cam->SetTargetTexture(nullptr);
    target->Release();
    cam->SetEnabled(false);

    // A colour-only picture: whatever alpha the scene left is not part of it.
    std::vector<uint8_t> pixels = picture->pixelData();
    // RGBA8 has four bytes a pixel, with alpha at 3, 7, 11 and so on.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    picture->SetPixelData(std::move(pixels));
    return picture;
}

}  // namespace Mirelo
