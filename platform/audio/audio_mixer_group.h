// AudioMixerGroup: one bus of an AudioMixer. Sources play into a group; a
// group plays into its parent, up to the mixer's Master, whose output may in
// turn be a group of another mixer. A sound's gain is the product of the
// volumes (in dB) of every group on that path. Made only by AudioMixer; main
// thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/fwd.h"

namespace Audio {

class AudioMixerGroup {
  public:
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& name() const { return _name; }
    // The mixer that made the group; null once that mixer is gone.
    std::shared_ptr<AudioMixer> audioMixer() const { return _mixer.lock(); }
    // The group this one plays into: its parent, or for a Master the mixer's
    // output group (null: straight to the output).
    const std::shared_ptr<AudioMixerGroup>& parent() const { return _parent; }

    // Current volume, as set by the mixer's exposed parameters.
    float volumeDb() const { return _volumeDb; }
    // The volume it was made with; ClearFloat returns to it.
    float authoredVolumeDb() const { return _authoredVolumeDb; }

    // Linear gain of this group and every group it plays into.
    float EffectiveGain() const;

  private:
    friend class AudioMixer;
    AudioMixerGroup(std::string name, std::weak_ptr<AudioMixer> mixer,
                    std::shared_ptr<AudioMixerGroup> parent, float volumeDb)
        : _name(std::move(name)),
          _mixer(std::move(mixer)),
          _parent(std::move(parent)),
          _volumeDb(volumeDb),
          _authoredVolumeDb(volumeDb) {}

    std::string _name;
    std::weak_ptr<AudioMixer> _mixer;
    std::shared_ptr<AudioMixerGroup> _parent;
    float _volumeDb;
    float _authoredVolumeDb;
};

}  // namespace Audio
