/*
 * Plays the chest music as one routine that starts a segment's clips together and then waits for a
 * task which a real-time timer completes. The first start adds the audio sources; the segments are
 * built from the loaded set, and a start that finds no set leaves that to a later one. The request
 * for the ending is a flag read only between segments, so it never cuts one short. _barsWait holds
 * the one pending wait, apart from the routine: stopping the routine alone lets the segment
 * finish, while replacing or disposing the wait also cancels the stop of its sources.
 */
#include "chest/music/chest_music_player.h"

#include <initializer_list>
#include <utility>

#include "core/audio/audio_bundle_manager.h"
#include "core/audio/game_audio_player.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/rx/scheduler.h"

namespace Mirelo::ChestScene {

namespace {
constexpr const char* kPrefix = "[ChestMusicPlayer] ";
}  // namespace

ChestMusicPlayer::WaitForTaskFinish::operator Async::WaitWhile() const {
    // The lambda keeps its own copy of the task, because the WaitForTaskFinish it comes from is a
    // temporary that the pause may outlive.
    return Async::WaitWhile{[task = _task] { return !task.IsCompleted(); }};
}

ChestMusicPlayer::ChestMusicPlayer() = default;

ChestMusicPlayer::ChestMusicPlayer(DIContainer& container) : _lazyAudioBundleManager(container) {}

ChestMusicPlayer::~ChestMusicPlayer() {
    _barsWait.Dispose();
}

void ChestMusicPlayer::OnDestroy() {
    // A segment's wait would otherwise end after the player and its sources.
    _barsWait.Dispose();
}

double ChestMusicPlayer::GetTwoBarsInSeconds(float bpm) {
    // At 96 BPM eight beats last 60 / 96 * 8 = 5 s; after a frame of 0.05 s the wait is 4.95 s.
    // Without a running engine nothing is taken off. bpm divides, so it must be above zero.
    const double lastFrame = Engine::Runtime::TryCurrent() ? Engine::Time::deltaTime() : 0.0;
    return 60.0 / bpm * 8.0 - lastFrame;
}

// ---- set-up

void ChestMusicPlayer::Init() {
    // Sources and segments have separate flags: a start without the set still adds the sources,
    // and the next start retries only the segments.
    if (!_sourcesAdded) AddSources();
    _initialized = BuildSegments();
    if (!_initialized)
        Engine::Log::Warning(std::string(kPrefix) +
                             "the chest music set is not loaded; the music stays silent");
}

void ChestMusicPlayer::AddSources() {
    const ChestMusicSettings* groups = nullptr;
    if (GameAudioPlayer* audio = GameAudioPlayer::instance(); audio && audio->settings)
        groups = &audio->settings->chestMusic;
    // The group is passed as a pointer to member, so it is read only after the check that the
    // settings exist; without them the source is still made, with no group set.
    auto add = [&](Engine::Ref<Audio::AudioSource>& slot,
                   std::shared_ptr<Audio::AudioMixerGroup> ChestMusicSettings::*group) {
        Audio::AudioSource& source = gameObject().AddComponent<Audio::AudioSource>();
        source.SetPlayOnAwake(false);
        if (groups) source.SetOutputAudioMixerGroup(groups->*group);
        slot = &source;
    };
    add(_audioMarimba, &ChestMusicSettings::marimbaGroup);
    add(_audioDrum, &ChestMusicSettings::drumGroup);
    add(_audioStrings, &ChestMusicSettings::stringsGroup);
    add(_aduioGlockenspiel, &ChestMusicSettings::glockenspielGroup);
    add(_aduioShaker, &ChestMusicSettings::shakerGroup);
    _sourcesAdded = true;
}

bool ChestMusicPlayer::BuildSegments() {
    AudioBundleManager* bundles = _lazyAudioBundleManager.Value();
    const ChestMusicPlayerAudioSets* sets =
        bundles ? bundles->chestMusicPlayerAudioSets() : nullptr;
    if (!sets) return false;
    const ZtAudioClip none;
    // The values follow the field order of TwoBars: marimba, drum, strings, glockenspiel, shaker.
    // All have the same type, so a swapped pair would still compile and play on the wrong source.
    _barsIntro = {sets->IntroMarimba(), none, sets->IntroStrings(), none, none};
    _barsA = {sets->LoopMarimba(), none, sets->LoopStrings(), none, sets->LoopShaker()};
    _barsB = {sets->LoopMarimba(), none, sets->LoopStrings(), sets->LoopGlockenspiel(),
              sets->LoopShaker()};
    _barsC = {sets->LoopMarimba(), sets->LoopDrum(), sets->LoopStrings(), none, sets->LoopShaker()};
    _barsD = {sets->LoopMarimba(), sets->LoopDrum(), sets->LoopStrings(), sets->LoopGlockenspiel(),
              sets->LoopShaker()};
    _barsEnding = {sets->EndingMarimba(), none, sets->EndingStrings(), none, sets->EndingShaker()};
    return true;
}

// ---- playing

void ChestMusicPlayer::StartMusic() {
    if (!_initialized) Init();
    _moveToEnding = false;
    // _musicStarted stays true once set, so this also runs after StopMusic, when the last segment
    // may still be sounding.
    if (_musicStarted) {
        // Two sequences would stop each other's segments.
        StopRoutine(_musicCorutine);
        // Setting an empty disposable cancels the pending wait and keeps _barsWait usable; once
        // disposed, a serial disposable would cancel every later wait at once.
        _barsWait.Set(Rx::Disposable());
        // The intro uses only marimba and strings, so after a restart during B the glockenspiel
        // and shaker would otherwise play on.
        StopAllPlayers();
    }
    _musicCorutine = StartRoutine(MusicSequence());
    _musicStarted = true;
}

void ChestMusicPlayer::StopMusic() {
    if (!_musicStarted) return;
    _purposeOpenUIType = ChestOpenUIType::None;
    // _barsWait is left alone, so its timer still stops the sources at the segment's end.
    StopRoutine(_musicCorutine);
}

Async::Routine ChestMusicPlayer::MusicSequence() {
    co_yield WaitForTaskFinish(PlayBars(_barsIntro));
    if (!_moveToEnding) {
        co_yield WaitForTaskFinish(PlayBars(_barsA));
        if (!_moveToEnding) {
            co_yield WaitForTaskFinish(PlayBars(_barsB));
            while (!_moveToEnding) {
                co_yield WaitForTaskFinish(PlayBars(_barsC));
                // The flag is read again between C and D, so a request made during C goes straight
                // to the ending.
                if (!_moveToEnding) co_yield WaitForTaskFinish(PlayBars(_barsD));
            }
        }
    }
    co_yield WaitForTaskFinish(PlayBars(_barsEnding));
    _moveToEnding = false;
}

Async::Task<> ChestMusicPlayer::PlayBars(const TwoBars& bars) {
    const std::pair<const ZtAudioClip*, Engine::Ref<Audio::AudioSource>*> tracks[] = {
        {&bars.marimba, &_audioMarimba}, {&bars.drum, &_audioDrum},
        {&bars.strings, &_audioStrings}, {&bars.glockenspiel, &_aduioGlockenspiel},
        {&bars.shaker, &_aduioShaker},
    };
    for (const auto& [clip, slot] : tracks) {
        Audio::AudioSource* source = slot->Get();
        // A skipped source stays silent because the end of the previous segment, or a restart, has
        // stopped all five.
        if (!*clip || !source) continue;
        source->SetClip(clip->clip);
        source->Play();
    }

    Async::TaskCompletionSource<> done;
    // The callbacks hold a Ref, not a bare pointer, since the player may be destroyed before they
    // run; the Ref is then empty.
    Engine::Ref<ChestMusicPlayer> self(this);
    _barsWait.Set(Rx::Scheduler::RealTime().Schedule(GetTwoBarsInSeconds(BPM), [self, done] {
        ChestMusicPlayer* player = self.Get();
        if (!player) return;
        // The end is heard at the main thread's queue drain, after the
        // routines of this frame, so the next segment starts next frame.
        player->_barsWait.Set(Rx::Scheduler::PostToMainThread([self, done] {
            if (ChestMusicPlayer* p = self.Get()) p->StopAllPlayers();
            done.TrySetResult();
        }));
    }));
    return done.task();
}

void ChestMusicPlayer::StopAllPlayers() {
    for (Engine::Ref<Audio::AudioSource>* slot :
         {&_audioMarimba, &_audioDrum, &_audioStrings, &_aduioGlockenspiel, &_aduioShaker})
        if (Audio::AudioSource* source = slot->Get()) source->Stop();
}

}  // namespace Mirelo::ChestScene
