// OptionNodeItemViewAnimatorDelegate: the animator delegate of the dialogue screen's question
// bubble. A change activates the bubble's object before it starts; a finished Open moves on to
// Idle; a finished Close asks the dialogue screen to move the story on with the chosen answer after
// 200 ms and hides the bubble.
#pragma once

#include "platform/engine/ref.h"
#include "ui/states/animator_delegate.h"
#include "ui/states/default_ui_component_state.h"

namespace Mirelo::IslandScene {

class DialogueUIView;

class OptionNodeItemViewAnimatorDelegate : public AnimatorDelegate<DefaultUIComponentState> {
  public:
    using AnimatorDelegate::AnimationDidComplete;
    using AnimatorDelegate::AnimationWillStart;

    // Milliseconds between the end of the Close animation and the next node.
    static constexpr int kNextNodeDelayMs = 200;

    // Scene setting.
    Engine::Ref<DialogueUIView> dialogueUIView;

    // The answer the bubble closed with.
    int selectedIndex = 0;

    void AnimationWillStart(const std::shared_ptr<const DefaultUIComponentState>& state,
                            Engine::GameObject& gameObject) override;
    void AnimationDidComplete(const std::shared_ptr<const DefaultUIComponentState>& state,
                              Engine::GameObject& gameObject) override;
};

}  // namespace Mirelo::IslandScene
