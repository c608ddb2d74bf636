/*
 * Drives the indicator through one animator bool. Opening and closing both go through
 * CheckAnimatorAndPlay, which raises the playing flag; the flag falls when the state machine
 * leaves the closing state or when CloseAnimRoot cuts the run short.
 */
#include "island/screens/offline_tips_animator.h"

namespace Mirelo::IslandScene {

bool OfflineTipsAnimator::AnimatorOn() const {
    const Anim::Animator* a = animator.Get();
    return a && a->enabled();
}

void OfflineTipsAnimator::CheckAnimatorAndPlay(const std::function<void(Anim::Animator&)>& play) {
    Anim::Animator* a = animator.Get();
    if (!a || !a->gameObject().activeInHierarchy()) return;
    _isPlaying = true;
    // Enabled before `play` runs, since CloseAnimRoot leaves the animator off.
    a->SetEnabled(true);
    if (play) play(*a);
}

void OfflineTipsAnimator::PlaySynchronizingOpen() {
    CheckAnimatorAndPlay([this](Anim::Animator& a) { a.SetBool(_syncingHash, true); });
}

void OfflineTipsAnimator::PlaySynchronizingClose() {
    // Closing raises the playing flag as well, so the run lasts until the closing state's exit.
    CheckAnimatorAndPlay([this](Anim::Animator& a) { a.SetBool(_syncingHash, false); });
}

void OfflineTipsAnimator::CloseAnimRoot() {
    // Cleared by hand, because a disabled animator won't reach the exit that normally does it.
    _isPlaying = false;
    if (Anim::Animator* a = animator.Get()) a->SetEnabled(false);
    for (auto* root : {synchronizingRoot.Get(), synchronizingFinishRoot.Get()})
        if (root && root->activeSelf()) root->SetActive(false);
}

void SyncFinishCloseStateBehaviour::OnStateExit(Anim::Animator& animator,
                                                const Anim::AnimatorStateInfo&, int) {
    // Looked up again whenever the remembered component is gone.
    if (!_offlineTipsAnimator.IsAlive())
        _offlineTipsAnimator = animator.gameObject().GetComponent<OfflineTipsAnimator>();
    if (OfflineTipsAnimator* tips = _offlineTipsAnimator.Get()) tips->OnFinishCloseExit();
}

void SyncFinishCloseStateBehaviour::Register() {
    Anim::StateMachineBehaviourRegistry::Register<SyncFinishCloseStateBehaviour>(
        OfflineTipsAnimator::kCloseStateBehaviourName);
}

}  // namespace Mirelo::IslandScene
