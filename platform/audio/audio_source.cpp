/*
 * Keeps the playback state of one source and renders it on demand. Play and PlayOneShot only set
 * up voices and attach the source; sound is made later, when SoftwareMixer calls MixInto, which
 * adds the clip voice and the one-shots to the shared buffer and drops those that end. A finished
 * source stays attached, and MixInto returns early for it, until it is disabled or destroyed.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_mixer_group.h"
#include "platform/audio/software_mixer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace Audio {

AudioSource::~AudioSource() {
    Detach();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) return;
    _clip = std::move(clip);
    _playing = false;
    _voice = {};
}

void AudioSource::SetVolume(float value) {
    if (std::isnan(value)) return;
    _volume = std::clamp(value, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float value) {
    if (std::isnan(value)) return;
    _pitch = std::clamp(value, 0.0f, kMaxPitch);
}

double AudioSource::time() const {
    // The position counts frames of the voice's own clip, so that clip's rate converts it.
    const AudioClip* clip = _voice.clip ? _voice.clip.get() : _clip.get();
    return clip ? _voice.position / clip->frequency() : 0.0;
}

void AudioSource::SetTime(double seconds) {
    if (!_clip || std::isnan(seconds)) return;
    SetTimeSamples(static_cast<int64_t>(std::floor(seconds * _clip->frequency())));
}

void AudioSource::SetTimeSamples(int64_t frame) {
    if (!_clip) return;
    _voice.clip = _clip;
    // An empty clip would give an upper bound of -1, below the lower one, which std::clamp does
    // not allow.
    _voice.position = static_cast<double>(
        std::clamp<int64_t>(frame, 0, std::max<int64_t>(_clip->samples() - 1, 0)));
}

bool AudioSource::CanPlay(const char* call) const {
    if (isActiveAndEnabled()) return true;
    Engine::Log::Warning("[Audio] " + std::string(call) + ": the AudioSource on '" + name() +
                         "' cannot play while it is disabled or its object is inactive");
    return false;
}

void AudioSource::Play() {
    if (!_clip) {
        Engine::Log::Warning("[Audio] Play: the AudioSource on '" + name() + "' has no clip");
        return;
    }
    if (!CanPlay("Play")) return;
    // A seek while stopped has already put _clip in the voice, so the three tests are false and
    // its position survives: after SetTimeSamples(2400), Play starts at 2400.
    bool restart = _playing || _paused || _voice.clip != _clip;
    _voice.clip = _clip;
    if (restart) _voice.position = 0;
    _playing = true;
    _paused = false;
    Attach();
}

void AudioSource::Stop() {
    _playing = false;
    _paused = false;
    _voice.position = 0;
    _oneShots.clear();
}

void AudioSource::Pause() {
    // With nothing to hold, the flag stays clear, or a later one-shot would start out paused.
    if (_playing || !_oneShots.empty()) _paused = true;
}

void AudioSource::UnPause() {
    _paused = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Engine::Log::Warning("[Audio] PlayOneShot: called with no clip on the AudioSource on '" +
                             name() + "'");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    if (_oneShots.size() >= kMaxOneShots) _oneShots.erase(_oneShots.begin());
    float scale = std::isnan(volumeScale) ? 1.0f : std::max(volumeScale, 0.0f);
    _oneShots.push_back(Detail::Voice{std::move(clip), 0.0, scale});
    Attach();
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Detach();
}

void AudioSource::OnDestroy() {
    Stop();
    Detach();
}

void AudioSource::Attach() {
    if (!_mixer) SoftwareMixer::Current().Attach(*this);
}

void AudioSource::Detach() {
    if (_mixer) _mixer->Detach(*this);
}

void AudioSource::MixInto(float* out, int64_t frames, int outputRate) {
    if (_paused || (!_playing && _oneShots.empty())) return;
    // Mute is a gain of 0 rather than an early return, so positions still advance.
    float gain = _mute ? 0.0f : _volume * (_output ? _output->EffectiveGain() : 1.0f);
    if (_playing) {
        if (!Detail::MixVoice(_voice, _loop, StepFor(*_voice.clip, outputRate), gain, out,
                              frames)) {
            _playing = false;
            _voice.position = 0;
        }
    }
    // The predicate does the mixing: it runs once for each one-shot, which adds its frames and
    // goes when MixVoice reports its end.
    std::erase_if(_oneShots, [&](Detail::Voice& v) {
        return !Detail::MixVoice(v, false, StepFor(*v.clip, outputRate), gain * v.volumeScale, out,
                                 frames);
    });
}

}  // namespace Audio
