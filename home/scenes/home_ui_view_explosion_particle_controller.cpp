/*
 * Emits a burst at a ball and bends the particles towards one point as they age. The setters only
 * store values or change the system's settings, so they must be called before Explode; LateUpdate
 * then rewrites the live particles' positions each frame. Without a particle system, nothing
 * happens.
 */
#include "home/scenes/home_ui_view_explosion_particle_controller.h"

#include <algorithm>
#include <span>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace Mirelo::HomeScene {

void HomeUIViewExplosionParticleController::SetAttractDurationRange(float min, float max) {
    if (Gfx::ParticleSystem* system = explodeParticle.Get())
        system->main().startLifetime = Gfx::MinMaxCurve(min, max);
}

// The given depth is dropped, so {8, 4, 7} is stored as {8, 4, -3}.
void HomeUIViewExplosionParticleController::SetAttractPosition(Engine::Vector3 point) {
    _attractPos = {point.x, point.y, kAttractDepth};
}

void HomeUIViewExplosionParticleController::Explode(Engine::Vector3 point) {
    Gfx::ParticleSystem* system = explodeParticle.Get();
    if (!system) return;
    system->transform().SetPosition(point);
    system->Emit(_particleCountPerEmition);
}

void HomeUIViewExplosionParticleController::LateUpdate() {
    Gfx::ParticleSystem* system = explodeParticle.Get();
    if (!system || system->particleCount() == 0) return;
    const int count = system->particleCount();
    // The buffer is kept between frames and resized only when the number of live particles
    // changes.
    if (static_cast<int>(_particles.size()) != count) _particles.resize(count);
    const int read = system->GetParticles(std::span(_particles));
    // The particles move in the system's simulation space; the attraction
    // point is a world point.
    const Engine::Matrix4x4 toWorld = system->SimulationToWorld();
    const Engine::Vector3 target = toWorld.inverse().MultiplyPoint(_attractPos);
    for (int i = 0; i < read; ++i) {
        Gfx::ParticleSystem::Particle& p = _particles[i];
        const float t0 = p.startLifetime * _attractDelay;
        // A delay of 0 gives a zero threshold, which means no pull and would otherwise divide by
        // zero below.
        if (t0 <= 0 || p.remainingLifetime >= t0) continue;
        const float f = (t0 - p.remainingLifetime) / t0;
        // With a 2 s life and a delay of 0.5 the threshold is 1 s; at 0.5 s left, f is 0.5 and the
        // particle covers a quarter of its remaining way.
        const float t = std::min(1.0f, f * f);
        p.position = p.position + (target - p.position) * t;
    }
    system->SetParticles(std::span<const Gfx::ParticleSystem::Particle>(_particles.data(), read));
}

}  // namespace Mirelo::HomeScene
