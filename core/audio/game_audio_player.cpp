/*
 * Volume control is a two-stage chain: a host switch writes a reactive volume, and a subscription
 * on that volume writes the mixer parameter in dB. Awake sets up both stages and then the source
 * pool, while OnDestroy cuts the subscriptions. Playing a clip touches neither stage: it takes the
 * pool's head source, and the mixer group that source plays into applies the volume. The pool is
 * built once, by Awake or by an earlier PlaySoundEffect, whichever comes first.
 */
#include "core/audio/game_audio_player.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/container/di_container.h"
#include "core/state/main_thread.h"
#include "host_link/bridge/bridge_holder.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/rx/scheduler.h"

namespace Mirelo {

namespace {

constexpr const char* kPrefix = "[GameAudioPlayer :] ";

void LogStreamError(const std::string& what, const Rx::Error& error) {
    Engine::Log::Exception(error, kPrefix + what);
}

}  // namespace

// Only the lookup is stored here. Awake asks for its value inside a try, so a failing lookup is
// logged there.
GameAudioPlayer::GameAudioPlayer()
    : _lazyClient([]() -> Bridge::Client::VeloClient* {
          return &DIContainer::instance().GetObject<Bridge::BridgeHolder>()->GetClient();
      }) {}

GameAudioPlayer::GameAudioPlayer(DIContainer& container)
    : _lazyClient([&container]() -> Bridge::Client::VeloClient* {
          return &container.GetObject<Bridge::BridgeHolder>()->GetClient();
      }) {}

void GameAudioPlayer::Awake() {
    if (!settings) settings = GameAudioSettings::CreateDefault();
    // The bindings below stay on this settings object, while the switch handlers read `settings`
    // anew on each call. Replacing `settings` after wake would therefore send the switches to
    // volumes that no mixer follows.
    GameAudioSettings& s = *settings;

    // Stays null when the lookup throws. The volumes are still bound to the mixers then and keep
    // the values the settings hold.
    Bridge::Client::VeloClient* client = nullptr;
    try {
        client = _lazyClient.Value();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               std::string(kPrefix) + "the host's switches cannot be followed");
    }
    if (client) {
        // The handler writes 1 or 0 over whatever the volume held, so a 0.5 set elsewhere lasts
        // only until the next switch value. It uses `this` directly, which is why OnDestroy has to
        // dispose the subscription.
        _disposables.Add(client->SoundEnabledSubject().ObserveOnMainThread().Subscribe(
            [this](bool on) { settings->soundEffectVolume.SetValue(on ? 1.0f : 0.0f); },
            [](const Rx::Error& error) { LogStreamError("the sound switch", error); }));
        _disposables.Add(client->MusicEnabledSubject().ObserveOnMainThread().Subscribe(
            [this](bool on) { settings->backgroundVolume.SetValue(on ? 1.0f : 0.0f); },
            [](const Rx::Error& error) { LogStreamError("the music switch", error); }));
    }

    BindVolume(s.soundEffectVolume, s.gameAudioMixer,
               GameAudioSettings::SOUND_EFFECT_VOLUME_PARAMETER);
    BindVolume(s.backgroundVolume, s.gameAudioMixer,
               GameAudioSettings::BACKGROUND_VOLUME_PARAMETER);
    ChestMusicSettings& chest = s.chestMusic;
    BindVolume(chest.marimbaVolume, s.chestMusicAudioMixer,
               ChestMusicSettings::MARIMBA_VOLUME_PARAMETER);
    BindVolume(chest.drumVolume, s.chestMusicAudioMixer, ChestMusicSettings::DRUM_VOLUME_PARAMETER);
    BindVolume(chest.stringsVolume, s.chestMusicAudioMixer,
               ChestMusicSettings::STRINGS_VOLUME_PARAMETER);
    BindVolume(chest.glockenspielVolume, s.chestMusicAudioMixer,
               ChestMusicSettings::GLOCKENSPIEL_VOLUME_PARAMETER);
    BindVolume(chest.shakerVolume, s.chestMusicAudioMixer,
               ChestMusicSettings::SHAKER_VOLUME_PARAMETER);
    IslandMusicSettings& island = s.islandMusic;
    BindVolume(island.bgmVolume, s.islandMusicAudioMixer,
               IslandMusicSettings::BGM_VOLUME_PARAMETER);
    BindVolume(island.bellVolume, s.islandMusicAudioMixer,
               IslandMusicSettings::BELL_VOLUME_PARAMETER);
    BindVolume(island.birdVolume, s.islandMusicAudioMixer,
               IslandMusicSettings::BIRD_VOLUME_PARAMETER);
    BindVolume(island.lakeVolume, s.islandMusicAudioMixer,
               IslandMusicSettings::LAKE_VOLUME_PARAMETER);
    BindVolume(island.waveVolume, s.islandMusicAudioMixer,
               IslandMusicSettings::WAVE_VOLUME_PARAMETER);
    BindVolume(island.windVolume, s.islandMusicAudioMixer,
               IslandMusicSettings::WIND_VOLUME_PARAMETER);

