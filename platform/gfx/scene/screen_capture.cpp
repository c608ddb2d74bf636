/*
 * Reads rendered pixels back into CPU textures, either from the Device's screen or from a camera.
 * A camera capture points the camera at a temporary target, renders at once, restores the camera's
 * own target and then reads the temporary one. CaptureScreenshot turns standard exceptions into a
 * logged error and false, while the functions that return textures let them through.
 */
#include "platform/gfx/scene/screen_capture.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/engine/file_util.h"
#include "platform/engine/log.h"
#include "platform/gfx/device.h"
#include "platform/gfx/render_texture.h"
#include "platform/gfx/scene/camera.h"
#include "platform/gfx/texture_2d.h"

namespace Gfx::ScreenCapture {

namespace {

// Lowercases its own copy of the text, so "SHOT.JPG" matches ".jpg"; the suffix itself must be
// given in lower case. The unsigned char parameter matters because std::tolower is undefined for
// negative values, which bytes above 127 become where char is signed.
bool EndsWith(std::string text, std::string_view suffix) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text.ends_with(suffix);
}

// Puts the camera's own target back however the drawing ends.
class TargetSwap {
  public:
    // The old target is saved in the initialiser list, before the body replaces it. It may be
    // null, for a camera that draws to the screen, and null is then what the destructor puts back.
    TargetSwap(Camera& camera, std::shared_ptr<RenderTexture> target)
        : _camera(camera), _previous(camera.targetTexture()) {
        _camera.SetTargetTexture(std::move(target));
    }
    ~TargetSwap() { _camera.SetTargetTexture(std::move(_previous)); }
    TargetSwap(const TargetSwap&) = delete;
    TargetSwap& operator=(const TargetSwap&) = delete;

  private:
    Camera& _camera;
    std::shared_ptr<RenderTexture> _previous;
};

}  // namespace

std::shared_ptr<Texture2D> CaptureScreenshotAsTexture() {
    auto texture = Device::Current().CaptureScreen();
    texture->SetName("Screenshot");
    return texture;
}

bool CaptureScreenshot(const std::string& path, int jpegQuality) {
    // Capture, encoding and writing share one try, so a failure in any of them ends in the same
    // log line.
    try {
        auto texture = CaptureScreenshotAsTexture();
        const bool jpeg = EndsWith(path, ".jpg") || EndsWith(path, ".jpeg");
        Engine::WriteFileAtomically(
            path, jpeg ? texture->EncodeToJPG(jpegQuality) : texture->EncodeToPNG());
        return true;
    } catch (const std::exception& error) {
        Engine::Log::Error("[gfx] screenshot '" + path + "' was not written: " + error.what());
        return false;
    }
}

std::shared_ptr<Texture2D> CaptureCamera(Camera& camera, int width, int height,
                                         TextureFormat format) {
    if (width < 1 || height < 1) {
        throw std::invalid_argument("CaptureCamera of " + camera.DebugName() + ": size " +
                                    std::to_string(width) + " x " + std::to_string(height) +
                                    " is empty");
    }
    auto target = std::make_shared<RenderTexture>(width, height, TextureFormat::RGBA8, true,
                                                  "camera capture");
    {
        // The inner block ends the swap before the read-back, so the camera is already on its own
        // target if the steps below throw. The local target still holds the drawn pixels.
        TargetSwap swap(camera, target);
        camera.Render();
    }
    auto texture = std::make_shared<Texture2D>(width, height, format, "Screenshot");
    texture->ReadPixels(*target, {0, 0, width, height});
    return texture;
}

std::shared_ptr<Texture2D> CaptureCameraRect(Camera& camera, RectInt rect) {
    if (rect.width < 1 || rect.height < 1) {
        throw std::invalid_argument("CaptureCameraRect of " + camera.DebugName() +
                                    ": the rect is empty");
    }
    Device& device = Device::Current();
    // Matching the screen's size makes rect count in screen pixels: {24, 10, 16, 5} reads columns
    // 24 to 39 and rows 10 to 14.
    auto target = std::make_shared<RenderTexture>(device.screenWidth(), device.screenHeight(),
                                                  TextureFormat::RGBA8, true, "camera capture");
    {
        TargetSwap swap(camera, target);
        camera.Render();
    }
    auto texture =
        std::make_shared<Texture2D>(rect.width, rect.height, TextureFormat::RGBA8, "Screenshot");
    texture->ReadPixels(*target, rect);
    return texture;
}

}  // namespace Gfx::ScreenCapture
