/*
 * Keeps a texture's pixels in CPU memory and copies them to GL on demand. Edits, decoding and
 * read-back change only the byte vector and set the dirty flag; GlTexture, which Bind calls, then
 * uploads if needed. The size last given to GL is remembered separately, so an upload can tell
 * whether the storage must be allocated again. The vector's length has to match width, height and
 * format, because the pixel loops index it without further checks.
 */
#include "platform/gfx/texture_2d.h"

#include <algorithm>
#include <stdexcept>

#include "platform/gfx/device.h"
#include "platform/gfx/gfx_error.h"
#include "platform/gfx/gl_state.h"
#include "platform/gfx/image_codec.h"
#include "platform/gfx/render_texture.h"

namespace Gfx {

namespace {

void CheckSize(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxImageSize || height > kMaxImageSize) {
        throw std::invalid_argument("texture size " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is out of range");
    }
}

GLenum GlFormat(TextureFormat format) {
    return format == TextureFormat::R8 ? GL_RED : GL_RGBA;
}
GLint GlInternalFormat(TextureFormat format) {
    return format == TextureFormat::R8 ? GL_R8 : GL_RGBA8;
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, std::string name)
    : Texture(width, height, format, std::move(name)) {
    // Checked before the allocation below, where a negative size cast to size_t would become huge.
    CheckSize(width, height);
    _pixels.assign(size_t(width) * size_t(height) * size_t(BytesPerPixel(format)), 0);
}

std::shared_ptr<Texture2D> Texture2D::FromImage(std::span<const uint8_t> bytes, std::string name,
                                                TextureFormat format) {
    DecodedImage image = DecodeImage(bytes, name, format);
    auto texture = std::make_shared<Texture2D>(image.width, image.height, format, std::move(name));
    // Replaces the zeroed pixels from the constructor; a new texture already starts dirty, so no
    // flag is set here.
    texture->_pixels = std::move(image.pixels);
    return texture;
}

void Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    // Decoding into a local first means a throw leaves size and pixels untouched.
    DecodedImage image = DecodeImage(bytes, _name, _format);
    _width = image.width;
    _height = image.height;
    _pixels = std::move(image.pixels);
    _dirty = true;
}

void Texture2D::Resize(int width, int height) {
    CheckSize(width, height);
    _width = width;
    _height = height;
    // The GL size is left alone, so the next Upload sees the mismatch and allocates new storage.
    _pixels.assign(size_t(width) * size_t(height) * size_t(BytesPerPixel(_format)), 0);
    _dirty = true;
}

void Texture2D::SetPixelData(std::vector<uint8_t> pixels) {
    if (pixels.size() != _pixels.size()) {
        throw std::invalid_argument("texture '" + _name + "' needs " +
                                    std::to_string(_pixels.size()) + " bytes, got " +
                                    std::to_string(pixels.size()));
    }
    _pixels = std::move(pixels);
    _dirty = true;
}

size_t Texture2D::Index(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    // Byte offset of the pixel's first channel. In an 8 x 4 RGBA8 texture, (9, 1) clamps to (7, 1)
    // and gives (1 * 8 + 7) * 4 = 60.
    return (size_t(y) * size_t(_width) + size_t(x)) * size_t(BytesPerPixel(_format));
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    const uint8_t* p = &_pixels[Index(x, y)];
    if (_format == TextureFormat::R8) return {p[0], 0, 0, 255};
    return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
    uint8_t* p = &_pixels[Index(x, y)];
    p[0] = color.r;
    if (_format == TextureFormat::RGBA8) {
        p[1] = color.g;
        p[2] = color.b;
        p[3] = color.a;
    }
    _dirty = true;
}

Engine::Color Texture2D::GetPixel(int x, int y) const {
    Color32 c = GetPixel32(x, y);
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Engine::Color color) {
    // Adding 0.5 before the cast truncates rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    // Clamping first keeps the result within a byte.
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SetPixel32(x, y, {byte(color.r), byte(color.g), byte(color.b), byte(color.a)});
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out(size_t(_width) * size_t(_height));
    for (size_t i = 0; i < out.size(); ++i) {
        if (_format == TextureFormat::R8) {
            out[i] = {_pixels[i], 0, 0, 255};
        } else {
            out[i] = {_pixels[i * 4], _pixels[i * 4 + 1], _pixels[i * 4 + 2], _pixels[i * 4 + 3]};
        }
    }
    return out;
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
    if (colors.size() != size_t(_width) * size_t(_height)) {
        throw std::invalid_argument("texture '" + _name + "' needs " +
                                    std::to_string(size_t(_width) * size_t(_height)) +
                                    " colours, got " + std::to_string(colors.size()));
    }
    for (size_t i = 0; i < colors.size(); ++i) {
        if (_format == TextureFormat::R8) {
            _pixels[i] = colors[i].r;
        } else {
            _pixels[i * 4] = colors[i].r;
            _pixels[i * 4 + 1] = colors[i].g;
            _pixels[i * 4 + 2] = colors[i].b;
            _pixels[i * 4 + 3] = colors[i].a;
        }
    }
    _dirty = true;
}

void Texture2D::Fill(Color32 color) {
    const size_t count = size_t(_width) * size_t(_height);
    for (size_t i = 0; i < count; ++i) {
        if (_format == TextureFormat::R8) {
            _pixels[i] = color.r;
        } else {
            _pixels[i * 4] = color.r;
            _pixels[i * 4 + 1] = color.g;
            _pixels[i * 4 + 2] = color.b;
            _pixels[i * 4 + 3] = color.a;
        }
    }
    _dirty = true;
}

void Texture2D::Apply() {
    // Unlike GlTexture, this uploads even when nothing is dirty.
    detail::RequireDevice("Texture2D::Apply");
    Upload();
}

unsigned Texture2D::GlTexture() {
    // The second test covers a texture whose GL name has not been made yet or was released.
    if (_dirty || !_texture) Upload();
    return _texture.get();
}

void Texture2D::Release() {
    Texture::Release();
    // A new GL texture has no storage, so zero sizes force the next Upload through glTexImage2D;
    // glTexSubImage2D would fail on it.
    _glWidth = _glHeight = 0;
    _dirty = true;
}

void Texture2D::Upload() {
    EnsureGlTexture();
    detail::ScopedTexture2D bind(_texture.get());
    // Rows are packed without padding, while GL assumes 4-byte alignment by default: an R8 row 5
    // pixels wide would be read as 8 bytes.
    detail::ScopedPixelStore alignment(GL_UNPACK_ALIGNMENT, 1);
    // Storage is allocated only when the size changed; otherwise the existing storage is
    // overwritten in place.
    if (_glWidth != _width || _glHeight != _height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GlInternalFormat(_format), _width, _height, 0,
                     GlFormat(_format), GL_UNSIGNED_BYTE, _pixels.data());
        MIRELO_GL_CHECK("glTexImage2D");
        _glWidth = _width;
        _glHeight = _height;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _width, _height, GlFormat(_format),
                        GL_UNSIGNED_BYTE, _pixels.data());
        MIRELO_GL_CHECK("glTexSubImage2D");
    }
    // Must happen while the texture is still bound, as the parameters go to the bound texture.
    if (_samplerDirty) ApplySamplerState();
    _dirty = false;
    _released = false;
}

