/*
 * Builds and controls a tree of volume groups whose root is Master. Load reads a file and passes
 * its text to FromJson, which creates the mixer and then uses the same AddGroup and
 * ExposeParameter calls as game code, so both routes meet the same checks. At run time SetFloat,
 * GetFloat and ClearFloat find a group through Bound and touch its current volume, while the
 * authored volume stays as the value to return to. Building and routing errors throw; run-time
 * parameter errors are logged and return false.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio/decibel.h"
#include "platform/engine/file_util.h"
#include "platform/engine/log.h"

namespace Audio {

namespace {

using nlohmann::json;

// One member of a description object, naming the member when it is missing
// or of the wrong type.
template <class T>
T Member(const json& obj, const char* key, const std::string& what, const T* fallback = nullptr) {
    // Checked first so that an array or a number in place of an object gets its own message and is
    // not reported as lacking the key.
    if (!obj.is_object()) throw AudioMixerError(what + " must be a JSON object");
    auto it = obj.find(key);
    if (it == obj.end()) {
        // The fallback covers an absent key only. A key present with null still goes through the
        // conversion, and for a string or number that fails as a wrong type.
        if (fallback) return *fallback;
        throw AudioMixerError(what + " has no '" + key + "'");
    }
    try {
        return it->template get<T>();
    } catch (const json::exception&) {
        throw AudioMixerError(what + ": '" + key + "' has the wrong type (" + it->type_name() +
                              ")");
    }
}

const json& ArrayMember(const json& obj, const char* key) {
    // Static because the function returns a reference, which must stay valid after the call when
    // the key is absent.
    static const json empty = json::array();
    auto it = obj.find(key);
    if (it == obj.end()) return empty;
    if (!it->is_array()) throw AudioMixerError(std::string("'") + key + "' must be an array");
    return *it;
}

}  // namespace

AudioMixer::AudioMixer(Token, std::string name) : _name(std::move(name)) {}

// Master is added after make_shared because it needs a pointer to the finished mixer. It must be
// the first entry, since master() returns the front of the list without checking that there is
// one.
std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    auto mixer = std::make_shared<AudioMixer>(Token{}, std::move(name));
    mixer->_groups.push_back(
        std::shared_ptr<AudioMixerGroup>(new AudioMixerGroup("Master", mixer, nullptr, 0.0f)));
    return mixer;
}

// Compares addresses, not names, so a group of the same name in another mixer does not count.
bool AudioMixer::Owns(const AudioMixerGroup& group) const {
    return std::any_of(_groups.begin(), _groups.end(),
                       [&](const auto& g) { return g.get() == &group; });
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(
    std::string name, const std::shared_ptr<AudioMixerGroup>& parent, float volumeDb) {
    // Names are unique across the whole tree, not just among siblings. Master is in the list as
    // well, so a second "Master" is refused.
    if (FindGroup(name))
        throw AudioMixerError("audio mixer '" + _name + "': a group named '" + name +
                              "' already exists");
    if (parent && !Owns(*parent))
        throw AudioMixerError("audio mixer '" + _name + "': group '" + name +
                              "' cannot have parent '" + parent->name() + "' of another mixer");
    // Has to come before the clamp, which would let NaN through because its comparisons are all
    // false.
    if (std::isnan(volumeDb))
        throw AudioMixerError("audio mixer '" + _name + "': group '" + name +
                              "' has a volume that is not a number");
    volumeDb = std::clamp(volumeDb, kMinVolumeDb, kMaxVolumeDb);
    auto group = std::shared_ptr<AudioMixerGroup>(new AudioMixerGroup(
        std::move(name), weak_from_this(), parent ? parent : master(), volumeDb));
    _groups.push_back(group);
    return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : _groups)
        if (g->name() == name) return g;
    return nullptr;
}

// Several names may be bound to one group, and Master may be bound too; each name then reads and
// sets the same volume.
void AudioMixer::ExposeParameter(std::string name, const std::shared_ptr<AudioMixerGroup>& group) {
    if (!group || !Owns(*group))
        throw AudioMixerError("audio mixer '" + _name + "': parameter '" + name +
                              "' must be bound to a group of this mixer");
    if (HasParameter(name))
        throw AudioMixerError("audio mixer '" + _name + "': parameter '" + name +
                              "' is exposed twice");
    _parameters.emplace(std::move(name), group);
}

std::vector<std::string> AudioMixer::parameterNames() const {
    std::vector<std::string> out;
    for (const auto& [name, group] : _parameters)
        out.push_back(name);
    return out;
}

// The three parameter calls share one set of reported names, so an unknown name first used in
// GetFloat is not logged again by SetFloat. The parameter map is searched first, so a name exposed
// later works even after it was reported.
AudioMixerGroup* AudioMixer::Bound(std::string_view name, const char* call) const {
    auto it = _parameters.find(name);
    if (it != _parameters.end()) return it->second.get();
    // Once per name: a binding that fires every frame must not flood the log.
    if (_reportedUnknown.insert(std::string(name)).second)
        Engine::Log::Warning("[Audio] " + std::string(call) + ": audio mixer '" + _name +
                             "' has no exposed parameter named '" + std::string(name) + "'");
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    AudioMixerGroup* group = Bound(name, "SetFloat");
    if (!group) return false;
    if (std::isnan(value)) {
        Engine::Log::Error("[Audio] SetFloat: audio mixer '" + _name + "', parameter '" +
                           std::string(name) + "': the value is not a number; left unchanged");
        return false;
    }
    // Only the current volume changes. With an authored -6 dB, SetFloat of 30 stores 20, GetFloat
    // then gives 20, and ClearFloat brings back -6. Infinities end up at the limits.
    group->_volumeDb = std::clamp(value, kMinVolumeDb, kMaxVolumeDb);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    AudioMixerGroup* group = Bound(name, "GetFloat");
    if (!group) return false;
    value = group->_volumeDb;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    AudioMixerGroup* group = Bound(name, "ClearFloat");
    if (!group) return false;
    group->_volumeDb = group->_authoredVolumeDb;
    return true;
}

// Walks from the proposed group up through its parents, crossing into other mixers, and refuses if
// one of them belongs here. If A's Master already plays into a group of B, routing B into a group
// of A climbs to A's Master and on to B's group, which B owns, so it throws. Without this the
// parent chain would loop and EffectiveGain might not end. A null group skips the walk and makes
// Master the end of the chain.
void AudioMixer::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
    for (const AudioMixerGroup* g = group.get(); g; g = g->parent().get())
        if (Owns(*g))
            throw AudioMixerError("audio mixer '" + _name + "': cannot play into group '" +
                                  group->name() + "', which plays into this mixer");
    // Assigned after the whole walk, so a refused routing leaves the previous one in place.
    master()->_parent = std::move(group);
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(std::string_view text, std::string source) {
    std::string where = source.empty() ? std::string("(description)") : source;
    // Captures where by reference, so errors after the name is read use the mixer's name when no
    // source was given.
    auto fail = [&](const std::string& problem) {
        return AudioMixerError("audio mixer '" + where + "': " + problem);
    };
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        throw fail(std::string("malformed JSON: ") + e.what());
    }
    if (!doc.is_object()) throw fail("the description must be a JSON object");
    try {
        // Named locals because Member takes its fallbacks by pointer.
        const std::string noName, master = "Master";
        const float zero = 0.0f;
        std::string name = Member<std::string>(doc, "name", "the mixer", &noName);
        // An absent or empty name falls back to the source, which for Load is the path.
        if (name.empty()) name = source.empty() ? std::string("AudioMixer") : source;
        if (source.empty()) where = name;
        auto mixer = Create(name);
        float masterDb = Member<float>(doc, "masterVolume", "the mixer", &zero);
        masterDb = std::clamp(masterDb, kMinVolumeDb, kMaxVolumeDb);
        // Sets the authored volume too; otherwise ClearFloat on a parameter bound to Master would
        // return to the 0 dB that Create gave it.
        mixer->master()->_volumeDb = mixer->master()->_authoredVolumeDb = masterDb;

        const json& groups = ArrayMember(doc, "groups");
        for (size_t i = 0; i < groups.size(); ++i) {
            std::string what = "group " + std::to_string(i);
            // Errors use the index until the name is known, and the name after that.
            auto groupName = Member<std::string>(groups[i], "name", what);
            what = "group '" + groupName + "'";
            auto parentName = Member<std::string>(groups[i], "parent", what, &master);
            // Finds only groups added so far, so a child listed ahead of its parent fails here.
            // This also keeps the description from forming a cycle.
            auto parent = mixer->FindGroup(parentName);
            if (!parent)
                throw AudioMixerError(what + " names unknown parent '" + parentName +
                                      "' (a parent must come before its children)");
            mixer->AddGroup(groupName, parent, Member<float>(groups[i], "volume", what, &zero));
        }
        // Read after the groups so that a parameter can be bound to any of them.
        const json& parameters = ArrayMember(doc, "parameters");
        for (size_t i = 0; i < parameters.size(); ++i) {
            std::string what = "parameter " + std::to_string(i);
            auto paramName = Member<std::string>(parameters[i], "name", what);
            what = "parameter '" + paramName + "'";
            auto groupName = Member<std::string>(parameters[i], "group", what);
            auto group = mixer->FindGroup(groupName);
            if (!group) throw AudioMixerError(what + " names unknown group '" + groupName + "'");
            mixer->ExposeParameter(paramName, group);
        }
        return mixer;
    } catch (const AudioMixerError& e) {
        // Puts the source in front of the problem; the half-built mixer is released as the
        // exception leaves.
        throw fail(e.what());
    }
}

std::shared_ptr<AudioMixer> AudioMixer::Load(const std::string& path) {
    std::optional<std::string> text;
    try {
        text = Engine::ReadFileText(path);
    } catch (const std::exception& e) {
        throw AudioMixerError("audio mixer '" + path + "': cannot read: " + e.what());
    }
    // An empty result means the file is missing, while a file that exists but is empty goes on to
    // FromJson and fails there as malformed JSON.
    if (!text) throw AudioMixerError("audio mixer '" + path + "': no such file");
    return FromJson(*text, path);
}

}  // namespace Audio
