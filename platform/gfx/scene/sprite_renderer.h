// SpriteRenderer: draws one sprite as a quad at its object's transform,
// tinted by a colour (multiplied with the sprite's texture by the sprite
// shader) and mirrored through the pivot by flipX / flipY. Without a material
// it draws with "Sprites/Default". Sprites of one sheet with one material and
// no property block batch into one draw call when they follow each other in
// the drawing order. A renderer without a sprite draws nothing.
//
// Animation clips reach "color.<r|g|b|a>" and "m_Color.<r|g|b|a>", besides the
// material properties every renderer offers. Main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/math.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene/renderer.h"

namespace Gfx {

class SpriteRenderer : public Renderer {
  public:
    SpriteRenderer() = default;

    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    // The sheet's sprite of that name. A missing sheet or name logs an error
    // naming both, leaves the renderer without a sprite and returns false.
    bool SetSprite(const SpriteSheet* sheet, std::string_view spriteName);

    Engine::Color color() const { return _color; }
    void SetColor(Engine::Color color) { _color = color; }
    bool flipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool flipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    // The quad's world bounds (flat in z); empty at the object's position
    // without a sprite.
    Bounds bounds() const;

    void CollectDraws(RenderCollector& collector) override;

    std::optional<float> GetAnimatedFloat(std::string_view property) const override;
    bool SetAnimatedFloat(std::string_view property, float value) override;

  private:
    std::shared_ptr<Sprite> _sprite;
    Engine::Color _color = Engine::Color::white();
    bool _flipX = false;
    bool _flipY = false;
};

}  // namespace Gfx
