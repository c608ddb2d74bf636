// A sprite: a rectangle of a texture with a pivot and a pixels-per-unit
// scale, which gives the size of the quad it draws in world units. Sprites
// of one sheet share its texture, so they batch together.
//
// Plain data; no GL.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/gfx/fwd.h"

namespace Gfx {

class Sprite {
  public:
    // `rect` in pixels of the texture, (x, y) its bottom-left corner; `pivot`
    // normalized within the rect ((0, 0) bottom-left, (0.5, 0.5) centre);
    // `border` the nine-slice insets in pixels (left, bottom, right, top).
    // Throws std::invalid_argument for a null texture, a rect that is empty or
    // not inside the texture, or pixelsPerUnit <= 0.
    Sprite(std::shared_ptr<Texture> texture, Engine::Rect rect,
           Engine::Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
           std::string name = {}, Engine::Vector4 border = {});

    // The whole texture, pivot in the centre.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture,
                                               float pixelsPerUnit = 100.0f);

    const std::string& name() const { return _name; }
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    const Engine::Rect& rect() const { return _rect; }
    Engine::Vector2 pivot() const { return _pivot; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    Engine::Vector4 border() const { return _border; }

    // World units.
    Engine::Vector2 size() const;
    // The quad's extent around the pivot, in world units.
    Engine::Rect localBounds() const;
    // The rect in texture coordinates.
    Engine::Rect uvRect() const;

    // The quad's corners in local units and their texture coordinates, in the
    // order bottom-left, top-left, bottom-right, top-right (triangles 0 1 2 and
    // 2 3 1). A flip mirrors the quad through the pivot.
    void GetQuad(bool flipX, bool flipY, Engine::Vector3 positions[4],
                 Engine::Vector2 uvs[4]) const;

  private:
    std::shared_ptr<Texture> _texture;
    Engine::Rect _rect;
    Engine::Vector2 _pivot;
    float _pixelsPerUnit;
    std::string _name;
    Engine::Vector4 _border;
};

}  // namespace Gfx
