// What renderers add their draws to for one camera view: two sorted lists,
// opaque (render queue up to 2500) and transparent (above), drawn before and
// after the camera's transparent-stage command buffers. Both sort by sorting
// layer, order in layer, render queue, then farther first (distance along the
// camera's forward), then the order the draws were added; consecutive sprites
// that share texture, material and property block are one draw call.
//
// Main thread only; lives for one camera's rendering.
#pragma once

#include <memory>

#include "platform/engine/math.h"
#include "platform/gfx/fwd.h"
#include "platform/gfx/scene/fwd.h"
#include "platform/gfx/sprite_batcher.h"

namespace Gfx {

class RenderCollector {
  public:
    // Queues up to this one are drawn in the opaque pass.
    static constexpr int kLastOpaqueQueue = 2500;

    struct View {
        Engine::Vector3 position;
        Engine::Quaternion rotation;
        Engine::Vector3 forward{0, 0, 1};
    };

    RenderCollector(SpriteBatcher& opaque, SpriteBatcher& transparent, const View& view,
                    std::shared_ptr<Material> defaultSpriteMaterial,
                    std::shared_ptr<Sprite> defaultParticleSprite);

    const View& view() const { return _view; }
    // Sprites/Default on the current Device; null when it failed to load.
    const std::shared_ptr<Material>& defaultSpriteMaterial() const { return _spriteMaterial; }
    // A one-unit white square, for particles without a sprite.
    const std::shared_ptr<Sprite>& defaultParticleSprite() const { return _particleSprite; }

    // The key of a draw of `renderer` at `worldPosition` with a material of
    // that render queue.
    SortKey KeyFor(const Renderer& renderer, Engine::Vector3 worldPosition, int renderQueue) const;

    // The item's sortKey must come from KeyFor. The sprite, material and
    // block must live until the camera has drawn.
    void AddSprite(const SpriteDrawItem& item, int renderQueue);
    void AddMesh(Mesh& mesh, int subMesh, const Material& material,
                 const Engine::Matrix4x4& localToWorld, const MaterialPropertyBlock* properties,
                 SortKey key, int renderQueue);

    int sprites() const { return _sprites; }
    int meshes() const { return _meshes; }

  private:
    SpriteBatcher& Pass(int renderQueue) {
        return renderQueue <= kLastOpaqueQueue ? _opaque : _transparent;
    }

    SpriteBatcher& _opaque;
    SpriteBatcher& _transparent;
    View _view;
    std::shared_ptr<Material> _spriteMaterial;
    std::shared_ptr<Sprite> _particleSprite;
    int _sprites = 0;
    int _meshes = 0;
};

}  // namespace Gfx
