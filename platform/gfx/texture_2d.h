// A texture with CPU-side pixels: made from a size or from PNG or JPEG bytes,
// read and written pixel by pixel, filled from a render target by ReadPixels,
// encoded to PNG or JPEG, and uploaded to GL when drawn.
//
// The CPU pixels are the texture's truth: Apply() uploads them, and a texture
// whose pixels changed since the last upload uploads itself when it is next
// bound, so decoding, pixel edits and encoding work without any Device.
// Rows run bottom to top (row 0 is the bottom row).
//
// Main thread only for Apply, ReadPixels, GlTexture and Release.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/gfx/texture.h"

namespace Gfx {

class Texture2D : public Texture {
  public:
    // Transparent black pixels. Throws std::invalid_argument for a width or
    // height below 1 or above kMaxImageSize.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA8,
              std::string name = {});

    // Decodes PNG or JPEG bytes into a texture of `format`, named `name`.
    // Throws ImageError naming it when the bytes do not decode.
    static std::shared_ptr<Texture2D> FromImage(std::span<const uint8_t> bytes, std::string name,
                                                TextureFormat format = TextureFormat::RGBA8);

    // Replaces size and pixels with the decoded image, keeping the format.
    // Throws ImageError (naming the texture) and leaves the texture as it was
    // when the bytes do not decode.
    void LoadImage(std::span<const uint8_t> bytes);

    // New size, pixels cleared to transparent black.
    void Resize(int width, int height);

    // Raw bytes: width * height pixels of BytesPerPixel(format()).
    const std::vector<uint8_t>& pixelData() const { return _pixels; }
    // Throws std::invalid_argument when the size does not match.
    void SetPixelData(std::vector<uint8_t> pixels);

    // R8 textures read as (r, 0, 0, 255) and take the red channel when written.
    // Coordinates outside the texture are clamped.
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, Color32 color);
    // The same in [0, 1] colours, rounded to the nearest 8-bit value.
    Engine::Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Engine::Color color);
    // Bottom row first. SetPixels32 throws std::invalid_argument unless it
    // gets width * height colours.
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(std::span<const Color32> colors);
    void Fill(Color32 color);

    // Uploads the CPU pixels now.
    void Apply();

    // Copies `rect` of the source's pixels (GL read-back) to (destX, destY) of
    // this texture's CPU pixels; Apply() to upload them. An RGBA8 source into
    // an R8 texture keeps the red channel. The rect is clipped to both
    // textures. Throws GfxError when the source has been released.
    void ReadPixels(RenderTexture& source, RectInt rect, int destX = 0, int destY = 0);

    // Throws ImageError naming the texture.
    std::vector<uint8_t> EncodeToPNG() const;
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const;

    unsigned GlTexture() override;
    void Release() override;

  private:
    void Upload();
    size_t Index(int x, int y) const;

    std::vector<uint8_t> _pixels;
    bool _dirty = true;
    int _glWidth = 0;
    int _glHeight = 0;
};

}  // namespace Gfx
