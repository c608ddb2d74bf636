// HomeUIViewSettings: the timings and counts of the home screen's flows (the
// energy particles, the key bar, the new-key toast and the gem fly-in). The
// values below are the shipped ones; a scene may hand in its own.
#pragma once

#include "platform/engine/math.h"

namespace Mirelo::HomeScene {

struct HomeUIViewSettings {
    // Seconds from a ball's explosion to the particle burst.
    float explodeParticleDelay = 0.2f;
    int explodeParticleCount = 5;
    // The pull towards the bar acts while a particle's remaining lifetime is
    // below this fraction of its start lifetime.
    float attractParticleDelay = 0.915f;
    // Range of the particles' lifetime, seconds.
    float attractMinDuration = 1.5f;
    float attractMaxDuration = 1.8f;
    // Seconds from the explosion to the start of the bar animation.
    float progressFadeInDelay = 0.5f;
    float progressFadeOutDelay = 1.5f;
    // Seconds the new-key toast stays after it has faded in.
    float toastKeyLifeTime = 1;
    // Start of the gem fly-in, canvas pixels from the view's bottom-right
    // corner.
    Engine::Vector2 newGemStartPositionOffset{0, 0};
    float receiveGemFadeInDelay = 0.5f;
    float receiveGemFadeOutDelay = 0.5f;
};

}  // namespace Mirelo::HomeScene
