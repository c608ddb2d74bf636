// Base of every texture the gfx module samples: size, pixel format, filter and
// wrap modes, and the GL texture behind it. Texture2D (CPU pixels uploaded to
// GL) and RenderTexture (drawn into by GL) derive from it.
//
// Pixel rows run bottom to top, as in GL: row 0 is the bottom row and texture
// coordinate (0, 0) is the bottom-left corner.
//
// Main thread only for anything that touches GL (binding, upload, Release).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/gfx/fwd.h"
#include "platform/gfx/gl_handle.h"

namespace Gfx {

enum class TextureFormat {
    RGBA8,  // four 8-bit unsigned normalized channels
    R8,     // one 8-bit unsigned normalized channel (red)
};

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat, Mirror };

int BytesPerPixel(TextureFormat format);
const char* TextureFormatName(TextureFormat format);

// An 8-bit RGBA colour, the pixel type of RGBA8 textures.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
};

// A rectangle of whole pixels; (x, y) is its bottom-left pixel.
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const RectInt&) const = default;
};

class Texture {
  public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    TextureFormat format() const { return _format; }

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    FilterMode filterMode() const { return _filterMode; }
    void SetFilterMode(FilterMode mode);
    TextureWrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(TextureWrapMode mode);

    // The GL texture, brought up to date first: a Texture2D uploads pending
    // pixel changes (also after Release); a released RenderTexture gives 0.
    virtual unsigned GlTexture() = 0;

    // Binds the texture on a texture unit with its filter and wrap modes;
    // binds nothing (0) when there is no GL texture. Main thread; internal.
    void Bind(unsigned unit);

    // Frees the GPU memory now. A Texture2D keeps its CPU pixels and uploads
    // them again when next used; a RenderTexture is then gone for good.
    virtual void Release();
    bool released() const { return _released; }

    // Internal: true the first time it is asked, so a fault with this texture
    // is logged once rather than every frame.
    bool TakeFirstReport() { return !std::exchange(_reported, true); }

  protected:
    Texture(int width, int height, TextureFormat format, std::string name);

    // Applies filter and wrap to the bound GL texture when they changed.
    void ApplySamplerState();
    // Makes the GL texture name when there is none; main thread.
    void EnsureGlTexture();

    int _width;
    int _height;
    TextureFormat _format;
    std::string _name;
    FilterMode _filterMode = FilterMode::Bilinear;
    TextureWrapMode _wrapMode = TextureWrapMode::Clamp;
    bool _samplerDirty = true;
    bool _released = false;
    bool _reported = false;
    detail::GlHandle _texture;
};

}  // namespace Gfx
