/*
 * Turns the live particles of a system into camera-facing sprite draws for one view. CollectDraws
 * reads the system on its own object, falls back to the collector's default sprite and material
 * where the renderer has none, and fills one item again for each particle before passing it to
 * AddSprite. With no particles, sprite or material it adds nothing.
 */
#include "platform/gfx/scene/particle_system_renderer.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/gfx/material.h"
#include "platform/gfx/scene/particle_system.h"
#include "platform/gfx/scene/render_collector.h"
#include "platform/gfx/sprite.h"

namespace Gfx {

void ParticleSystemRenderer::CollectDraws(RenderCollector& collector) {
    ParticleSystem* system = GetComponent<ParticleSystem>();
    if (!system || system->particleCount() == 0) return;
    const Sprite* sprite = _sprite ? _sprite.get() : collector.defaultParticleSprite().get();
    std::shared_ptr<Material> own = material();
    const Material* mat = own ? own.get() : collector.defaultSpriteMaterial().get();
    if (!sprite || !mat) return;

    // A quad of the sprite's shape whose larger side is one unit.
    const Engine::Vector2 spriteSize = sprite->size();
    // A 2 by 1 sprite gives 0.5, so a particle of size 1 is drawn 1 by 0.5. The 1e-6 floor keeps a
    // zero-sized sprite from dividing by zero.
    const float unit = 1.0f / std::max({spriteSize.x, spriteSize.y, 1e-6f});
    const Engine::Matrix4x4 toWorld = system->SimulationToWorld();
    const Engine::Vector3 scale = system->ParticleScale();
    const Engine::Quaternion facing = collector.view().rotation;
    // One key, taken at the object's position, serves the whole system, so its particles stay
    // together in the sort and are drawn in list order, not by their own distance.
    const SortKey key = collector.KeyFor(*this, transform().position(), mat->renderQueue());

    SpriteDrawItem item;
    item.sprite = sprite;
    item.material = mat;
    item.properties = propertyBlock();
    item.sortKey = key;
    for (const ParticleSystem::Particle& particle : system->particles()) {
        const float size = particle.GetCurrentSize(*system) * unit;
        item.localToWorld =
            Engine::Matrix4x4::TRS(toWorld.MultiplyPoint(particle.position),
                                   facing * Engine::Quaternion::Euler(0, 0, -particle.rotation),
                                   {size * scale.x, size * scale.y, size * scale.z});
        item.color = particle.GetCurrentColor(*system);
        collector.AddSprite(item, mat->renderQueue());
    }
}

}  // namespace Gfx
