// Screen capture: the pixels of the Device's screen, or of a camera drawn into
// a temporary target, read back into a CPU texture (RGBA8, bottom row first)
// that the caller owns and may encode with EncodeToPNG / EncodeToJPG. The
// returned texture's pixels are on the CPU only; it uploads when drawn.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/gfx/fwd.h"
#include "platform/gfx/texture.h"

namespace Gfx {

class Camera;

namespace ScreenCapture {

// The screen as the last frame left it. Throws NoDeviceError without a Device.
std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();

// Writes the screen to `path`: JPEG when it ends in ".jpg" or ".jpeg", PNG
// otherwise. False, with a logged error naming the path, when it fails.
bool CaptureScreenshot(const std::string& path, int jpegQuality = 90);

// Draws `camera` into a new width x height target with a depth buffer and
// reads it back whole. The camera's own target is put back afterwards.
// Throws std::invalid_argument for a size below 1 (or above the GL limit).
std::shared_ptr<Texture2D> CaptureCamera(Camera& camera, int width, int height,
                                         TextureFormat format = TextureFormat::RGBA8);

// Draws `camera` into a target of the screen's size and reads `rect` of it
// into a texture of the rect's size, at (0, 0); the part of the rect outside
// the screen stays transparent black. Throws std::invalid_argument for an
// empty rect.
std::shared_ptr<Texture2D> CaptureCameraRect(Camera& camera, RectInt rect);

}  // namespace ScreenCapture
}  // namespace Gfx
