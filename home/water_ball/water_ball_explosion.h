// WaterBallExplosion: the burst of a water ball, an authored animation with
// particles and one of two sounds. Its clip raises PlayParticle when the
// burst should appear and InvokeBallDidExplode at its end.
#pragma once

#include <vector>

#include "core/audio/zt_audio_clip.h"
#include "core/container/lazy.h"
#include "platform/anim/animation_event_receiver.h"
#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"
#include "ui/widgets/particle_system_player.h"

namespace Mirelo {
class AudioBundleManager;
}

namespace Mirelo::HomeScene {

class WaterBallExplosion : public Engine::Component, public Anim::IAnimationEventReceiver {
  public:
    // Services come from the process-wide container.
    WaterBallExplosion();
    // Services come from `container`, which must outlive this.
    explicit WaterBallExplosion(DIContainer& container);

    // Scene settings; taken from this object when unset.
    Engine::Ref<Anim::Animator> _animator;
    Engine::Ref<ParticleSystemPlayer> _particlePlayer;

    void SetColor(Engine::Color color);
    void SetScale(float scale);

    // Plays one of the two explosion sounds at random and sets the
    // animator's "explode" trigger.
    void Explode();
    // Stops the animation and makes a fresh BallDidExplode.
    void Reset();
    // One unit at the end of the explosion animation, then completion.
    Rx::Observable<Rx::Unit> BallDidExplode() const {
        return _ballDidExplodeSubject.AsObservable();
    }

    // Animation events.
    void PlayParticle();
    void InvokeBallDidExplode();
    bool OnAnimationEvent(std::string_view function, int value) override;

    void Awake() override;

  private:
    // The two explosion sounds of the home set, once it has loaded.
    void CollectClips();

    Lazy<AudioBundleManager> _lazyAudioBundleManager;
    std::vector<ZtAudioClip> _clips;
    Rx::Subject<Rx::Unit> _ballDidExplodeSubject;
};

}  // namespace Mirelo::HomeScene
