// ShareButtonUIAnimatorDelegate: the animator delegate of a detail page that
// keeps its share button from being pressed while the page animates: not
// interactable from the start of any state change until the page has opened.
#pragma once

#include "platform/engine/ref.h"
#include "ui/buttons/zt_button.h"
#include "ui/states/default_animator_delegate.h"

namespace Mirelo::IslandScene {

class ShareButtonUIAnimatorDelegate : public DefaultAnimatorDelegate {
  public:
    Engine::Ref<ZtButton> btnShare;

    using DefaultAnimatorDelegate::AnimationDidComplete;
    using DefaultAnimatorDelegate::AnimationWillStart;

    void AnimationWillStart(const std::shared_ptr<const DefaultUIComponentState>& state,
                            Engine::GameObject& gameObject) override {
        DefaultAnimatorDelegate::AnimationWillStart(state, gameObject);
        if (ZtButton* share = btnShare.Get()) share->interactable = false;
    }
    void AnimationDidComplete(const std::shared_ptr<const DefaultUIComponentState>& state,
                              Engine::GameObject& gameObject) override {
        DefaultAnimatorDelegate::AnimationDidComplete(state, gameObject);
        if (state && state->rawValue() == 1)
            if (ZtButton* share = btnShare.Get()) share->interactable = true;
    }
};

}  // namespace Mirelo::IslandScene
