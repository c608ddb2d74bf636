/*
 * Builds the vertices of an image from its sprite, its type and its rect. Setters store a value
 * and mark the geometry dirty; the base class then calls PopulateGeometry, which opens one section
 * and hands over to the simple, sliced or filled builder. Sliced falls back to simple without
 * usable borders, and filled does so when full. Sprite sizes and borders are scaled by
 * UnitsPerPixel, which depends on the canvas above.
 */
#include "platform/uikit/image.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/gfx/property_sheet.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/rounded_corners.h"

namespace UiKit {

using Engine::Rect;
using Engine::Vector2;

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

UiVertex Vertex(float x, float y, float u, float v) {
    return UiVertex{{x, y, 0}, {u, v}};
}

// Maps a point of `rect` to the same point of `uv`.
Vector2 UvAt(const Rect& rect, const Rect& uv, Vector2 p) {
    // Divides by the rect's size, so the rect must not be empty; PopulateGeometry turns such rects
    // away before any builder runs.
    return {uv.x + (p.x - rect.x) / rect.width * uv.width,
            uv.y + (p.y - rect.y) / rect.height * uv.height};
}

}  // namespace

void Image::Changed() {
    SetVerticesDirty();
}

void Image::SetSprite(std::shared_ptr<Gfx::Sprite> sprite) {
    if (sprite == _sprite) return;
    _sprite = std::move(sprite);
    // The slicing warning is given once per sprite, so a new sprite may warn again.
    _warnedSlicing = false;
    // The preferred size comes from the sprite, so the layout has to be queued as well as the
    // vertices.
    SetAllDirty();
}

void Image::SetType(Type type) {
    _type = type;
    Changed();
}

void Image::SetPreserveAspect(bool value) {
    _preserveAspect = value;
    Changed();
}

void Image::SetFillCenter(bool value) {
    _fillCenter = value;
    Changed();
}

void Image::SetFillMethod(FillMethod method) {
    _fillMethod = method;
    Changed();
}

void Image::SetFillOrigin(int origin) {
    _fillOrigin = origin;
    Changed();
}

void Image::SetFillAmount(float value) {
    // Tested before the clamp, because comparisons with NaN are false and the clamp would let it
    // through.
    if (std::isnan(value)) {
        Engine::Log::Error("[UiKit] Image of '" + name() + "': fill amount refused, not a number");
        return;
    }
    value = std::clamp(value, 0.0f, 1.0f);
    // Compared after clamping, so a clip that overshoots from 1 to 1.2 causes no rebuild.
    if (value == _fillAmount) return;
    _fillAmount = value;
    Changed();
}

void Image::SetFillClockwise(bool value) {
    _fillClockwise = value;
    Changed();
}

// Rect units per sprite pixel. With a reference of 100 and a sprite of 200 pixels per unit this is
// 0.5, so a sprite 64 pixels wide prefers 32 units. Without a canvas the reference is 100.
float Image::UnitsPerPixel() const {
    if (!_sprite) return 1;
    const Canvas* c = canvas();
    const float reference = c ? c->referencePixelsPerUnit() : 100.0f;
    return reference / _sprite->pixelsPerUnit();
}

float Image::preferredWidth() const {
    return _sprite ? _sprite->rect().width * UnitsPerPixel() : 0;
}

float Image::preferredHeight() const {
    return _sprite ? _sprite->rect().height * UnitsPerPixel() : 0;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !_sprite) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferredWidth());
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferredHeight());
}

std::optional<float> Image::GetAnimatedFloat(std::string_view property) const {
    if (property == "m_FillAmount") return _fillAmount;
    return Graphic::GetAnimatedFloat(property);
}

bool Image::SetAnimatedFloat(std::string_view property, float value) {
    if (property == "m_FillAmount") {
        SetFillAmount(value);
        return true;
    }
    return Graphic::SetAnimatedFloat(property, value);
}

void Image::PopulateGeometry(UiGeometry& out, const Rect& rect) {
    // Written as negated tests so that a NaN size is refused along with zero and negative ones.
    if (!(rect.width > 0) || !(rect.height > 0)) return;
    std::shared_ptr<Gfx::Texture> texture = _sprite ? _sprite->texture() : nullptr;
    const Rect uv = _sprite ? _sprite->uvRect() : Rect{0, 0, 1, 1};

    const RoundedCorners* rounded = nullptr;
    // When several are enabled, the last in component order is used.
    for (RoundedCorners* r : gameObject().GetComponents<RoundedCorners>())
        if (r->isActiveAndEnabled()) rounded = r;
    // Corners are rounded only for a simple image without a material of its own; in other cases
    // the component has no effect here.
    if (rounded && _type == Type::Simple && !material()) {
        // Texture coordinates run over the rect; the shader maps them into
        // the sprite and cuts the corners.
        const Rect fitted = Fitted(rect);
        auto block = std::make_shared<Gfx::MaterialPropertyBlock>();
        block->SetVector("_UVRect", {uv.x, uv.y, uv.width, uv.height});
        // The size is stored in the block, which is made anew with each build, so it follows the
        // rect when that changes.
        block->SetVector("_RectSize", {fitted.width, fitted.height, rounded->radius(), 0});
        out.BeginSection(texture, nullptr, UiMaterialKind::RoundedCorners, block);
        out.AddQuad(
            Vertex(fitted.xMin(), fitted.yMin(), 0, 0), Vertex(fitted.xMin(), fitted.yMax(), 0, 1),
            Vertex(fitted.xMax(), fitted.yMax(), 1, 1), Vertex(fitted.xMax(), fitted.yMin(), 1, 0));
        return;
    }

    out.BeginSection(texture, material(), UiMaterialKind::Image);
    switch (_type) {
        case Type::Simple:
            PopulateSimple(out, rect, uv);
            break;
        case Type::Sliced:
            PopulateSliced(out, rect, uv);
            break;
        case Type::Filled:
            PopulateFilled(out, rect, uv);
            break;
    }
}

