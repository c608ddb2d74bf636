/*
 * Holds what textures share: facts about the pixel formats, the filter and wrap settings, and
 * binding to a texture unit. The setters make no GL calls; they mark the sampler state dirty, and
 * it is applied later while the texture is bound.
 */
#include "platform/gfx/texture.h"

#include "platform/gfx/device.h"
#include "platform/gfx/gl_api.h"

namespace Gfx {

int BytesPerPixel(TextureFormat format) {
    return format == TextureFormat::R8 ? 1 : 4;
}

const char* TextureFormatName(TextureFormat format) {
    return format == TextureFormat::R8 ? "R8" : "RGBA8";
}

Texture::Texture(int width, int height, TextureFormat format, std::string name)
    : _width(width), _height(height), _format(format), _name(std::move(name)) {}

void Texture::SetFilterMode(FilterMode mode) {
    if (mode != _filterMode) _samplerDirty = true;
    _filterMode = mode;
}

void Texture::SetWrapMode(TextureWrapMode mode) {
    if (mode != _wrapMode) _samplerDirty = true;
    _wrapMode = mode;
}

void Texture::Release() {
    _texture.Reset();
    _released = true;
    _samplerDirty = true;
}

void Texture::EnsureGlTexture() {
    if (!_texture) {
        _texture = detail::GlHandle::Make(detail::GlKind::Texture);
        // Filter and wrap are stored in the GL texture object, so a new one needs them set again.
        _samplerDirty = true;
    }
}

void Texture::Bind(unsigned unit) {
    // Fetched before the unit is selected, since this may upload and bind on whichever unit is
    // active.
    GLuint name = GlTexture();
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, name);
    if (name != 0 && _samplerDirty) ApplySamplerState();
}

void Texture::ApplySamplerState() {
    GLint filter = _filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = _wrapMode == TextureWrapMode::Repeat   ? GL_REPEAT
                 : _wrapMode == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                        : GL_CLAMP_TO_EDGE;
    // GL's default minifying filter expects mipmaps; a texture with only level 0 would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    MIRELO_GL_CHECK("glTexParameteri");
    _samplerDirty = false;
}

}  // namespace Gfx
