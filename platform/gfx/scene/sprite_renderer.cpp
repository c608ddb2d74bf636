/*
 * Turns a sprite, a colour and two flip flags into one draw item per collection pass, and exposes
 * the colour's channels to animation by name. Nothing is cached: bounds and draw items are
 * computed from the current transform and fields at each call, so a change shows up at the next
 * collection. Property names that are not a colour channel go on to the base renderer.
 */
#include "platform/gfx/scene/sprite_renderer.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/gfx/material.h"
#include "platform/gfx/scene/render_collector.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_sheet.h"

namespace Gfx {

namespace {

// Returns a pointer into the caller's colour, so it lives only as long as that colour. "m_Color.g"
// loses its 8-character prefix and gives the address of g; "color.q" and "material._Color.r" both
// give null, which sends the caller to the base class.
float* ColorChannel(Engine::Color& color, std::string_view property) {
    std::string_view channel;
    if (property.starts_with("color.")) {
        channel = property.substr(6);
    } else if (property.starts_with("m_Color.")) {
        channel = property.substr(8);
    } else {
        return nullptr;
    }
    if (channel == "r") return &color.r;
    if (channel == "g") return &color.g;
    if (channel == "b") return &color.b;
    if (channel == "a") return &color.a;
    return nullptr;
}

}  // namespace

bool SpriteRenderer::SetSprite(const SpriteSheet* sheet, std::string_view spriteName) {
    std::shared_ptr<Sprite> found = sheet ? sheet->Find(spriteName) : nullptr;
    if (!found) {
        Engine::Log::Error("[gfx] " + DebugName() + ": sprite '" + std::string(spriteName) +
                           "' not found in sprite sheet '" +
                           (sheet ? sheet->name() : std::string("<none>")) +
                           "'; the renderer draws nothing");
    }
    // Assigned on failure too, so a failed lookup clears the sprite that was shown before.
    _sprite = std::move(found);
    return _sprite != nullptr;
}

Bounds SpriteRenderer::bounds() const {
    const Engine::Matrix4x4& m = transform().localToWorldMatrix();
    if (!_sprite) {
        Engine::Vector3 p = m.MultiplyPoint({});
        return {p, p};
    }
    Engine::Vector3 corners[4];
    Engine::Vector2 uvs[4];
    _sprite->GetQuad(_flipX, _flipY, corners, uvs);
    // Starts from a real corner, since a zero box would wrongly pull the world origin into the
    // result. All four corners are then needed because rotation can make any of them the extreme
    // one.
    Bounds b{m.MultiplyPoint(corners[0]), m.MultiplyPoint(corners[0])};
    for (const auto& corner : corners) {
        Engine::Vector3 p = m.MultiplyPoint(corner);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    return b;
}

void SpriteRenderer::CollectDraws(RenderCollector& collector) {
    if (!_sprite) return;
    std::shared_ptr<Material> own = material();
    const Material* mat = own ? own.get() : collector.defaultSpriteMaterial().get();
    if (!mat) return;
    SpriteDrawItem item;
    // The item borrows the sprite and material as raw pointers, so both must outlive its use.
    item.sprite = _sprite.get();
    item.material = mat;
    item.properties = propertyBlock();
    item.localToWorld = transform().localToWorldMatrix();
    item.color = _color;
    item.flipX = _flipX;
    item.flipY = _flipY;
    // Sorting uses the world position of the local origin, not the centre of the quad. The key and
    // AddSprite must get the same queue.
    item.sortKey = collector.KeyFor(*this, item.localToWorld.MultiplyPoint({}), mat->renderQueue());
    collector.AddSprite(item, mat->renderQueue());
}

std::optional<float> SpriteRenderer::GetAnimatedFloat(std::string_view property) const {
    // ColorChannel needs a mutable colour, which a const method cannot give it, so the lookup runs
    // on a copy.
    Engine::Color copy = _color;
    if (float* channel = ColorChannel(copy, property)) return *channel;
    return Renderer::GetAnimatedFloat(property);
}

bool SpriteRenderer::SetAnimatedFloat(std::string_view property, float value) {
    if (float* channel = ColorChannel(_color, property)) {
        *channel = value;
        return true;
    }
    return Renderer::SetAnimatedFloat(property, value);
}

}  // namespace Gfx
