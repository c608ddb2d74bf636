/*
 * Rasterizes flat shapes into an in-memory pixel grid. A shape method supplies a bounding box and
 * an inside test to FillShape, which samples each pixel and hands its coverage to Blend, and Blend
 * composites the colour over what is there. Later calls therefore paint over earlier ones. Digits
 * are built from FillRect blocks, gradients go to Blend row by row, and Paste alone overwrites
 * pixels without compositing. PixelsBottomUp finally exports the grid as RGBA bytes.
 */
#include "tools/content_gen/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace ContentGen {

namespace {

// Samples along each side of a pixel: 16 in all, so coverage moves in steps of 1/16.
constexpr int kSamples = 4;

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

// 3 x 5 block glyphs, one row of three bits per entry, top row first.
constexpr std::array<std::array<uint8_t, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7},  // 0
    {2, 6, 2, 2, 7},  // 1
    {7, 1, 7, 4, 7},  // 2
    {7, 1, 7, 1, 7},  // 3
    {5, 5, 7, 1, 1},  // 4
    {7, 4, 7, 1, 7},  // 5
    {7, 4, 7, 5, 7},  // 6
    {7, 1, 1, 1, 1},  // 7
    {7, 5, 7, 5, 7},  // 8
    {7, 5, 7, 1, 7},  // 9
}};

// Finds the nearest point of the rectangle shrunk by the radius and tests the distance to it; away
// from the corners that distance is at most the radius along one axis. The early return also
// rejects empty or inverted rectangles, for which the clamps below would get a low bound above the
// high one.
bool InsideRounded(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
    // At most half the shorter side: a 100 x 20 box with radius 30 uses 10 and becomes a pill.
    radius = std::clamp(radius, 0.0f, std::min(x1 - x0, y1 - y0) / 2);
    float cx = std::clamp(x, x0 + radius, x1 - radius);
    float cy = std::clamp(y, y0 + radius, y1 - radius);
    float dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

int DigitCount(std::string_view text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }));
}

}  // namespace

