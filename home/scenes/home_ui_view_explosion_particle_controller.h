// HomeUIViewExplosionParticleController: the energy particles of the home
// screen. A burst leaves an exploded ball and, near the end of each
// particle's life, is pulled into the key bar: while a particle's remaining
// lifetime r is below T = its start lifetime x the attract delay, it moves
// by ((T - r) / T)^2 (at most 1) of the way to the attraction point, every
// frame. The attraction point always lies at depth -3.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/gfx/scene/particle_system.h"

namespace Mirelo::HomeScene {

class HomeUIViewExplosionParticleController : public Engine::Component {
  public:
    static constexpr float kAttractDepth = -3;

    // Scene setting.
    Engine::Ref<Gfx::ParticleSystem> explodeParticle;

    void SetAttractDelay(float fraction) { _attractDelay = fraction; }
    // Each particle's start lifetime becomes a random value in [min, max].
    void SetAttractDurationRange(float min, float max);
    void SetAttractPosition(Engine::Vector3 point);
    void SetParticleCount(int count) { _particleCountPerEmition = count; }
    // Moves the particle system to `point` and emits the burst there.
    void Explode(Engine::Vector3 point);

    float attractDelay() const { return _attractDelay; }
    int particleCountPerEmition() const { return _particleCountPerEmition; }
    Engine::Vector3 attractPosition() const { return _attractPos; }

    // After the particles' simulation of the frame.
    void LateUpdate() override;

  private:
    float _attractDelay = 0.1f;
    int _particleCountPerEmition = 5;
    Engine::Vector3 _attractPos;
    std::vector<Gfx::ParticleSystem::Particle> _particles;
};

}  // namespace Mirelo::HomeScene
