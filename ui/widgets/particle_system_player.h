// ParticleSystemPlayer: plays and stops a set of particle systems together,
// and tints and scales another set (the coloured effects of a widget). A
// scale is relative to the local scales the tinted systems had at the first
// SetScale, so scaling by 2 and then by 1 restores them.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/gfx/scene/particle_system.h"

namespace Mirelo {

class ParticleSystemPlayer : public Engine::Component {
  public:
    // Scene settings.
    std::vector<Engine::Ref<Gfx::ParticleSystem>> particleSystems;
    std::vector<Engine::Ref<Gfx::ParticleSystem>> colorParticles;

    // Stops and clears every system of particleSystems, then plays them,
    // each with its child systems.
    void PlayParticle();
    // Stops emission and clears the living particles, with child systems.
    void StopParticle();
    void ClearAllParticle();
    // The start colour of every system of colorParticles.
    void SetColor(Engine::Color color);
    void SetScale(float scale);

  private:
    // By position in colorParticles; recorded once.
    std::vector<Engine::Vector3> _savedOriginalScales;
    bool _scalesSaved = false;
};

}  // namespace Mirelo
