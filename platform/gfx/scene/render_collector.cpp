/*
 * Sorts one camera's draws into an opaque and a transparent batcher. A renderer first asks KeyFor
 * for a sort key, then passes it with the draw to AddSprite or AddMesh, which choose the batcher
 * by render queue and count what they add.
 */
#include "platform/gfx/scene/render_collector.h"

#include <algorithm>

#include "platform/gfx/scene/renderer.h"

namespace Gfx {

namespace {

// The batcher sorts by layer, order and distance; the render queue rides in
// the low bits of the order so it decides between equal orders.
constexpr int kQueueBits = 13;
constexpr int kMaxQueue = (1 << kQueueBits) - 1;
constexpr int kMaxOrder = 32767;

// Order 1 with queue 3000 gives 8192 + 3000 = 11192, above anything of order 0, which ends at
// 8191. Clamping keeps a queue from spilling into the next order and the result within 32 bits.
int ComposeOrder(int sortingOrder, int renderQueue) {
    const int order = std::clamp(sortingOrder, -kMaxOrder - 1, kMaxOrder);
    return order * (1 << kQueueBits) + std::clamp(renderQueue, 0, kMaxQueue);
}

}  // namespace

RenderCollector::RenderCollector(SpriteBatcher& opaque, SpriteBatcher& transparent,
                                 const View& view, std::shared_ptr<Material> defaultSpriteMaterial,
                                 std::shared_ptr<Sprite> defaultParticleSprite)
    : _opaque(opaque),
      _transparent(transparent),
      _view(view),
      _spriteMaterial(std::move(defaultSpriteMaterial)),
      _particleSprite(std::move(defaultParticleSprite)) {}

SortKey RenderCollector::KeyFor(const Renderer& renderer, Engine::Vector3 worldPosition,
                                int renderQueue) const {
    SortKey key;
    key.sortingLayer = renderer.sortingLayerValue();
    key.sortingOrder = ComposeOrder(renderer.sortingOrder(), renderQueue);
    // Depth along the view direction, not straight-line distance, so moving sideways leaves the
    // order unchanged.
    key.distance = Engine::Vector3::Dot(worldPosition - _view.position, _view.forward);
    return key;
}

// An item without sprite or material is dropped and not counted.
void RenderCollector::AddSprite(const SpriteDrawItem& item, int renderQueue) {
    if (!item.sprite || !item.material) return;
    Pass(renderQueue).Add(item);
    ++_sprites;
}

void RenderCollector::AddMesh(Mesh& mesh, int subMesh, const Material& material,
                              const Engine::Matrix4x4& localToWorld,
                              const MaterialPropertyBlock* properties, SortKey key,
                              int renderQueue) {
    Pass(renderQueue).AddMesh(mesh, subMesh, material, localToWorld, properties, key);
    ++_meshes;
}

}  // namespace Gfx
