// PNG (libpng) and JPEG (libjpeg-turbo) decoding and encoding of pixel
// buffers. Buffers hold rows bottom to top, like textures; the files hold them
// top to bottom, so both directions flip. Any thread: no GL here.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gfx/texture.h"

namespace Gfx {

// Largest width or height a decoded image may have; larger headers are refused
// before any pixel memory is taken.
inline constexpr int kMaxImageSize = 16384;

enum class ImageFileType { Unknown, Png, Jpeg };

// By the file's signature bytes.
ImageFileType DetectImageType(std::span<const uint8_t> bytes);

struct DecodedImage {
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::RGBA8;
    std::vector<uint8_t> pixels;  // bottom row first
};

// Decodes PNG or JPEG bytes into `format`: RGBA8 gets the colour and alpha
// (opaque for files without alpha, grey expanded), R8 gets the red channel
// (the grey level of grey files). Throws ImageError naming `assetName` for
// empty, truncated, corrupt or unsupported bytes.
DecodedImage DecodeImage(std::span<const uint8_t> bytes, std::string_view assetName,
                         TextureFormat format = TextureFormat::RGBA8);

// `pixels` holds width * height pixels of `format`, bottom row first. RGBA8
// writes an RGBA PNG, R8 a grey one. Throws ImageError naming `assetName`.
std::vector<uint8_t> EncodePng(std::span<const uint8_t> pixels, int width, int height,
                               TextureFormat format, std::string_view assetName = "texture");

// Quality 1 to 100 (clamped). RGBA8 writes colour (alpha dropped), R8 grey.
std::vector<uint8_t> EncodeJpeg(std::span<const uint8_t> pixels, int width, int height,
                                TextureFormat format, int quality,
                                std::string_view assetName = "texture");

}  // namespace Gfx
