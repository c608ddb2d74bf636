// GeneralAudioSets: the audio set of the general sounds: button taps and cancels, gems, the island
// snapshot. Loaded by AudioBundleManager.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "core/audio/audio_sets.h"

namespace Mirelo {

namespace AudioTypes {
enum class GeneralAudioType {
    CANCEL_BTN = 0,
    GET_GEM = 1,
    PHOTO = 2,
    TAP_BTN = 3,
};
}  // namespace AudioTypes

class GeneralAudioSets : public AudioSets<AudioTypes::GeneralAudioType, 4> {
  public:
    using GeneralAudioType = AudioTypes::GeneralAudioType;

    // The enumerator names by value, as the set's index names its clips.
    static constexpr std::array<std::string_view, 4> kNames = {"CANCEL_BTN", "GET_GEM", "PHOTO",
                                                               "TAP_BTN"};

    const ZtAudioClip& CancelBtn() const { return GetAudioClip(GeneralAudioType::CANCEL_BTN); }
    const ZtAudioClip& GetGem() const { return GetAudioClip(GeneralAudioType::GET_GEM); }
    const ZtAudioClip& Photo() const { return GetAudioClip(GeneralAudioType::PHOTO); }
    const ZtAudioClip& TapBtn() const { return GetAudioClip(GeneralAudioType::TAP_BTN); }

    static std::shared_ptr<GeneralAudioSets> LoadAsset(const Assets::AssetSource& source) {
        return Load<GeneralAudioSets>(source, "GeneralAudioSets");
    }
};

}  // namespace Mirelo
