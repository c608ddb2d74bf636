// GameAudioSettings: the game's three audio mixers, the group that sound
// effects play into, and the reactive volumes (0 to 1) that GameAudioPlayer
// turns into the mixers' exposed parameters in dB. The island ambience and
// the chest music set their own layers' volumes here and play into the
// groups listed for them.
//
// CreateDefault builds the layout the game ships with: the game mixer holds
// "Background" and "SoundEffect" groups, and both music mixers play into its
// Background group, so the host's music switch silences them too.
#pragma once

#include <memory>

#include "platform/audio/fwd.h"
#include "platform/rx/reactive_property.h"

namespace Mirelo {

struct ChestMusicSettings {
    static constexpr const char* MARIMBA_VOLUME_PARAMETER = "MarimbaVolume";
    static constexpr const char* DRUM_VOLUME_PARAMETER = "DrumVolume";
    static constexpr const char* STRINGS_VOLUME_PARAMETER = "StringsVolume";
    static constexpr const char* GLOCKENSPIEL_VOLUME_PARAMETER = "GlockenspielVolume";
    static constexpr const char* SHAKER_VOLUME_PARAMETER = "ShakerVolume";

    std::shared_ptr<Audio::AudioMixerGroup> marimbaGroup;
    std::shared_ptr<Audio::AudioMixerGroup> drumGroup;
    std::shared_ptr<Audio::AudioMixerGroup> stringsGroup;
    std::shared_ptr<Audio::AudioMixerGroup> glockenspielGroup;
    std::shared_ptr<Audio::AudioMixerGroup> shakerGroup;

    Rx::ReactiveProperty<float> marimbaVolume{1.0f};
    Rx::ReactiveProperty<float> drumVolume{1.0f};
    Rx::ReactiveProperty<float> stringsVolume{1.0f};
    Rx::ReactiveProperty<float> glockenspielVolume{1.0f};
    Rx::ReactiveProperty<float> shakerVolume{1.0f};
};

struct IslandMusicSettings {
    static constexpr const char* BGM_VOLUME_PARAMETER = "BgmVolume";
    static constexpr const char* BELL_VOLUME_PARAMETER = "BellVolume";
    static constexpr const char* BIRD_VOLUME_PARAMETER = "BirdVolume";
    static constexpr const char* LAKE_VOLUME_PARAMETER = "LakeVolume";
    static constexpr const char* WAVE_VOLUME_PARAMETER = "WaveVolume";
    static constexpr const char* WIND_VOLUME_PARAMETER = "WindVolume";

    std::shared_ptr<Audio::AudioMixerGroup> bgmGroup;
    std::shared_ptr<Audio::AudioMixerGroup> bellGroup;
    std::shared_ptr<Audio::AudioMixerGroup> birdGroup;
    std::shared_ptr<Audio::AudioMixerGroup> lakeGroup;
    std::shared_ptr<Audio::AudioMixerGroup> waveGroup;
    std::shared_ptr<Audio::AudioMixerGroup> windGroup;

    Rx::ReactiveProperty<float> bgmVolume{1.0f};
    Rx::ReactiveProperty<float> bellVolume{1.0f};
    Rx::ReactiveProperty<float> birdVolume{1.0f};
    Rx::ReactiveProperty<float> lakeVolume{1.0f};
    Rx::ReactiveProperty<float> waveVolume{1.0f};
    Rx::ReactiveProperty<float> windVolume{1.0f};
};

struct GameAudioSettings {
    static constexpr const char* BACKGROUND_VOLUME_PARAMETER = "BackgroundVolume";
    static constexpr const char* SOUND_EFFECT_VOLUME_PARAMETER = "SoundEffectVolume";
    static constexpr float MIN_DB = -80.0f;
    static constexpr float MAX_DB = 0.0f;

    std::shared_ptr<Audio::AudioMixer> gameAudioMixer;
    std::shared_ptr<Audio::AudioMixer> chestMusicAudioMixer;
    std::shared_ptr<Audio::AudioMixer> islandMusicAudioMixer;
    std::shared_ptr<Audio::AudioMixerGroup> soundEffectGroup;

    Rx::ReactiveProperty<float> backgroundVolume{1.0f};
    Rx::ReactiveProperty<float> soundEffectVolume{1.0f};

    ChestMusicSettings chestMusic;
    IslandMusicSettings islandMusic;

    // -80 below 0 (and for a value that is not a number); otherwise
    // min(volume, 1) * 80 - 80.
    static float VolumeToDB(float volume);

    // The shipped mixers, groups and parameters.
    static std::shared_ptr<GameAudioSettings> CreateDefault();
};

}  // namespace Mirelo
