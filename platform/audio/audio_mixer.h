// AudioMixer: a tree of mixer groups under a Master group, with exposed
// parameters: names bound to a group's volume in dB that game code sets by
// name (SetFloat("MusicVolume", -6)). -80 dB is silence, 0 dB unchanged, at
// most +20 dB. Built in code or from a small JSON description:
//
//   {
//     "name": "GameAudioMixer",
//     "masterVolume": 0,
//     "groups": [
//       {"name": "Background", "parent": "Master", "volume": 0},
//       {"name": "SoundEffect"}
//     ],
//     "parameters": [
//       {"name": "BackgroundVolume", "group": "Background"},
//       {"name": "SoundEffectVolume", "group": "SoundEffect"}
//     ]
//   }
//
// ("parent" defaults to Master and "volume" to 0 dB; a parent must be listed
// before its children.) A mixer's Master may play into a group of another
// mixer, so one mixer's buses can feed another's. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_mixer_group.h"

namespace Audio {

// A description or routing that does not make a mixer; the message names the
// mixer (or its file) and the problem.
class AudioMixerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
    struct Token {};

  public:
    // A mixer holding only its Master group.
    static std::shared_ptr<AudioMixer> Create(std::string name);
    // From a JSON description (above); `source` names it in errors (a file
    // name), the mixer's own name when empty. Throws AudioMixerError.
    static std::shared_ptr<AudioMixer> FromJson(std::string_view json, std::string source = {});
    // FromJson over a file's text; throws AudioMixerError naming the file.
    static std::shared_ptr<AudioMixer> Load(const std::string& path);

    AudioMixer(Token, std::string name);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return _name; }
    const std::shared_ptr<AudioMixerGroup>& master() const { return _groups.front(); }
    // Every group, Master first, then in the order added.
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return _groups; }

    // A new group under `parent` (a group of this mixer; Master when null).
    // Throws AudioMixerError for a duplicate name or a foreign parent.
    std::shared_ptr<AudioMixerGroup> AddGroup(
        std::string name, const std::shared_ptr<AudioMixerGroup>& parent = nullptr,
        float volumeDb = 0.0f);
    // Null when no group has that name.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;

    // Binds a parameter name to a group's volume. Throws AudioMixerError for a
    // name already exposed or a group of another mixer.
    void ExposeParameter(std::string name, const std::shared_ptr<AudioMixerGroup>& group);
    bool HasParameter(std::string_view name) const { return _parameters.count(name) != 0; }
    std::vector<std::string> parameterNames() const;

    // Sets the bound group's volume in dB, clamped to [-80, 20]. False for an
    // unknown name (logged once per name) or a value that is not a number
    // (logged).
    bool SetFloat(std::string_view name, float value);
    // The bound group's current volume. False for an unknown name (logged
    // once per name), leaving `value` alone.
    bool GetFloat(std::string_view name, float& value) const;
    // Returns the bound group to its authored volume. False for an unknown name.
    bool ClearFloat(std::string_view name);

    // Where Master plays into: a group of another mixer, or null for the
    // output. Throws AudioMixerError for a group of this mixer, or one that
    // already plays into this mixer.
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const {
        return master()->parent();
    }

  private:
    AudioMixerGroup* Bound(std::string_view name, const char* call) const;
    bool Owns(const AudioMixerGroup& group) const;

    std::string _name;
    std::vector<std::shared_ptr<AudioMixerGroup>> _groups;
    std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> _parameters;
    mutable std::set<std::string, std::less<>> _reportedUnknown;
};

}  // namespace Audio
