// Canvas: an RGBA picture the content generator draws into with flat,
// anti-aliased shapes (rectangles, rounded rectangles, ellipses, polygons),
// vertical gradients and block digits. Coordinates are pixels from the
// top-left corner, y down, like the sprite sheet index. Every operation is
// plain arithmetic, so the same calls give the same pixels on every run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gfx/texture.h"

namespace ContentGen {

using Gfx::Color32;

struct Point {
    float x = 0, y = 0;
};

// A colour with its alpha replaced.
constexpr Color32 WithAlpha(Color32 c, uint8_t a) {
    return {c.r, c.g, c.b, a};
}
// `c` moved towards black (amount < 0) or white (amount > 0); |amount| <= 1.
Color32 Shade(Color32 c, float amount);
// A saturated colour of hue `turns` (0..1 around the wheel).
Color32 Hue(float turns, float saturation = 0.6f, float value = 0.9f);

class Canvas {
  public:
    Canvas() = default;
    // Throws std::invalid_argument for a size that is not positive.
    Canvas(int width, int height, Color32 fill = {0, 0, 0, 0});

    int width() const { return _width; }
    int height() const { return _height; }
    Color32 At(int x, int y) const { return _pixels[Index(x, y)]; }

    // Paints `c` over the pixel with the given coverage (0..1); outside pixels are ignored.
    void Blend(int x, int y, Color32 c, float coverage = 1.0f);

    void FillRect(float x0, float y0, float x1, float y1, Color32 c);
    void FillRoundedRect(float x0, float y0, float x1, float y1, float radius, Color32 c);
    // The band `width` wide inside the rounded rectangle's edge.
    void StrokeRoundedRect(float x0, float y0, float x1, float y1, float radius, float width,
                           Color32 c);
    void FillEllipse(float cx, float cy, float rx, float ry, Color32 c);
    void FillCircle(float cx, float cy, float r, Color32 c) { FillEllipse(cx, cy, r, r, c); }
    // The band between two circles; shapes with holes are drawn from these.
    void FillRing(float cx, float cy, float outer, float inner, Color32 c);
    // Even-odd filled polygon.
    void FillPolygon(std::span<const Point> points, Color32 c);
    // A stroke of `width` from a to b with round caps.
    void Line(Point a, Point b, float width, Color32 c);
    // The rectangle [x0, x1) x [y0, y1) from `top` to `bottom`.
    void VerticalGradient(int x0, int y0, int x1, int y1, Color32 top, Color32 bottom);

    // The digits of `text` (others are skipped) as blocks of `cell` pixels
    // (3 x 5 cells a digit, one cell apart), centred on (cx, cy), ringed by
    // `outline` a third of a cell wide when its alpha is not 0.
    void DrawDigits(std::string_view text, float cx, float cy, float cell, Color32 c,
                    Color32 outline = {0, 0, 0, 0});

    // Rows bottom first, as Gfx::EncodePng takes them.
    std::vector<uint8_t> PixelsBottomUp() const;
    // Copies `source` with its top-left corner at (x, y); no blending.
    void Paste(const Canvas& source, int x, int y);

  private:
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x);
    }
    // Fills the pixels of [x0, x1) x [y0, y1) by 4 x 4 samples of `inside`.
    template <class Inside>
    void FillShape(float x0, float y0, float x1, float y1, Color32 c, Inside inside);

    int _width = 0;
    int _height = 0;
    std::vector<Color32> _pixels;
};

// Width and height in pixels of `text` drawn by DrawDigits with `cell`.
Point DigitsSize(std::string_view text, float cell);

}  // namespace ContentGen
