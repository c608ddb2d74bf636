// ChestMusicPlayerAudioSets: the audio set of the chest music's instrument tracks. Loaded by
// AudioBundleManager.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "core/audio/audio_sets.h"

namespace Mirelo {

namespace AudioTypes {
// Each value is an index into both the clip array and `kNames`, so the values must run from 0
// without gaps. A new track needs its name at the same position and both sizes of 10 raised.
enum class ChestMusicPlayerAudioType {
    ENDING_MARIMBA = 0,
    ENDING_SHAKER = 1,
    ENDING_STRINGS = 2,
    INTRO_MARIMBA = 3,
    INTRO_STRINGS = 4,
    LOOP_DRUM = 5,
    LOOP_GLOCKENSPIEL = 6,
    LOOP_MARIMBA = 7,
    LOOP_SHAKER = 8,
    LOOP_STRINGS = 9,
};
}  // namespace AudioTypes

class ChestMusicPlayerAudioSets : public AudioSets<AudioTypes::ChestMusicPlayerAudioType, 10> {
  public:
    using ChestMusicPlayerAudioType = AudioTypes::ChestMusicPlayerAudioType;

    // The enumerator names by value, as the set's index names its clips.
    static constexpr std::array<std::string_view, 10> kNames = {
        "ENDING_MARIMBA", "ENDING_SHAKER",     "ENDING_STRINGS", "INTRO_MARIMBA", "INTRO_STRINGS",
        "LOOP_DRUM",      "LOOP_GLOCKENSPIEL", "LOOP_MARIMBA",   "LOOP_SHAKER",   "LOOP_STRINGS"};

    // Like the accessors below, returns a reference into the set, so it must not be kept longer
    // than the set. A track without an index entry gives an entry with a null clip, not an error.
    const ZtAudioClip& EndingMarimba() const {
        return GetAudioClip(ChestMusicPlayerAudioType::ENDING_MARIMBA);
    }
    const ZtAudioClip& EndingShaker() const {
        return GetAudioClip(ChestMusicPlayerAudioType::ENDING_SHAKER);
    }
    const ZtAudioClip& EndingStrings() const {
        return GetAudioClip(ChestMusicPlayerAudioType::ENDING_STRINGS);
    }
    const ZtAudioClip& IntroMarimba() const {
        return GetAudioClip(ChestMusicPlayerAudioType::INTRO_MARIMBA);
    }
    const ZtAudioClip& IntroStrings() const {
        return GetAudioClip(ChestMusicPlayerAudioType::INTRO_STRINGS);
    }
    // LOOP_DRUM is 5, so this reads slot 5, which loading filled from the entry called
    // "LOOP_DRUM", the name at `kNames[5]`.
    const ZtAudioClip& LoopDrum() const {
        return GetAudioClip(ChestMusicPlayerAudioType::LOOP_DRUM);
    }
    const ZtAudioClip& LoopGlockenspiel() const {
        return GetAudioClip(ChestMusicPlayerAudioType::LOOP_GLOCKENSPIEL);
    }
    const ZtAudioClip& LoopMarimba() const {
        return GetAudioClip(ChestMusicPlayerAudioType::LOOP_MARIMBA);
    }
    const ZtAudioClip& LoopShaker() const {
        return GetAudioClip(ChestMusicPlayerAudioType::LOOP_SHAKER);
    }
    const ZtAudioClip& LoopStrings() const {
        return GetAudioClip(ChestMusicPlayerAudioType::LOOP_STRINGS);
    }

    // Passes its own type so that the base can create the set and read its `kNames`; the text is
    // the type name shown in load errors. A failed load throws, so a returned set has been through
    // its whole index.
    static std::shared_ptr<ChestMusicPlayerAudioSets> LoadAsset(const Assets::AssetSource& source) {
        return Load<ChestMusicPlayerAudioSets>(source, "ChestMusicPlayerAudioSets");
    }
};

}  // namespace Mirelo
