// MascotTheme: the backdrop an outfit puts behind the mascot: a mask and a
// background sprite, tinted from the home theme, and an animator that grows
// in and out with the stage. Play waits for the animator to report the end
// of a state; switching the backdrop off ends the wait as well.
#pragma once

#include <memory>

#include "platform/anim/animation_event_receiver.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"

namespace Anim {
class Animator;
}
namespace Gfx {
class SpriteRenderer;
}

namespace Mirelo::HomeScene {

class MascotTheme : public Engine::Component, public Anim::IAnimationEventReceiver {
  public:
    // Scene settings.
    Engine::Ref<Gfx::SpriteRenderer> _mask;
    Engine::Ref<Gfx::SpriteRenderer> _background;
    Engine::Ref<Anim::Animator> animator;

    ~MascotTheme() override;

    // The animator's "state"; without an animator a warning is logged.
    void SetAnimatorState(int value);
    // Records the state, replaces the waiting stream and sets the animator.
    Rx::Observable<int> Play(int state);
    void SetMaskColor(Engine::Color maskColor);
    void SetBackgroundColor(Engine::Color bgColor);

    void OnAnimationCompleted(int state);
    bool OnAnimationEvent(std::string_view functionName, int intParameter) override;

    int currentState() const { return _currentState; }

    void OnDisable() override;

  private:
    void EndWait(int state);

    std::shared_ptr<Rx::Subject<int>> _animationSubject;
    int _currentState = 0;
};

}  // namespace Mirelo::HomeScene
