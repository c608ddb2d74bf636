#include "platform/audio/audio_mixer_group.h"

#include "platform/audio/decibel.h"

namespace Audio {

float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.0f;
    // The mixers refuse routings that would close a loop, so this ends.
    for (const AudioMixerGroup* g = this; g && gain > 0.0f; g = g->_parent.get())
        gain *= DbToLinear(g->_volumeDb);
    return gain;
}

}  // namespace Audio
