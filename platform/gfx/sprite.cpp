/*
 * Turns a pixel rectangle of a texture into a drawable quad. The constructor rejects bad input, so
 * the later divisions by pixels per unit and by texture size need no checks of their own. GetQuad
 * builds on localBounds for the corners and on uvRect for the texture coordinates.
 */
#include "platform/gfx/sprite.h"

#include <stdexcept>

#include "platform/gfx/texture.h"

namespace Gfx {

Sprite::Sprite(std::shared_ptr<Texture> texture, Engine::Rect rect, Engine::Vector2 pivot,
               float pixelsPerUnit, std::string name, Engine::Vector4 border)
    : _texture(std::move(texture)),
      _rect(rect),
      _pivot(pivot),
      _pixelsPerUnit(pixelsPerUnit),
      _name(std::move(name)),
      _border(border) {
    // Reads the member, since the name parameter has already been moved from.
    if (!_texture) throw std::invalid_argument("sprite '" + _name + "' has no texture");
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(_pixelsPerUnit > 0.0f)) {
        throw std::invalid_argument("sprite '" + _name + "' needs pixelsPerUnit above 0");
    }
    // Touching the far edge is allowed: on a 4 x 2 texture, x 2 with width 2 ends exactly at 4 and
    // passes.
    if (!(rect.width > 0.0f && rect.height > 0.0f) || rect.x < 0.0f || rect.y < 0.0f ||
        rect.x + rect.width > float(_texture->width()) ||
        rect.y + rect.height > float(_texture->height())) {
        throw std::invalid_argument("sprite '" + _name + "' rect (" + std::to_string(rect.x) +
                                    ", " + std::to_string(rect.y) + ", " +
                                    std::to_string(rect.width) + ", " +
                                    std::to_string(rect.height) + ") is not inside its " +
                                    std::to_string(_texture->width()) + " x " +
                                    std::to_string(_texture->height()) + " texture");
    }
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    // Has to come before the width and height reads below; the constructor's own null check would
    // be too late.
    if (!texture) throw std::invalid_argument("sprite has no texture");
    Engine::Rect rect{0, 0, float(texture->width()), float(texture->height())};
    std::string name = texture->name();
    return std::make_shared<Sprite>(std::move(texture), rect, Engine::Vector2{0.5f, 0.5f},
                                    pixelsPerUnit, std::move(name));
}

Engine::Vector2 Sprite::size() const {
    return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit};
}

Engine::Rect Sprite::localBounds() const {
    Engine::Vector2 s = size();
    // An 8 x 8 pixel rect at 8 pixels per unit is 1 x 1 units. With the pivot at (0.5, 0.5) it
    // starts at (-0.5, -0.5), with (0, 0) at the origin.
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

Engine::Rect Sprite::uvRect() const {
    float w = float(_texture->width()), h = float(_texture->height());
    // The right half of a 4 x 2 texture, rect (2, 0, 2, 2), becomes (0.5, 0, 0.5, 1).
    return {_rect.x / w, _rect.y / h, _rect.width / w, _rect.height / h};
}

void Sprite::GetQuad(bool flipX, bool flipY, Engine::Vector3 positions[4],
                     Engine::Vector2 uvs[4]) const {
    Engine::Rect b = localBounds();
    float x0 = b.x, x1 = b.x + b.width, y0 = b.y, y1 = b.y + b.height;
    // Negating both edges mirrors about the pivot, not the quad's own centre: edges 0 and 1 become
    // 0 and -1. The texture coordinates stay with their corners, so the image turns over too.
    if (flipX) {
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY) {
        y0 = -y0;
        y1 = -y1;
    }
    positions[0] = {x0, y0, 0};
    positions[1] = {x0, y1, 0};
    positions[2] = {x1, y0, 0};
    positions[3] = {x1, y1, 0};
    Engine::Rect uv = uvRect();
    uvs[0] = {uv.x, uv.y};
    uvs[1] = {uv.x, uv.y + uv.height};
    uvs[2] = {uv.x + uv.width, uv.y};
    uvs[3] = {uv.x + uv.width, uv.y + uv.height};
}

}  // namespace Gfx
