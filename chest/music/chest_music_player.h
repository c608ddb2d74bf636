// ChestMusicPlayer: the chest scene's music, built from two-bar segments of
// up to five instrument tracks (marimba, drum, strings, glockenspiel,
// shaker), one audio source each on the player's object, playing into the
// chest-music mixer groups of the game's audio settings:
//
//   intro, A, B, then C and D in turn ... until the ending is asked for;
//   the ending follows the segment playing when it was asked for, then the
//   music is silent.
//
//   segment  marimba  drum  strings  glockenspiel  shaker
//   intro    intro    -     intro    -             -
//   A        loop     -     loop     -             loop
//   B        loop     -     loop     loop          loop
//   C        loop     loop  loop     -             loop
//   D        loop     loop  loop     loop          loop
//   ending   ending   -     ending   -             ending
//
// A segment lasts two bars at 96 BPM, 5 s of real time; its tracks start
// together, and all five sources stop when it ends. The next segment starts
// in the frame after that, so each wait is one frame shorter.
//
// The clips come from the chest music audio set of AudioBundleManager,
// which must have loaded it before the first StartMusic (else the music runs
// silent, with a warning, until a later start finds the set).
//
// The chest screens record which of them owns the music (PurposeOpenUIType);
// the key screen stops the music when it closes while no screen owns it.
//
// Main thread only. Destroying the player (its scene unloading) ends the
// sequence and the pending segment wait with it.
#pragma once

#include <cstdint>

#include "core/audio/zt_audio_clip.h"
#include "core/container/lazy.h"
#include "platform/async/routine.h"
#include "platform/async/routine_runner.h"
#include "platform/async/task.h"
#include "platform/audio/fwd.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/rx/serial_disposable.h"

namespace Mirelo {
class AudioBundleManager;
}

namespace Mirelo::ChestScene {

class ChestMusicPlayer : public Engine::Component {
  public:
    static constexpr float BPM = 96.0f;

    // The screen that owns the music.
    enum class ChestOpenUIType : uint8_t {
        None = 0,
        ChestSelectUIView = 1,
        ChestRewardUIView = 2,
        ChestRwardResultUIView = 3,
        ChestGemUIView = 4,
    };

    // One segment; a track without a clip is silent in it.
    struct TwoBars {
        ZtAudioClip marimba;
        ZtAudioClip drum;
        ZtAudioClip strings;
        ZtAudioClip glockenspiel;
        ZtAudioClip shaker;
    };

    // A routine pause that lasts while the task has not completed (asked once
    // per frame).
    class WaitForTaskFinish {
      public:
        explicit WaitForTaskFinish(Async::Task<> task) : _task(std::move(task)) {}
        bool keepWaiting() const { return !_task.IsCompleted(); }
        operator Async::WaitWhile() const;  // NOLINT: yielded as a pause

      private:
        Async::Task<> _task;
    };

    // The audio sets come from the process-wide container.
    ChestMusicPlayer();
    // The audio sets come from `container`, which must outlive the player.
    explicit ChestMusicPlayer(DIContainer& container);
    ~ChestMusicPlayer() override;

    // Builds the sources on first use, clears the ending request and plays
    // from the intro. A sequence already running is ended first, its pending
    // segment cut short, so only one sequence ever plays.
    void StartMusic();
    // The ending follows the segment now playing.
    void TriggerMoveToEnding() { _moveToEnding = true; }
    // After a start: the owner becomes None and the sequence ends; the
    // segment playing sounds until its own end. Before any start: nothing.
    void StopMusic();

    ChestOpenUIType PurposeOpenUIType() const { return _purposeOpenUIType; }
    void SetPurposeOpenUIType(ChestOpenUIType type) { _purposeOpenUIType = type; }

    // 60 / bpm * 8 seconds, less the last frame's duration.
    static double GetTwoBarsInSeconds(float bpm);

    // The five sources, none before the first start; for tests and tools.
    Engine::Ref<Audio::AudioSource> audioMarimba() const { return _audioMarimba; }
    Engine::Ref<Audio::AudioSource> audioDrum() const { return _audioDrum; }
    Engine::Ref<Audio::AudioSource> audioStrings() const { return _audioStrings; }
    Engine::Ref<Audio::AudioSource> audioGlockenspiel() const { return _aduioGlockenspiel; }
    Engine::Ref<Audio::AudioSource> audioShaker() const { return _aduioShaker; }
    bool isInitialized() const { return _initialized; }

    void OnDestroy() override;

  private:
    void Init();
    // The six segments from the loaded set; false (nothing changed) while the
    // set is not loaded.
    bool BuildSegments();
    void AddSources();
    Async::Routine MusicSequence();
    Async::Task<> PlayBars(const TwoBars& bars);
    void StopAllPlayers();

    TwoBars _barsIntro, _barsA, _barsB, _barsC, _barsD, _barsEnding;
    Engine::Ref<Audio::AudioSource> _audioMarimba;
    Engine::Ref<Audio::AudioSource> _audioDrum;
    Engine::Ref<Audio::AudioSource> _audioStrings;
    Engine::Ref<Audio::AudioSource> _aduioGlockenspiel;
    Engine::Ref<Audio::AudioSource> _aduioShaker;
    bool _moveToEnding = false;
    Async::RoutineHandle _musicCorutine;
    bool _musicStarted = false;
    bool _initialized = false;
    bool _sourcesAdded = false;
    ChestOpenUIType _purposeOpenUIType = ChestOpenUIType::None;
    // The wait of the segment playing: its timer, then its hop to the main
    // thread's queue.
    Rx::SerialDisposable _barsWait;
    Lazy<AudioBundleManager> _lazyAudioBundleManager;
};

}  // namespace Mirelo::ChestScene
