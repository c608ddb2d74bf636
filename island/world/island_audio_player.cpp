/*
 * Turns an island's sound settings into playing sources, in stages. PlayIslandSound readies the
 * sources, clears the previous island's sound, writes the volumes into the shared game settings
 * and passes each ambience layer to SetIslandAudio. That waits on a real-time timer, posts the
 * start to the main thread, and there starts the clip and its fade sequence. Pending stages live
 * in _startTimers and fades in _fadeSequences, so ClearAll can end a layer at whichever stage it
 * has reached. The melody skips the stages and starts directly.
 */
#include "island/world/island_audio_player.h"

#include <string>
#include <utility>

#include "core/audio/audio_bundle_manager.h"
#include "core/audio/game_audio_player.h"
#include "core/audio/game_audio_settings.h"
#include "core/audio/island_audio_sets.h"
#include "foundation/data/island_data.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/rx/scheduler.h"
#include "platform/tween/tween.h"

namespace Mirelo::IslandScene {

namespace {
constexpr const char* kPrefix = "[IslandAudioPlayer] ";
}  // namespace

IslandAudioPlayer::IslandAudioPlayer() = default;

IslandAudioPlayer::IslandAudioPlayer(DIContainer& container) : _lazyAudioBundleManager(container) {}

IslandAudioPlayer::~IslandAudioPlayer() {
    _startTimers.Dispose();
}

std::vector<Engine::Ref<Audio::AudioSource>*> IslandAudioPlayer::AllSources() {
    return {&audioWind1, &audioWind2, &audioWave, &audioBird1,
            &audioBird2, &audioBell,  &audioLake, &audioBgm};
}

void IslandAudioPlayer::Start() {
    EnsureSources();
}

void IslandAudioPlayer::EnsureSources() {
    // Start and PlayIslandSound both call this; whichever comes first does the work, and the
    // settings are not looked up again afterwards.
    if (_routed) return;
    _routed = true;
    for (Engine::Ref<Audio::AudioSource>* slot : AllSources()) {
        if (*slot) continue;
        Audio::AudioSource& source = gameObject().AddComponent<Audio::AudioSource>();
        source.SetPlayOnAwake(false);
        *slot = &source;
    }
    if (GameAudioPlayer* player = GameAudioPlayer::instance()) _settings = player->settings;
    if (!_settings) {
        Engine::Log::Warning(std::string(kPrefix) +
                             "no game audio settings; the island sound is not routed");
        return;
    }
    // Eight sources share six groups: both winds use windGroup and both birds use birdGroup, so
    // one volume moves the pair.
    const IslandMusicSettings& groups = _settings->islandMusic;
    const std::pair<Engine::Ref<Audio::AudioSource>*, std::shared_ptr<Audio::AudioMixerGroup>>
        routes[] = {{&audioWind1, groups.windGroup}, {&audioWind2, groups.windGroup},
                    {&audioWave, groups.waveGroup},  {&audioBird1, groups.birdGroup},
                    {&audioBird2, groups.birdGroup}, {&audioLake, groups.lakeGroup},
                    {&audioBell, groups.bellGroup},  {&audioBgm, groups.bgmGroup}};
    for (const auto& [slot, group] : routes)
        if (Audio::AudioSource* source = slot->Get()) source->SetOutputAudioMixerGroup(group);
}

void IslandAudioPlayer::OnDestroy() {
    ClearAll();
    _startTimers.Dispose();
}

void IslandAudioPlayer::PlayIslandSound(const Data::IslandData& islandData) {
    EnsureSources();
    // Clearing has to come before the layers are scheduled below, because it also empties
    // _startTimers and would cancel them.
    ClearAll();

    if (_settings) {
        IslandMusicSettings& music = _settings->islandMusic;
        music.bgmVolume.SetValue(islandData.bgmVolume);
        music.birdVolume.SetValue(islandData.birdVolume);
        music.windVolume.SetValue(islandData.windVolume);
        music.lakeVolume.SetValue(islandData.lakeVolume);
        music.bellVolume.SetValue(islandData.bellVolume);
        music.waveVolume.SetValue(islandData.waveVolume);
    }

    AudioBundleManager* bundles = _lazyAudioBundleManager.Value();
    const IslandAudioSets* sets = bundles ? bundles->islandAudioSets() : nullptr;
    if (!sets) {
        Engine::Log::Warning(std::string(kPrefix) + "the island audio set is not loaded; island " +
                             std::to_string(islandData.id) + " stays silent");
        return;
    }
    SetIslandAudio(audioWind1, sets->IslandWind1(), islandData.wind1AudioSettings);
    SetIslandAudio(audioWind2, sets->IslandWind2(), islandData.wind2AudioSettings);
    SetIslandAudio(audioWave, sets->IslandWave(), islandData.waveAudioSettings);
    SetIslandAudio(audioBird1, sets->IslandBird1(), islandData.bird1AudioSettings);
    SetIslandAudio(audioBird2, sets->IslandBird2(), islandData.bird2AudioSettings);
    SetIslandAudio(audioLake, sets->IslandLake(), islandData.lakeAudioSettings);
    SetIslandAudio(audioBell, sets->IslandBell(), islandData.bellAudioSettings);

    // The melody starts within this call, with no delay, play flag or fade, and its source's own
    // volume is not touched.
    if (Audio::AudioSource* bgm = audioBgm.Get()) {
        bgm->SetLoop(true);
        bgm->SetClip(sets->IslandBgmSoft().clip);
        bgm->Play();
    }
}

void IslandAudioPlayer::ClearAll() {
    for (Engine::Ref<Audio::AudioSource>* slot : AllSources())
        if (Audio::AudioSource* source = slot->Get()) source->Stop();
    // A killed fade leaves the source volume where it stood; the layer's next start sets it to 0.
    for (Tween::SequenceHandle& sequence : _fadeSequences)
        if (sequence.IsActive() && sequence.IsPlaying()) sequence.Kill();
    _fadeSequences.clear();
    // A layer still waiting would start on the next island's sources.
    _startTimers.Clear();
}

void IslandAudioPlayer::SetIslandAudio(Engine::Ref<Audio::AudioSource> audioSource,
                                       const ZtAudioClip& audioClip,
                                       const Data::IslandAudioSetting& audioSetting) {
    Engine::Ref<IslandAudioPlayer> self(this);
    // Clip and setting are captured by copy because the closure runs after this call has returned,
    // when the caller's references may be gone.
    auto start = [self, audioSource, clip = audioClip, setting = audioSetting] {
        IslandAudioPlayer* player = self.Get();
        Audio::AudioSource* source = audioSource.Get();
        // The play flag is tested here and not before scheduling, so a layer that is off still
        // uses a timer but leaves its source alone.
        if (!player || !source || !setting.play) return;
        source->SetLoop(setting.loop);
        source->SetClip(clip.clip);
        source->Play();
        // Volume 0 makes the first fade rise from silence, whatever level the last island left.
        source->SetVolume(0);

        auto fade = [audioSource, &setting](float to) {
            Tween::TweenerHandle<float> t =
                Tween::To([audioSource] { return audioSource ? audioSource->volume() : 0.0f; },
                          [audioSource](float v) {
                              if (audioSource) audioSource->SetVolume(v);
                          },
                          to, setting.fadeInOutDuration);
            t.SetEase(setting.fadeInOutEase);
            return t;
        };
        Tween::SequenceHandle sequence = Tween::Sequence();
        // The second fade to 1 starts at 1 and so only holds the level. With a duration of 1, an
        // out delay of 5 and a loop delay of 1, the volume rises until 1 s, holds until 7 s,
        // reaches 0 at 8 s, and the cycle ends at 9 s.
        sequence.Append(fade(1))
            .Append(fade(1))
            .AppendInterval(setting.fadeOutDelay)
            .Append(fade(0))
            .AppendInterval(setting.fadeLoopDelay);
        sequence.SetLoops(setting.fadeLoop ? -1 : 1).SetLink(source->gameObject());
        player->_fadeSequences.push_back(sequence);
    };

    // The timer runs off the frame; the layer starts at the main thread's
    // next queue drain.
    auto hop = std::make_shared<Rx::Disposable>();
    Rx::Disposable timer = Rx::Scheduler::RealTime().Schedule(
        audioSetting.startDelay, [self, start = std::move(start), hop]() mutable {
            IslandAudioPlayer* player = self.Get();
            if (!player) return;
            *hop = Rx::Scheduler::PostToMainThread(std::move(start));
            // The posted start is registered as well, so a ClearAll between the timer firing and
            // the queue drain still cancels the layer.
            player->_startTimers.Add(*hop);
        });
    _startTimers.Add(timer);
}

}  // namespace Mirelo::IslandScene
