// One sound being played by a source: a clip and a read position, mixed into
// an interleaved stereo buffer with linear interpolation between clip frames.
// Internal to the audio module.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"

namespace Audio::Detail {

struct Voice {
    std::shared_ptr<AudioClip> clip;
    double position = 0;  // in clip frames
    float volumeScale = 1.0f;
};

// Adds `frames` output frames of the voice, times `gain`, into `out` (stereo,
// interleaved), moving `step` clip frames per output frame. A mono clip
// plays on both channels; beyond two channels only the first two are heard.
// A looping voice wraps sample-accurately; one that does not loop ends at the
// clip's last frame. Returns whether the voice is still playing; `step` <= 0
// holds it in place, silent.
bool MixVoice(Voice& voice, bool loop, double step, float gain, float* out, int64_t frames);

}  // namespace Audio::Detail