// Shrinks the rect along one axis to the sprite's ratio and shares out the spare room by the
// pivot. A 200 x 100 sprite in a 100 x 100 rect has ratio 2 against 1, so the height becomes 50;
// with pivot.y 0.5 the rect moves up by 25, with 0 it stays at the bottom.
Rect Image::Fitted(Rect r) const {
    if (!_preserveAspect || !_sprite) return r;
    const float spriteRatio = _sprite->rect().width / _sprite->rect().height;
    const Vector2 pivot = rectTransform() ? rectTransform()->pivot() : Vector2{0.5f, 0.5f};
    if (spriteRatio > r.width / r.height) {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::PopulateSimple(UiGeometry& out, Rect r, Rect uv) {
    r = Fitted(r);
    out.AddQuad(Vertex(r.xMin(), r.yMin(), uv.xMin(), uv.yMin()),
                Vertex(r.xMin(), r.yMax(), uv.xMin(), uv.yMax()),
                Vertex(r.xMax(), r.yMax(), uv.xMax(), uv.yMax()),
                Vertex(r.xMax(), r.yMin(), uv.xMax(), uv.yMin()));
}

void Image::PopulateSliced(UiGeometry& out, const Rect& r, const Rect& uv) {
    const Engine::Vector4 border = _sprite ? _sprite->border() : Engine::Vector4{};
    // One positive border is enough to slice; the sides without one give empty cells, which the
    // loop skips.
    if (!_sprite || (border.x <= 0 && border.y <= 0 && border.z <= 0 && border.w <= 0)) {
        if (!_warnedSlicing) {
            _warnedSlicing = true;
            Engine::Log::Warning("[UiKit] Image of '" + name() + "' is sliced but " +
                                 (_sprite ? "its sprite '" + _sprite->name() + "' has no borders"
                                          : std::string("has no sprite")) +
                                 "; it draws as a simple image");
        }
        PopulateSimple(out, r, uv);
        return;
    }
    // Borders (left, bottom, right, top) in rect units, shrunk together when
    // they do not fit.
    const float upp = UnitsPerPixel();
    float left = border.x * upp, bottom = border.y * upp, right = border.z * upp,
          top = border.w * upp;
    // Each axis shrinks on its own. Borders of 30 and 30 in a width of 40 are scaled by 40/60 to
    // 20 each, which leaves the middle column with no width.
    if (left + right > r.width && left + right > 0) {
        const float s = r.width / (left + right);
        left *= s;
        right *= s;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float s = r.height / (bottom + top);
        bottom *= s;
        top *= s;
    }
    const float texW = float(_sprite->texture()->width());
    const float texH = float(_sprite->texture()->height());
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // The texture cuts use the unscaled border as a fraction of the texture: 16 pixels of a 256
    // wide texture are 0.0625. Shrunk borders therefore still show their whole part of the sprite,
    // only smaller.
    const float us[4] = {uv.xMin(), uv.xMin() + border.x / texW, uv.xMax() - border.z / texW,
                         uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + border.y / texH, uv.yMax() - border.w / texH,
                         uv.yMax()};
    for (int iy = 0; iy < 3; ++iy) {
        for (int ix = 0; ix < 3; ++ix) {
            if (ix == 1 && iy == 1 && !_fillCenter) continue;
            // Drops cells without area, such as the column of a zero border or a middle squeezed
            // out by the shrinking above.
            if (xs[ix + 1] - xs[ix] <= 0 || ys[iy + 1] - ys[iy] <= 0) continue;
            out.AddQuad(Vertex(xs[ix], ys[iy], us[ix], vs[iy]),
                        Vertex(xs[ix], ys[iy + 1], us[ix], vs[iy + 1]),
                        Vertex(xs[ix + 1], ys[iy + 1], us[ix + 1], vs[iy + 1]),
                        Vertex(xs[ix + 1], ys[iy], us[ix + 1], vs[iy]));
        }
    }
}

void Image::PopulateFilled(UiGeometry& out, const Rect& r, const Rect& uv) {
    const float a = _fillAmount;
    if (a <= 0) return;
    // A full image needs no cut, so the radial builder is only reached with an amount strictly
    // between 0 and 1.
    if (a >= 1) {
        PopulateSimple(out, r, uv);
        return;
    }
    Rect part = r, partUv = uv;
    switch (_fillMethod) {
        case FillMethod::Horizontal:
            // The texture is cut by the same share as the rect, so the image is uncovered and not
            // squeezed. For a width of 200 and an amount of 0.25 the part is 50 wide, and with the
            // right origin it starts 50 before the right edge.
            part.width = r.width * a;
            partUv.width = uv.width * a;
            if (_fillOrigin == int(OriginHorizontal::Right)) {
                part.x = r.xMax() - part.width;
                partUv.x = uv.xMax() - partUv.width;
            }
            break;
        case FillMethod::Vertical:
            part.height = r.height * a;
            partUv.height = uv.height * a;
            if (_fillOrigin == int(OriginVertical::Top)) {
                part.y = r.yMax() - part.height;
                partUv.y = uv.yMax() - partUv.height;
            }
            break;
        case FillMethod::Radial360:
            PopulateRadial(out, r, uv);
            return;
    }
    out.AddQuad(Vertex(part.xMin(), part.yMin(), partUv.xMin(), partUv.yMin()),
                Vertex(part.xMin(), part.yMax(), partUv.xMin(), partUv.yMax()),
                Vertex(part.xMax(), part.yMax(), partUv.xMax(), partUv.yMax()),
                Vertex(part.xMax(), part.yMin(), partUv.xMax(), partUv.yMin()));
}

void Image::PopulateRadial(UiGeometry& out, const Rect& r, const Rect& uv) {
    // A fan from the centre over the part of the rect's outline the sweep
    // covers: its start point, the corners passed, its end point.
    const Vector2 c = r.center();
    const float hw = r.width / 2, hh = r.height / 2;
    // Indexed by the fill origin: 0 starts at the bottom, 1 at the right, 2 at the top and 3 at
    // the left. Values outside that range are clamped to the nearest.
    const float startAngles[4] = {-kTwoPi / 4, 0, kTwoPi / 4, kTwoPi / 2};
    const float start = startAngles[std::clamp(_fillOrigin, 0, 3)];
    // Angles grow anticlockwise with y pointing up, so a clockwise sweep runs towards smaller
    // angles.
    const float direction = _fillClockwise ? -1.0f : 1.0f;
    const float sweep = _fillAmount * kTwoPi;
    // Where a ray from the centre meets the outline: the nearer of the vertical and horizontal
    // edges. In a 100 x 60 rect at 45 degrees the distances are about 70.7 and 42.4, so it leaves
    // through the top at (30, 30) from the centre. A ray almost parallel to an edge pair gets
    // infinity there, and the other distance decides.
    auto outline = [&](float angle) {
        const float dx = std::cos(angle), dy = std::sin(angle);
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : INFINITY;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : INFINITY;
        const float t = std::min(tx, ty);
        return Vector2{c.x + dx * t, c.y + dy * t};
    };
    std::vector<std::pair<float, Vector2>> points;  // (travel from the start, point)
    points.push_back({0, outline(start)});
    const Vector2 corners[4] = {
        {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}, {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}};
    for (const Vector2& corner : corners) {
        // How far the sweep turns before it reaches this corner. In a square, clockwise from the
        // bottom (-90 degrees), the bottom left corner at -135 gives 45, and the top right at 45
        // gives -135, which wraps to 225. The wrap is needed because fmod keeps the sign.
        float travel = (std::atan2(corner.y - c.y, corner.x - c.x) - start) * direction;
        travel = std::fmod(travel, kTwoPi);
        if (travel < 0) travel += kTwoPi;
        // Strict on both sides, since a corner exactly at the start or end is already given by the
        // outline point there.
        if (travel > 0 && travel < sweep) points.push_back({travel, corner});
    }
    // The corners are listed anticlockwise from the top right, not in order of travel, and
    // unsorted the fan would fold over itself. The start point stays first.
    std::sort(points.begin() + 1, points.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    points.push_back({sweep, outline(start + direction * sweep)});
    auto vertex = [&](Vector2 p) {
        Vector2 t = UvAt(r, uv, p);
        return Vertex(p.x, p.y, t.x, t.y);
    };
    const uint32_t centre = out.AddVertex(vertex(c));
    uint32_t previous = out.AddVertex(vertex(points[0].second));
    // There are at least two points, the start and the end, so at least one triangle; with all
    // four corners passed there are five. Neighbouring triangles share their vertices by index.
    for (size_t i = 1; i < points.size(); ++i) {
        const uint32_t next = out.AddVertex(vertex(points[i].second));
        out.AddTriangle(centre, previous, next);
        previous = next;
    }
}

}  // namespace UiKit
