// ZtAudioClip: one member of an audio set, a wrapper of an engine audio
// clip. A member whose clip is null (not authored, or not loaded) plays
// nothing.
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"

namespace Mirelo {

struct ZtAudioClip {
    std::shared_ptr<Audio::AudioClip> clip;

    explicit operator bool() const { return clip != nullptr; }
};

}  // namespace Mirelo
