// AudioSource: a scene component that plays sounds through the software
// mixer (software_mixer.h): one clip voice (Play, Stop, Pause, UnPause,
// loop, seek through time/timeSamples) and any number of overlapping
// one-shots (PlayOneShot) that leave `clip` alone. Its output goes through a
// mixer group (outputAudioMixerGroup) or, with none, straight to the output.
// Sounds are 2D: there is no position, panning or distance.
//
// A source plays only while it is enabled on an object active in the
// hierarchy of a loaded scene. Disabling it, deactivating its object or
// destroying it stops everything it plays; re-enabling it plays `clip` again
// when playOnAwake is set. Play or PlayOneShot on a source that cannot play
// logs a warning and does nothing. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/fwd.h"
#include "platform/audio/voice.h"
#include "platform/engine/component.h"

namespace Audio {

class AudioSource : public Engine::Component {
  public:
    // One-shots beyond this many on one source drop the oldest.
    static constexpr size_t kMaxOneShots = 32;
    static constexpr float kMaxPitch = 8.0f;

    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    // A different clip stops the clip voice (one-shots keep playing).
    void SetClip(std::shared_ptr<AudioClip> clip);

    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return _output; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
        _output = std::move(group);
    }

    // Linear, [0, 1]; a value that is not a number is ignored.
    float volume() const { return _volume; }
    void SetVolume(float value);
    // Playback speed: 2 plays an octave up in half the time. [0, kMaxPitch];
    // 0 holds the sound silent in place.
    float pitch() const { return _pitch; }
    void SetPitch(float value);
    bool loop() const { return _loop; }
    void SetLoop(bool value) { _loop = value; }
    // A muted source keeps playing, silently.
    bool mute() const { return _mute; }
    void SetMute(bool value) { _mute = value; }
    // Play `clip` when the source is enabled (and so when it first wakes).
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool value) { _playOnAwake = value; }

    // Position of the clip voice, in seconds and in clip frames. Setting it
    // seeks (clamped to the clip); before Play it picks where Play starts.
    double time() const;
    void SetTime(double seconds);
    int64_t timeSamples() const { return static_cast<int64_t>(_voice.position); }
    void SetTimeSamples(int64_t frame);

    // The clip voice or a one-shot is playing and the source is not paused.
    bool isPlaying() const { return (_playing || !_oneShots.empty()) && !_paused; }
    bool isPaused() const { return _paused; }

    // Plays `clip` from the start (from the seek position when set while
    // stopped); restarts it when already playing or paused.
    void Play();
    // Stops the clip voice and every one-shot; the position returns to 0.
    void Stop();
    // Holds the clip voice and the one-shots where they are.
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever the source already plays, at
    // volumeScale times the source's volume. The clip voice and `clip` are
    // untouched; Stop ends one-shots too.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class SoftwareMixer;

    bool CanPlay(const char* call) const;
    void Attach();
    void Detach();
    // Adds `frames` frames of everything it plays into the stereo `out`.
    void MixInto(float* out, int64_t frames, int outputRate);
    double StepFor(const AudioClip& clip, int outputRate) const {
        return static_cast<double>(_pitch) * clip.frequency() / outputRate;
    }

    std::shared_ptr<AudioClip> _clip;
    std::shared_ptr<AudioMixerGroup> _output;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;

    Detail::Voice _voice;
    bool _playing = false;
    bool _paused = false;
    std::vector<Detail::Voice> _oneShots;
    SoftwareMixer* _mixer = nullptr;  // set while the mixer lists this source
};

}  // namespace Audio