// Moves each channel by a share of its distance to the limit: 200 becomes 150 at -0.25 and 228 at
// 0.5. Alpha is kept.
Color32 Shade(Color32 c, float amount) {
    auto mix = [amount](uint8_t v) {
        float f = v;
        return ToByte(amount < 0 ? f * (1.0f + amount) : f + (255.0f - f) * amount);
    };
    return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

Color32 Hue(float turns, float saturation, float value) {
    // Only the fraction of turns counts, so 1.25 and -0.75 both mean 0.25. For a tiny negative
    // value the fraction can round up to 1 and h to 6, which the % 6 below brings back to sector
    // 0.
    float h = (turns - std::floor(turns)) * 6.0f;
    int sector = static_cast<int>(h) % 6;
    float f = h - std::floor(h);
    // p is the lowest channel, q falls and t rises across a sector. Hue(0.5) with the defaults
    // gives h = 3, f = 0, p = 0.36 and q = 0.9: red 0.36 with green and blue 0.9, a cyan.
    float p = value * (1 - saturation), q = value * (1 - saturation * f),
          t = value * (1 - saturation * (1 - f));
    float r = 0, g = 0, b = 0;
    switch (sector) {
        case 0:
            r = value, g = t, b = p;
            break;
        case 1:
            r = q, g = value, b = p;
            break;
        case 2:
            r = p, g = value, b = t;
            break;
        case 3:
            r = p, g = q, b = value;
            break;
        case 4:
            r = t, g = p, b = value;
            break;
        default:
            r = value, g = p, b = q;
            break;
    }
    return {ToByte(r * 255), ToByte(g * 255), ToByte(b * 255), 255};
}

Canvas::Canvas(int width, int height, Color32 fill) : _width(width), _height(height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("a canvas needs a positive size");
    // The check above must come first, as a negative size would turn into a huge size_t here.
    // Widening before the product avoids int overflow.
    _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

// Source-over compositing with colours not premultiplied by alpha. Opaque 200 at coverage 0.5 over
// opaque 100 gives 150; over a clear pixel it stays 200 and the alpha becomes 128.
void Canvas::Blend(int x, int y, Color32 c, float coverage) {
    if (x < 0 || y < 0 || x >= _width || y >= _height || coverage <= 0) return;
    Color32& d = _pixels[Index(x, y)];
    float sa = c.a / 255.0f * std::min(coverage, 1.0f);
    float da = d.a / 255.0f;
    float oa = sa + da * (1 - sa);
    // Both alphas are zero here, and the division by oa below would be 0 / 0.
    if (oa <= 0) {
        d = {0, 0, 0, 0};
        return;
    }
    auto channel = [&](uint8_t s, uint8_t dst) {
        return ToByte((s * sa + dst * da * (1 - sa)) / oa);
    };
    d = {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), ToByte(oa * 255)};
}

template <class Inside>
void Canvas::FillShape(float x0, float y0, float x1, float y1, Color32 c, Inside inside) {
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    int ix1 = std::min(_width, static_cast<int>(std::ceil(x1)));
    int iy1 = std::min(_height, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            int hits = 0;
            for (int j = 0; j < kSamples; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    float sx = x + (i + 0.5f) / kSamples, sy = y + (j + 0.5f) / kSamples;
                    if (inside(sx, sy)) ++hits;
                }
            }
            // One Blend per pixel and call, so a translucent shape does not build up on itself.
            if (hits) Blend(x, y, c, static_cast<float>(hits) / (kSamples * kSamples));
        }
    }
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, Color32 c) {
    // The half-open test means that two rectangles sharing an edge never claim the same sample.
    FillShape(x0, y0, x1, y1, c,
              [&](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
}

void Canvas::FillRoundedRect(float x0, float y0, float x1, float y1, float radius, Color32 c) {
    FillShape(x0, y0, x1, y1, c,
              [&](float x, float y) { return InsideRounded(x, y, x0, y0, x1, y1, radius); });
}

void Canvas::StrokeRoundedRect(float x0, float y0, float x1, float y1, float radius, float width,
                               Color32 c) {
    // Inside the outer shape but not the inner one. When width reaches half the shorter side the
    // inner rectangle is empty, nothing is cut out and the shape is filled completely.
    FillShape(x0, y0, x1, y1, c, [&](float x, float y) {
        return InsideRounded(x, y, x0, y0, x1, y1, radius) &&
               !InsideRounded(x, y, x0 + width, y0 + width, x1 - width, y1 - width,
                              std::max(0.0f, radius - width));
    });
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Color32 c) {
    // Guards the divisions by the radii below.
    if (rx <= 0 || ry <= 0) return;
    FillShape(cx - rx, cy - ry, cx + rx, cy + ry, c, [&](float x, float y) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    });
}

void Canvas::FillRing(float cx, float cy, float outer, float inner, Color32 c) {
    if (outer <= 0) return;
    // Compares squared distances, which saves the square root. An inner radius of 0 gives a full
    // disc, and one larger than outer paints nothing.
    FillShape(cx - outer, cy - outer, cx + outer, cy + outer, c, [&](float x, float y) {
        float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d <= outer * outer && d >= inner * inner;
    });
}

void Canvas::FillPolygon(std::span<const Point> points, Color32 c) {
    if (points.size() < 3) return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    FillShape(x0, y0, x1, y1, c, [&](float x, float y) {
        bool in = false;
        // j trails i and starts at the last point, so the outline closes without repeating the
        // first point.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            // Toggles for each edge crossed to the right of the sample. The first condition skips
            // horizontal edges, so b.y - a.y is never 0 in the division, and its one-sided
            // comparison counts a vertex shared by two edges consistently.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    });
}

void Canvas::Line(Point a, Point b, float width, Color32 c) {
    float r = width / 2;
    float dx = b.x - a.x, dy = b.y - a.y;
    float lengthSq = dx * dx + dy * dy;
    FillShape(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
              std::max(a.y, b.y) + r, c, [&](float x, float y) {
                  // Position along the segment of the point nearest the sample. Clamping it to
                  // 0..1 makes the ends round; when a and b coincide it stays 0 and the line is a
                  // dot of the given width.
                  float t = lengthSq > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / lengthSq : 0;
                  t = std::clamp(t, 0.0f, 1.0f);
                  float px = a.x + t * dx - x, py = a.y + t * dy - y;
                  return px * px + py * py <= r * r;
              });
}

void Canvas::VerticalGradient(int x0, int y0, int x1, int y1, Color32 top, Color32 bottom) {
    x0 = std::max(0, x0), y0 = std::max(0, y0);
    x1 = std::min(_width, x1), y1 = std::min(_height, y1);
    for (int y = y0; y < y1; ++y) {
        // Dividing by rows - 1 lets the last row reach `bottom` exactly: five rows use 0, 0.25,
        // 0.5, 0.75 and 1. A single row takes `top`.
        float t = y1 - y0 > 1 ? static_cast<float>(y - y0) / static_cast<float>(y1 - y0 - 1) : 0;
        auto mix = [t](uint8_t a, uint8_t b) { return ToByte(a + (b - a) * t); };
        Color32 c{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b),
                  mix(top.a, bottom.a)};
        for (int x = x0; x < x1; ++x)
            Blend(x, y, c);
    }
}

Point DigitsSize(std::string_view text, float cell) {
    int n = DigitCount(text);
    // Each digit takes three cells plus one of spacing, without spacing after the last: two digits
    // with cell 10 measure 70 x 50. The outline is not included.
    return {n > 0 ? (4.0f * n - 1) * cell : 0, n > 0 ? 5 * cell : 0};
}

void Canvas::DrawDigits(std::string_view text, float cx, float cy, float cell, Color32 c,
                        Color32 outline) {
    Point size = DigitsSize(text, cell);
    float left = cx - size.x / 2, top = cy - size.y / 2;
    auto blocks = [&](float grow, Color32 colour) {
        float x = left;
        for (char ch : text) {
            if (ch < '0' || ch > '9') continue;
            const auto& rows = kDigits[static_cast<size_t>(ch - '0')];
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < 3; ++col) {
                    // The highest of the three bits is the left column, so 4 >> col tests 4, 2 and
                    // 1 from left to right.
                    if (!(rows[static_cast<size_t>(row)] & (4 >> col))) continue;
                    float bx = x + col * cell, by = top + row * cell;
                    FillRect(bx - grow, by - grow, bx + cell + grow, by + cell + grow, colour);
                }
            }
            x += 4 * cell;
        }
    };
    // The whole outline goes down before any digit block, otherwise the grown blocks of one cell
    // would cover its neighbours. It is at least 1 pixel wide, even for cells smaller than 3.
    if (outline.a) blocks(std::max(1.0f, cell / 3), outline);
    blocks(0, c);
}

std::vector<uint8_t> Canvas::PixelsBottomUp() const {
    std::vector<uint8_t> out;
    out.reserve(_pixels.size() * 4);
    for (int y = _height - 1; y >= 0; --y) {
        for (int x = 0; x < _width; ++x) {
            const Color32& p = _pixels[Index(x, y)];
            // Fully clear pixels carry no colour, so they compress alike.
            if (p.a == 0) {
                out.insert(out.end(), {0, 0, 0, 0});
            } else {
                out.insert(out.end(), {p.r, p.g, p.b, p.a});
            }
        }
    }
    return out;
}

void Canvas::Paste(const Canvas& source, int x, int y) {
    for (int sy = 0; sy < source._height; ++sy) {
        int ty = y + sy;
        if (ty < 0 || ty >= _height) continue;
        for (int sx = 0; sx < source._width; ++sx) {
            int tx = x + sx;
            if (tx < 0 || tx >= _width) continue;
            // A plain copy, so clear source pixels erase what was underneath. Parts beyond the
            // edges are skipped: with x = -2 the first two source columns are dropped.
            _pixels[Index(tx, ty)] = source._pixels[source.Index(sx, sy)];
        }
    }
}

}  // namespace ContentGen
