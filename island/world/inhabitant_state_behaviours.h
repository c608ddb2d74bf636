// The hooks on the states of an inhabitant figure's animator controller:
// InhabitantClickStateBehaviour on the jump (click) state plays the jump
// sound on entering and resets "Click" on leaving; InhabitantWalkStateBehaviour
// on the walk state resets "EndWalk" on entering, and on leaving ends the
// figure's walk and resets "StartWalk". Each finds the figure on the
// animator's object on first use. Registered under their type names with
// the state-machine behaviour registry (RegisterInhabitantStateBehaviours).
#pragma once

#include "island/world/inhabitant.h"
#include "platform/anim/state_machine_behaviour.h"
#include "platform/engine/ref.h"

namespace Mirelo::IslandScene {

class InhabitantClickStateBehaviour : public Anim::StateMachineBehaviour {
  public:
    void OnStateEnter(Anim::Animator& animator, const Anim::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateExit(Anim::Animator& animator, const Anim::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;

  private:
    int _clickHash = Anim::StringToHash("Click");
    Engine::Ref<Inhabitant> _inhabitant;
};

class InhabitantWalkStateBehaviour : public Anim::StateMachineBehaviour {
  public:
    void OnStateEnter(Anim::Animator& animator, const Anim::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateExit(Anim::Animator& animator, const Anim::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;

  private:
    int _startWalkHash = Anim::StringToHash("StartWalk");
    int _endWalkHash = Anim::StringToHash("EndWalk");
    Engine::Ref<Inhabitant> _inhabitant;
};

// Makes both known to animator controllers that name them. Safe to call again.
void RegisterInhabitantStateBehaviours();

}  // namespace Mirelo::IslandScene