    // An effect played before wake has already built the pool; a second build would append another
    // full set of sources.
    if (!_poolBuilt) BuildSourcePool();
}

void GameAudioPlayer::OnDestroy() {
    _disposables.Dispose();
}

// `volume` must be a member of `*settings`, because the weak pointer made from it shares the
// settings' ownership count. `parameter` is kept as a bare pointer for the life of the
// subscription, so it has to be a string that outlasts it, as the static constants passed by Awake
// do.
void GameAudioPlayer::BindVolume(Rx::ReactiveProperty<float>& volume,
                                 const std::shared_ptr<Audio::AudioMixer>& mixer,
                                 const char* parameter) {
    // A missing mixer costs only this one binding; Awake carries on with the others.
    if (!mixer) {
        Engine::Log::Error(kPrefix + std::string("no mixer is set for \"") + parameter + "\".");
        return;
    }
    // A change made on the main thread applies at once; one from elsewhere is
    // posted there and applies the value current when it runs, so a late post
    // never undoes a newer change.
    std::weak_ptr<Rx::ReactiveProperty<float>> weakVolume =
        std::shared_ptr<Rx::ReactiveProperty<float>>(settings, &volume);
    // Both pointers are weak, so neither the subscription nor a call still waiting in the queue
    // keeps the settings or the mixer alive.
    std::weak_ptr<Audio::AudioMixer> weakMixer = mixer;
    // Reads the volume when it runs: if another thread sets 0.25 and the main thread sets 1 before
    // the queue drains, the posted call writes 0 dB, not -60.
    auto apply = [weakVolume, weakMixer, parameter] {
        auto current = weakVolume.lock();
        auto target = weakMixer.lock();
        if (current && target)
            target->SetFloat(parameter, GameAudioSettings::VolumeToDB(current->Value()));
    };
    _disposables.Add(volume.Subscribe(
        [apply, parameter](float) {
            if (MainThread::IsMainThread()) {
                apply();
                return;
            }
            // A failed post is logged here, so it does not surface in the code that set the
            // volume.
            try {
                Rx::Scheduler::PostToMainThread(apply);
            } catch (...) {
                LogStreamError(parameter, std::current_exception());
            }
        },
        [parameter](const Rx::Error& error) { LogStreamError(parameter, error); }));
}

void GameAudioPlayer::BuildSourcePool() {
    _poolBuilt = true;
    // A count of 0 or less becomes 1, because PlaySoundEffect takes the front of the queue without
    // checking for an empty one.
    const int count = std::max(audioSourceCount, 1);
    std::shared_ptr<Audio::AudioMixerGroup> group = settings ? settings->soundEffectGroup : nullptr;
    for (int i = 0; i < count; ++i) {
        auto& source = gameObject().AddComponent<Audio::AudioSource>();
        source.SetOutputAudioMixerGroup(group);
        source.SetPlayOnAwake(false);
        source.Stop();
        _audioSourceQueue.emplace_back(&source);
    }
}

void GameAudioPlayer::PlaySoundEffect(const ZtAudioClip& audioClip) {
    if (!audioClip.clip) {
        Engine::Log::Warning(std::string(kPrefix) + "The audio clip trying to play is null.");
        return;
    }
    // Settings made here are kept by Awake, which creates them only when there are none. Sources
    // stay routed to the group read at this point, even if `settings` is assigned later.
    if (!_poolBuilt) {
        if (!settings) settings = GameAudioSettings::CreateDefault();
        BuildSourcePool();
    }
    // The head moves to the tail before playing, so a pool of A, B, C becomes B, C, A.
    Engine::Ref<Audio::AudioSource> source = _audioSourceQueue.front();
    _audioSourceQueue.pop_front();
    _audioSourceQueue.push_back(source);
    // A source that no longer resolves still uses up its turn, and that effect is dropped.
    if (Audio::AudioSource* playing = source.Get()) playing->PlayOneShot(audioClip.clip);
}

}  // namespace Mirelo
