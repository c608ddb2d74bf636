// IslandAudioSets: the audio set of the island's ambience layers and its inhabitants' sounds, the
// same for every island. Loaded by AudioBundleManager.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "core/audio/audio_sets.h"

namespace Mirelo {

namespace AudioTypes {
// Each value is the position of the sound's name in kNames, so the values must stay gapless from
// 0. A new sound needs an enumerator, a name at the same position, and a larger count both in
// kNames and in the base class argument.
enum class IslandAudioType {
    ISLAND_BELL = 0,
    ISLAND_BGM_SOFT = 1,
    ISLAND_BRID_1 = 2,
    ISLAND_BRID_2 = 3,
    ISLAND_LAKE = 4,
    ISLAND_WAVE = 5,
    ISLAND_WIND_1 = 6,
    ISLAND_WIND_2 = 7,
    NEW_RESIDENT = 8,
    RESIDENT_JUMPING = 9,
};
}  // namespace AudioTypes

// The accessors are fixed lookups by enumerator, so callers need no index of their own. The count
// of 10 in the base class matches the enumerators 0 to 9.
class IslandAudioSets : public AudioSets<AudioTypes::IslandAudioType, 10> {
  public:
    using IslandAudioType = AudioTypes::IslandAudioType;

    // The enumerator names by value, as the set's index names its clips.
    static constexpr std::array<std::string_view, 10> kNames = {
        "ISLAND_BELL", "ISLAND_BGM_SOFT", "ISLAND_BRID_1", "ISLAND_BRID_2", "ISLAND_LAKE",
        "ISLAND_WAVE", "ISLAND_WIND_1",   "ISLAND_WIND_2", "NEW_RESIDENT",  "RESIDENT_JUMPING"};

    const ZtAudioClip& IslandBell() const { return GetAudioClip(IslandAudioType::ISLAND_BELL); }
    const ZtAudioClip& IslandBgmSoft() const {
        return GetAudioClip(IslandAudioType::ISLAND_BGM_SOFT);
    }
    // The accessor says Bird while the enumerator and its entry in kNames say BRID. The set's
    // index names its clips by that spelling, so changing it in kNames alone would break the
    // match.
    const ZtAudioClip& IslandBird1() const { return GetAudioClip(IslandAudioType::ISLAND_BRID_1); }
    const ZtAudioClip& IslandBird2() const { return GetAudioClip(IslandAudioType::ISLAND_BRID_2); }
    const ZtAudioClip& IslandLake() const { return GetAudioClip(IslandAudioType::ISLAND_LAKE); }
    const ZtAudioClip& IslandWave() const { return GetAudioClip(IslandAudioType::ISLAND_WAVE); }
    const ZtAudioClip& IslandWind1() const { return GetAudioClip(IslandAudioType::ISLAND_WIND_1); }
    const ZtAudioClip& IslandWind2() const { return GetAudioClip(IslandAudioType::ISLAND_WIND_2); }
    const ZtAudioClip& NewResident() const { return GetAudioClip(IslandAudioType::NEW_RESIDENT); }
    const ZtAudioClip& ResidentJumping() const {
        return GetAudioClip(IslandAudioType::RESIDENT_JUMPING);
    }

    // The string is the name passed to the shared loader along with the source; it is separate
    // from the class name and does not follow a rename.
    static std::shared_ptr<IslandAudioSets> LoadAsset(const Assets::AssetSource& source) {
        return Load<IslandAudioSets>(source, "IslandAudioSets");
    }
};

}  // namespace Mirelo
