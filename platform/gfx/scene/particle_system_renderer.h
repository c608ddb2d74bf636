// ParticleSystemRenderer: draws the live particles of the ParticleSystem on
// its object as quads facing the camera, each of the particle's current size
// (world units, times the system's particle scale), colour and rotation,
// showing the renderer's sprite (a plain white square without one) through
// its material ("Sprites/Default" without one). A system's particles share
// sprite and material, so they are one draw call. Main thread only.
#pragma once

#include <memory>

#include "platform/gfx/scene/renderer.h"

namespace Gfx {

class ParticleSystemRenderer : public Renderer {
  public:
    ParticleSystemRenderer() = default;

    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }

    void CollectDraws(RenderCollector& collector) override;

  private:
    std::shared_ptr<Sprite> _sprite;
};

}  // namespace Gfx
