// IslandAudioPlayer: the sound of an island: a looping background melody and
// seven ambience layers (two winds, waves, two birds, a lake and a bell),
// each on its own source routed to its island-music mixer group. The island's
// content gives the volume of every layer group and, per layer, whether it
// plays, after which delay, whether its clip loops and how it fades in and
// out; the clips come from the island audio set, the same for every island.
//
// A layer's fade: in from its current volume over fadeInOutDuration, held at
// full volume for another fadeInOutDuration plus fadeOutDelay, out over
// fadeInOutDuration, then a pause of fadeLoopDelay; once (the clip keeps
// running silent), or over and over from silence when fadeLoop is set.
//
// Loading another island, or the player going with its scene, stops all
// eight sources, every fade and every layer still waiting for its start, so
// one island's late layers never start on the next island's sources.
// Main thread only; the start timers hop to it before touching a source.
#pragma once

#include <memory>
#include <vector>

#include "core/audio/zt_audio_clip.h"
#include "core/container/lazy.h"
#include "foundation/data/island_audio_setting.h"
#include "platform/audio/fwd.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/rx/composite_disposable.h"
#include "platform/tween/sequence_handle.h"

namespace Mirelo {
class AudioBundleManager;
struct GameAudioSettings;
class DIContainer;
namespace Data {
class IslandData;
}
}  // namespace Mirelo

namespace Mirelo::IslandScene {

class IslandAudioPlayer : public Engine::Component {
  public:
    // The audio set comes from the process-wide container.
    IslandAudioPlayer();
    // The audio set comes from `container`, which must outlive the player.
    explicit IslandAudioPlayer(DIContainer& container);
    ~IslandAudioPlayer() override;

    void Start() override;
    void OnDestroy() override;

    // Stops what plays and starts the island's sound. Without a loaded island
    // audio set the layers stay silent (logged).
    void PlayIslandSound(const Data::IslandData& islandData);
    // Stops every source, every fade and every pending layer start.
    void ClearAll();
    // Schedules one layer: after setting.startDelay seconds, when
    // setting.play is set, the clip plays on the source with its fade.
    void SetIslandAudio(Engine::Ref<Audio::AudioSource> audioSource, const ZtAudioClip& audioClip,
                        const Data::IslandAudioSetting& audioSetting);

    // Set in the scene; the ones left empty are made on this object at start.
    Engine::Ref<Audio::AudioSource> audioWind1, audioWind2, audioWave, audioBird1, audioBird2,
        audioBell, audioLake, audioBgm;

    const std::vector<Tween::SequenceHandle>& fadeSequences() const { return _fadeSequences; }

  private:
    void EnsureSources();
    std::vector<Engine::Ref<Audio::AudioSource>*> AllSources();

    std::shared_ptr<GameAudioSettings> _settings;
    bool _routed = false;
    std::vector<Tween::SequenceHandle> _fadeSequences;
    Rx::CompositeDisposable _startTimers;
    Lazy<AudioBundleManager> _lazyAudioBundleManager;
};

}  // namespace Mirelo::IslandScene
