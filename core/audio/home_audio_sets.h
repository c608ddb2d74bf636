// HomeAudioSets: the audio set of the home scene's sounds: the new key and the water balls. Loaded
// by AudioBundleManager.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "core/audio/audio_sets.h"

namespace Mirelo {

namespace AudioTypes {
enum class HomeAudioType {
    GET_KEY = 0,
    WATERBALL_COME_OUT = 1,
    WATERBALL_EXPODE_A = 2,
    WATERBALL_EXPODE_B = 3,
    WATERBALL_EXPODE_END = 4,
};
}  // namespace AudioTypes

class HomeAudioSets : public AudioSets<AudioTypes::HomeAudioType, 5> {
  public:
    using HomeAudioType = AudioTypes::HomeAudioType;

    // The enumerator names by value, as the set's index names its clips.
    static constexpr std::array<std::string_view, 5> kNames = {
        "GET_KEY", "WATERBALL_COME_OUT", "WATERBALL_EXPODE_A", "WATERBALL_EXPODE_B",
        "WATERBALL_EXPODE_END"};

    const ZtAudioClip& GetKey() const { return GetAudioClip(HomeAudioType::GET_KEY); }
    const ZtAudioClip& WaterBallComeOut() const {
        return GetAudioClip(HomeAudioType::WATERBALL_COME_OUT);
    }
    const ZtAudioClip& WaterBallExplodeA() const {
        return GetAudioClip(HomeAudioType::WATERBALL_EXPODE_A);
    }
    const ZtAudioClip& WaterBallExplodeB() const {
        return GetAudioClip(HomeAudioType::WATERBALL_EXPODE_B);
    }
    const ZtAudioClip& WaterBallExplodeEnd() const {
        return GetAudioClip(HomeAudioType::WATERBALL_EXPODE_END);
    }

    static std::shared_ptr<HomeAudioSets> LoadAsset(const Assets::AssetSource& source) {
        return Load<HomeAudioSets>(source, "HomeAudioSets");
    }
};

}  // namespace Mirelo
