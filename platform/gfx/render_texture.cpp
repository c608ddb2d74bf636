/*
 * Builds an offscreen drawing surface in the constructor: a colour texture with fixed storage, a
 * framebuffer around it and, on request, a depth renderbuffer, followed by a completeness check
 * and a clear. The order matters, because an attachment needs storage before the framebuffer can
 * be complete. Afterwards the object is either drawn into through its framebuffer, copied into a
 * Texture2D, or released.
 */
#include "platform/gfx/render_texture.h"

#include <cstdio>
#include <stdexcept>

#include "platform/gfx/device.h"
#include "platform/gfx/gfx_error.h"
#include "platform/gfx/gl_state.h"
#include "platform/gfx/texture_2d.h"

namespace Gfx {

RenderTexture::RenderTexture(int width, int height, TextureFormat format, bool depth,
                             std::string name)
    : Texture(width, height, format, std::move(name)), _hasDepth(depth) {
    detail::RequireDevice("RenderTexture");
    // Stays 0 if the query fails, and then the check below rejects every size.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width < 1 || height < 1 || width > maxSize || height > maxSize) {
        throw std::invalid_argument("render texture '" + _name + "' size " + std::to_string(width) +
                                    " x " + std::to_string(height) + " is out of range");
    }
    EnsureGlTexture();
    {
        detail::ScopedTexture2D bind(_texture.get());
        // Immutable storage with one mip level: size and format are fixed from here on, and level
        // 0 is the level attached below.
        glTexStorage2D(GL_TEXTURE_2D, 1, format == TextureFormat::R8 ? GL_R8 : GL_RGBA8, width,
                       height);
        MIRELO_GL_CHECK("glTexStorage2D");
        ApplySamplerState();
    }
    _framebuffer = detail::GlHandle::Make(detail::GlKind::Framebuffer);
    // Lives to the end of the constructor, so the attachments, the status check and the clears all
    // act on this framebuffer.
    detail::ScopedFramebuffer bind(_framebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture.get(), 0);
    if (depth) {
        _depthBuffer = detail::GlHandle::Make(detail::GlKind::Renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer.get());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  _depthBuffer.get());
    }
    MIRELO_GL_CHECK("RenderTexture framebuffer");
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%04X", status);
        throw GfxError("render texture '" + _name + "' framebuffer is incomplete (status " + hex +
                       ")");
    }
    // New storage holds undefined pixels; start from transparent black.
    const GLfloat clear[4] = {0, 0, 0, 0};
    glClearBufferfv(GL_COLOR, 0, clear);
    if (depth) {
        // 1 is the far end of the depth range.
        const GLfloat far = 1.0f;
        glClearBufferfv(GL_DEPTH, 0, &far);
    }
    MIRELO_GL_CHECK("RenderTexture clear");
}

RenderTexture::~RenderTexture() = default;

void RenderTexture::Release() {
    // The framebuffer goes first, so it is gone before its depth attachment is deleted.
    _framebuffer.Reset();
    _depthBuffer.Reset();
    Texture::Release();
}

std::shared_ptr<Texture2D> RenderTexture::ToTexture2D() {
    auto texture = std::make_shared<Texture2D>(_width, _height, _format, _name);
    texture->ReadPixels(*this, {0, 0, _width, _height});
    return texture;
}

}  // namespace Gfx
