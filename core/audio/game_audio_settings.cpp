/*
 * Builds the default mixer layout and converts linear volumes to dB. Groups are created together
 * with the parameter that controls them, then stored in the settings, where players find them to
 * play into. Both music mixers feed the game mixer's background group, so a music layer passes
 * through its own parameter first and the background parameter after it.
 */
#include "core/audio/game_audio_settings.h"

#include <algorithm>

#include "platform/audio/audio_mixer.h"

namespace Mirelo {

namespace {

// The group has to exist before the parameter can be exposed on it, so both steps are kept
// together here.
std::shared_ptr<Audio::AudioMixerGroup> ExposedGroup(Audio::AudioMixer& mixer, const char* name,
                                                     const char* parameter) {
    auto group = mixer.AddGroup(name);
    mixer.ExposeParameter(parameter, group);
    return group;
}

}  // namespace

float GameAudioSettings::VolumeToDB(float volume) {
    // Written as a negated comparison so that a value that is not a number, for which every
    // comparison is false, also lands on the minimum.
    if (!(volume >= 0.0f)) return MIN_DB;
    // Linear in dB, not in amplitude: 0.5 gives 0.5 * 80 - 80 = -40. Capping at 1 keeps the result
    // from rising above 0 dB.
    return std::min(volume, 1.0f) * (MAX_DB - MIN_DB) + MIN_DB;
}

std::shared_ptr<GameAudioSettings> GameAudioSettings::CreateDefault() {
    auto settings = std::make_shared<GameAudioSettings>();

    settings->gameAudioMixer = Audio::AudioMixer::Create("GameAudioMixer");
    auto& game = *settings->gameAudioMixer;
    // Not stored in the settings: it serves only as the output of the two music mixers below.
    auto background = ExposedGroup(game, "Background", BACKGROUND_VOLUME_PARAMETER);
    // Sits beside the background group, not under it, so turning the music off leaves effects
    // audible.
    settings->soundEffectGroup = ExposedGroup(game, "SoundEffect", SOUND_EFFECT_VOLUME_PARAMETER);

    settings->chestMusicAudioMixer = Audio::AudioMixer::Create("ChestMusicAudioMixer");
    auto& chest = *settings->chestMusicAudioMixer;
    ChestMusicSettings& chestMusic = settings->chestMusic;
    chestMusic.marimbaGroup =
        ExposedGroup(chest, "Marimba", ChestMusicSettings::MARIMBA_VOLUME_PARAMETER);
    chestMusic.drumGroup = ExposedGroup(chest, "Drum", ChestMusicSettings::DRUM_VOLUME_PARAMETER);
    chestMusic.stringsGroup =
        ExposedGroup(chest, "Strings", ChestMusicSettings::STRINGS_VOLUME_PARAMETER);
    chestMusic.glockenspielGroup =
        ExposedGroup(chest, "Glockenspiel", ChestMusicSettings::GLOCKENSPIEL_VOLUME_PARAMETER);
    chestMusic.shakerGroup =
        ExposedGroup(chest, "Shaker", ChestMusicSettings::SHAKER_VOLUME_PARAMETER);
    // Without this routing the background volume would not reach the chest layers.
    chest.SetOutputAudioMixerGroup(background);

    settings->islandMusicAudioMixer = Audio::AudioMixer::Create("IslandMusicAudioMixer");
    auto& island = *settings->islandMusicAudioMixer;
    IslandMusicSettings& islandMusic = settings->islandMusic;
    islandMusic.bgmGroup = ExposedGroup(island, "Bgm", IslandMusicSettings::BGM_VOLUME_PARAMETER);
    islandMusic.bellGroup =
        ExposedGroup(island, "Bell", IslandMusicSettings::BELL_VOLUME_PARAMETER);
    islandMusic.birdGroup =
        ExposedGroup(island, "Bird", IslandMusicSettings::BIRD_VOLUME_PARAMETER);
    islandMusic.lakeGroup =
        ExposedGroup(island, "Lake", IslandMusicSettings::LAKE_VOLUME_PARAMETER);
    islandMusic.waveGroup =
        ExposedGroup(island, "Wave", IslandMusicSettings::WAVE_VOLUME_PARAMETER);
    islandMusic.windGroup =
        ExposedGroup(island, "Wind", IslandMusicSettings::WIND_VOLUME_PARAMETER);
    island.SetOutputAudioMixerGroup(background);

    return settings;
}

}  // namespace Mirelo
