/*
 * Forwards each command to the particle systems of one of two lists: play, stop and clear go to
 * particleSystems, colour and scale to colorParticles. A system may be in both lists, and empty
 * references are skipped.
 */
#include "ui/widgets/particle_system_player.h"

#include "platform/engine/transform.h"

namespace Mirelo {

void ParticleSystemPlayer::PlayParticle() {
    // Clearing first makes a repeated play start from no particles.
    StopParticle();
    for (auto& system : particleSystems)
        if (auto* s = system.Get()) s->Play(true);
}

void ParticleSystemPlayer::StopParticle() {
    for (auto& system : particleSystems)
        if (auto* s = system.Get())
            s->Stop(true, Gfx::ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystemPlayer::ClearAllParticle() {
    for (auto& system : particleSystems)
        if (auto* s = system.Get()) s->Clear(true);
}

void ParticleSystemPlayer::SetColor(Engine::Color color) {
    for (auto& system : colorParticles)
        if (auto* s = system.Get()) s->main().startColor = color;
}

void ParticleSystemPlayer::SetScale(float scale) {
    if (!_scalesSaved) {
        _scalesSaved = true;
        _savedOriginalScales.clear();
        for (auto& system : colorParticles) {
            auto* s = system.Get();
            // An empty reference still takes a slot, so that index i means the same system in both
            // vectors.
            _savedOriginalScales.push_back(s ? s->transform().localScale()
                                             : Engine::Vector3::one());
        }
    }
    // Bounded by both sizes, because colorParticles is public and may change length after the
    // scales were recorded.
    for (size_t i = 0; i < colorParticles.size() && i < _savedOriginalScales.size(); ++i)
        if (auto* s = colorParticles[i].Get())
            s->transform().SetLocalScale(_savedOriginalScales[i] * scale);
}

}  // namespace Mirelo
