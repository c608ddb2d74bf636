/*
 * Connects scene listeners to the software mixer. The static volume and pause calls go to the
 * current mixer, while each enabled component attaches itself and later detaches.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/software_mixer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace Audio {

// Covers a listener destroyed while still attached, which would otherwise leave the mixer a
// dangling pointer.
AudioListener::~AudioListener() {
    if (_mixer) _mixer->Detach(*this);
}

float AudioListener::volume() {
    return SoftwareMixer::Current().listenerVolume();
}
void AudioListener::SetVolume(float value) {
    SoftwareMixer::Current().SetListenerVolume(value);
}
bool AudioListener::pause() {
    return SoftwareMixer::Current().listenerPaused();
}
void AudioListener::SetPause(bool value) {
    SoftwareMixer::Current().SetListenerPaused(value);
}

void AudioListener::OnEnable() {
    SoftwareMixer& mixer = SoftwareMixer::Current();
    mixer.Attach(*this);
    // Attaching comes first, so a different active listener here means an earlier one kept its
    // place.
    if (AudioListener* active = mixer.activeListener(); active && active != this)
        Engine::Log::Warning("[Audio] the AudioListener on '" + name() +
                             "' is enabled while the one on '" + active->name() +
                             "' is active; keep exactly one audio listener in the scenes");
}

void AudioListener::OnDisable() {
    if (_mixer) _mixer->Detach(*this);
}

}  // namespace Audio
