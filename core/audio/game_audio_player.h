// GameAudioPlayer: the scene component that plays the game's one-shot sound
// effects and drives the mixers' volume parameters. Reached through its
// scene-singleton lookup (GameAudioPlayer::instance()).
//
// On wake it follows the host's sound and music switches (sound effect and
// background volume 1 when on, 0 when off), binds every reactive volume of
// its settings to its mixer parameter in dB (GameAudioSettings::VolumeToDB,
// starting with the current value), and builds its pool of
// `audioSourceCount` audio sources on its own object, all playing into the
// sound-effect group. Effects rotate over the pool in a fixed cycle; an
// effect on a busy source plays over what it already plays.
//
// Host switches and volume changes are applied on the main thread: the
// switches at the next main-thread queue drain, a volume change at once when
// made there. Main thread only otherwise.
#pragma once

#include <deque>
#include <memory>

#include "core/audio/game_audio_settings.h"
#include "core/audio/zt_audio_clip.h"
#include "core/container/lazy.h"
#include "foundation/global/singleton.h"
#include "platform/audio/fwd.h"
#include "platform/engine/ref.h"
#include "platform/rx/composite_disposable.h"

namespace Mirelo {

namespace Bridge::Client {
class VeloClient;
}

class GameAudioPlayer : public Singleton<GameAudioPlayer> {
  public:
    // The client comes from the process-wide container's BridgeHolder.
    GameAudioPlayer();
    // The client comes from `container`'s BridgeHolder; it must outlive this.
    explicit GameAudioPlayer(DIContainer& container);

    // Scene settings, read on wake. Without settings the shipped layout
    // (GameAudioSettings::CreateDefault) is used.
    std::shared_ptr<GameAudioSettings> settings;
    // Sources in the pool; at least 1.
    int audioSourceCount = 1;

    void Awake() override;
    void OnDestroy() override;

    // Plays the clip once on the next source of the pool; a null clip is
    // refused with a warning.
    void PlaySoundEffect(const ZtAudioClip& audioClip);

    // The pool in its current order, head first; for tests and tools.
    std::deque<Engine::Ref<Audio::AudioSource>> audioSources() const { return _audioSourceQueue; }

  private:
    void BindVolume(Rx::ReactiveProperty<float>& volume,
                    const std::shared_ptr<Audio::AudioMixer>& mixer, const char* parameter);
    void BuildSourcePool();

    std::deque<Engine::Ref<Audio::AudioSource>> _audioSourceQueue;
    bool _poolBuilt = false;
    Lazy<Bridge::Client::VeloClient> _lazyClient;
    Rx::CompositeDisposable _disposables;
};

}  // namespace Mirelo
