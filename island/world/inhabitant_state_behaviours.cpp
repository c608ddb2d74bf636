/*
 * Ties animator states back to the figure: entering the jump plays its sound, leaving the walk
 * clears its walking flag, and the hooks drop pending triggers that could otherwise fire a
 * transition later.
 */
#include "island/world/inhabitant_state_behaviours.h"

#include "platform/anim/animator.h"

namespace Mirelo::IslandScene {

namespace {

// Keeps the first figure found, whichever animator is passed later, so one behaviour object must
// serve a single animator.
Inhabitant* FigureOf(Anim::Animator& animator, Engine::Ref<Inhabitant>& cached) {
    if (!cached) cached = animator.GetComponent<Inhabitant>();
    return cached.Get();
}

}  // namespace

void InhabitantClickStateBehaviour::OnStateEnter(Anim::Animator& animator,
                                                 const Anim::AnimatorStateInfo&, int) {
    if (Inhabitant* figure = FigureOf(animator, _inhabitant)) figure->AudioPlayJumping();
}

void InhabitantClickStateBehaviour::OnStateExit(Anim::Animator& animator,
                                                const Anim::AnimatorStateInfo&, int) {
    // A tap during the jump sets the trigger again; without this a second jump would follow.
    animator.ResetTrigger(_clickHash);
}

void InhabitantWalkStateBehaviour::OnStateEnter(Anim::Animator& animator,
                                                const Anim::AnimatorStateInfo&, int) {
    // Inhabitant::OnEnable fires this trigger even when no walk runs; left set, it would end the
    // new walk at once.
    animator.ResetTrigger(_endWalkHash);
}

void InhabitantWalkStateBehaviour::OnStateExit(Anim::Animator& animator,
                                               const Anim::AnimatorStateInfo&, int) {
    if (Inhabitant* figure = FigureOf(animator, _inhabitant)) figure->OnWalkExit();
    animator.ResetTrigger(_startWalkHash);
}

void RegisterInhabitantStateBehaviours() {
    Anim::StateMachineBehaviourRegistry::Register<InhabitantClickStateBehaviour>(
        "InhabitantClickStateBehaviour");
    Anim::StateMachineBehaviourRegistry::Register<InhabitantWalkStateBehaviour>(
        "InhabitantWalkStateBehaviour");
}

}  // namespace Mirelo::IslandScene
