/*
 * Parses a set's index, puts each listed clip into the slot of the name it matches and returns one
 * slot per name. A malformed index or an unreadable clip ends the load through one helper that
 * adds the key and type to the error, while a name without a partner on the other side only logs a
 * warning. The caller moves the slots into the set by position, so the result is as long as
 * `names` even when clips are missing.
 */
#include "core/audio/audio_sets.h"

#include <filesystem>
#include <string>

#include "platform/assets/asset_error.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/log.h"
#include "platform/json/json.h"
#include "platform/json/json_error.h"

namespace Mirelo::Detail {

namespace {

// Clips live beside the index: no absolute path, no way up.
bool InsideTheSet(const std::string& file) {
    const std::filesystem::path path(file);
    // The root-name test catches a Windows path such as "C:tap.wav", which has a drive but is not
    // absolute.
    if (file.empty() || path.is_absolute() || path.has_root_name()) return false;
    // Compared part by part: "a..b.wav" passes, while "x/../y.wav" is refused although it would
    // end up inside the set.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

}  // namespace

std::vector<ZtAudioClip> LoadAudioSetClips(const Assets::AssetSource& source,
                                           std::span<const std::string_view> names,
                                           std::string_view typeName) {
    auto fail = [&](const std::string& why) {
        return Assets::AssetLoadError(source.key, typeName, why);
    };
    Json::Value index;
    try {
        index = Json::Parse(source.ReadText());
    } catch (const Json::JsonError& error) {
        throw fail(error.what());
    }
    // The order matters: the key is looked up only once the value is known to be an object.
    if (!index.is_object() || !index.contains("clips") || !index["clips"].is_array())
        throw fail("its index has no \"clips\" list");

    std::vector<ZtAudioClip> clips(names.size());
    std::vector<bool> found(names.size(), false);
    for (const Json::Value& entry : index["clips"]) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            !entry.contains("file") || !entry["file"].is_string())
            throw fail("a clip entry lacks its \"name\" or \"file\": " + Json::Dump(entry));
        const std::string name = entry["name"].get<std::string>();
        // One past the last slot means no match: with 4 names, slots 0 to 3 are real and 4 stands
        // for unknown.
        size_t slot = names.size();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) slot = i;
        if (slot == names.size()) {
            Engine::Log::Warning("[AudioSets] " + source.key + ": no member is named \"" + name +
                                 "\"; the clip is skipped.");
            continue;
        }
        // Reached only for known names, so a bad path under an unknown name does not fail the
        // load.
        const std::string file = entry["file"].get<std::string>();
        if (!InsideTheSet(file))
            throw fail("the clip \"" + name + "\" names a file outside its set: " + file);
        try {
            // If a name is listed twice, the later entry replaces the earlier clip.
            clips[slot].clip = Audio::AudioClip::FromFile(source.Resolve(file).string());
        } catch (const Audio::AudioClipError& error) {
            throw fail("the clip \"" + name + "\" (" + file + ") cannot be read: " + error.what());
        }
        found[slot] = true;
    }
    for (size_t i = 0; i < names.size(); ++i)
        if (!found[i])
            Engine::Log::Warning("[AudioSets] " + source.key + ": no clip is given for \"" +
                                 std::string(names[i]) + "\"; it plays nothing.");
    return clips;
}

}  // namespace Mirelo::Detail
