// A texture that GL draws into: a colour attachment (RGBA8 or R8) with an
// optional 24-bit depth buffer, bound as a render target by command buffers
// and render contexts, sampled like any texture, and read back into a
// Texture2D. The Device's screen is one of these.
//
// Main thread only; the GL objects are made by the constructor.
#pragma once

#include <memory>
#include <string>

#include "platform/gfx/texture.h"

namespace Gfx {

class RenderTexture : public Texture {
  public:
    // Throws std::invalid_argument for a size below 1 or above the GL limit,
    // GfxError when the framebuffer is incomplete, NoDeviceError without a Device.
    RenderTexture(int width, int height, TextureFormat format = TextureFormat::RGBA8,
                  bool depth = false, std::string name = {});
    ~RenderTexture() override;

    bool hasDepth() const { return _hasDepth; }

    // The framebuffer to draw into; 0 once released.
    unsigned GlFramebuffer() const { return _framebuffer.get(); }
    unsigned GlTexture() override { return _texture.get(); }

    // Frees the GL objects now; drawing into or sampling the texture then does nothing.
    void Release() override;

    // The whole texture read back into a new CPU texture of the same format.
    std::shared_ptr<Texture2D> ToTexture2D();

  private:
    bool _hasDepth;
    detail::GlHandle _framebuffer;
    detail::GlHandle _depthBuffer;
};

}  // namespace Gfx
