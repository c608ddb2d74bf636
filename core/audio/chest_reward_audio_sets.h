// ChestRewardAudioSets: the audio set of the chest scene's reward sounds. Loaded by
// AudioBundleManager.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "core/audio/audio_sets.h"

namespace Mirelo {

namespace AudioTypes {
enum class ChestRewardAudioType {
    COMONENT_FLASH = 0,
    ARROW = 1,
    GET_REWARD = 2,
    OPEN_CHEST = 3,
};
}  // namespace AudioTypes

class ChestRewardAudioSets : public AudioSets<AudioTypes::ChestRewardAudioType, 4> {
  public:
    using ChestRewardAudioType = AudioTypes::ChestRewardAudioType;

    // The enumerator names by value, as the set's index names its clips.
    static constexpr std::array<std::string_view, 4> kNames = {"COMONENT_FLASH", "ARROW",
                                                               "GET_REWARD", "OPEN_CHEST"};

    const ZtAudioClip& ComponentFlash() const {
        return GetAudioClip(ChestRewardAudioType::COMONENT_FLASH);
    }
    const ZtAudioClip& Arrow() const { return GetAudioClip(ChestRewardAudioType::ARROW); }
    const ZtAudioClip& GetReard() const { return GetAudioClip(ChestRewardAudioType::GET_REWARD); }
    const ZtAudioClip& OpenChest() const { return GetAudioClip(ChestRewardAudioType::OPEN_CHEST); }

    static std::shared_ptr<ChestRewardAudioSets> LoadAsset(const Assets::AssetSource& source) {
        return Load<ChestRewardAudioSets>(source, "ChestRewardAudioSets");
    }
};

}  // namespace Mirelo