void Texture2D::ReadPixels(RenderTexture& source, RectInt rect, int destX, int destY) {
    detail::RequireDevice("Texture2D::ReadPixels");
    if (source.GlFramebuffer() == 0) {
        throw GfxError("ReadPixels from render texture '" + source.name() +
                       "', which has been released");
    }
    // Clip to the source, then to this texture.
    int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    int x1 = std::min(rect.x + rect.width, source.width());
    int y1 = std::min(rect.y + rect.height, source.height());
    // Cutting the left or bottom edge moves the destination by the same amount, so the remaining
    // pixels keep their places.
    destX += x0 - rect.x;
    destY += y0 - rect.y;
    // A negative destination skips that many source pixels instead. With rect.x -2, width 6 and
    // destX -3, the source clip gives x0 0, x1 4 and destX -1; this step then makes x0 1 and destX
    // 0, leaving 3 columns.
    if (destX < 0) {
        x0 -= destX;
        destX = 0;
    }
    if (destY < 0) {
        y0 -= destY;
        destY = 0;
    }
    x1 = std::min(x1, x0 + (_width - destX));
    y1 = std::min(y1, y0 + (_height - destY));
    const int width = x1 - x0, height = y1 - y0;
    // Covers a rect wholly outside either texture: a destX past the right edge makes the width
    // negative. The pixels and the dirty flag stay as they were.
    if (width <= 0 || height <= 0) return;

    // RGBA bytes are the one read format GL ES always offers for 8-bit targets.
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    {
        detail::ScopedFramebuffer bind(source.GlFramebuffer());
        // Keeps the rows contiguous as the loop below expects; with an alignment of 8, a 3-pixel
        // row of 12 bytes would be padded to 16.
        detail::ScopedPixelStore alignment(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x0, y0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        MIRELO_GL_CHECK("glReadPixels");
    }
    const int bpp = BytesPerPixel(_format);
    // Rows need no flipping, since glReadPixels also returns the bottom row first.
    for (int row = 0; row < height; ++row) {
        const uint8_t* from = &rgba[size_t(row) * size_t(width) * 4];
        uint8_t* to =
            &_pixels[(size_t(destY + row) * size_t(_width) + size_t(destX)) * size_t(bpp)];
        if (bpp == 4) {
            std::copy(from, from + size_t(width) * 4, to);
        } else {
            // One byte per pixel here, so only red, the first of each four bytes, is kept.
            for (int i = 0; i < width; ++i)
                to[i] = from[i * 4];
        }
    }
    _dirty = true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    // Encodes the CPU pixels, so edits not yet uploaded are included and no GL is needed.
    return EncodePng(_pixels, _width, _height, _format, _name);
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
    return EncodeJpeg(_pixels, _width, _height, _format, quality, _name);
}

}  // namespace Gfx
