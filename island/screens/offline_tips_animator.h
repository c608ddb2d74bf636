// OfflineTipsAnimator: the small syncing / synced indicator of the island
// screen and the island select screen. Its animator holds a bool "Syncing":
// true plays the syncing part, false the synced part and then its closing,
// whose state carries SyncFinishCloseStateBehaviour; leaving that state ends
// the indicator's run (AnimatorPlaying false). Main thread.
#pragma once

#include <functional>

#include "platform/anim/animator.h"
#include "platform/anim/state_machine_behaviour.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace Mirelo::IslandScene {

class OfflineTipsAnimator : public Engine::Component {
  public:
    // The name under which the closing state's hook is registered.
    static constexpr const char* kCloseStateBehaviourName = "SyncFinishCloseStateBehaviour";

    // Scene settings.
    Engine::Ref<Anim::Animator> animator;
    Engine::Ref<Engine::GameObject> synchronizingRoot;
    Engine::Ref<Engine::GameObject> synchronizingFinishRoot;

    // The animator exists and is enabled.
    bool AnimatorOn() const;
    bool AnimatorPlaying() const { return _isPlaying; }

    // With the animator's object active: marks the run as playing, enables
    // the animator and runs `play`. Otherwise nothing, so nobody waits for an
    // animation that cannot run.
    void CheckAnimatorAndPlay(const std::function<void(Anim::Animator&)>& play);
    void PlaySynchronizingOpen();
    void PlaySynchronizingClose();
    // Stops at once: not playing, animator off, both parts hidden.
    void CloseAnimRoot();
    // The closing state has been left.
    void OnFinishCloseExit() { _isPlaying = false; }

  private:
    int _syncingHash = Anim::Animator::StringToHash("Syncing");
    bool _isPlaying = false;
};

// The hook on the indicator's closing state: its exit ends the run of the
// OfflineTipsAnimator on the animator's object (found on first use).
class SyncFinishCloseStateBehaviour : public Anim::StateMachineBehaviour {
  public:
    void OnStateExit(Anim::Animator& animator, const Anim::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;

    // Makes the hook known to controllers read from content.
    static void Register();

  private:
    Engine::Ref<OfflineTipsAnimator> _offlineTipsAnimator;
};

}  // namespace Mirelo::IslandScene
