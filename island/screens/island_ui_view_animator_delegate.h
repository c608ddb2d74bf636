// IslandUIViewAnimatorDelegate: the delegate of the island screen's HUD. The
// island shows with the HUD: it is shown before any HUD animation starts and
// hidden once the HUD has closed, so a full-screen page pushed over the
// island screen hides the island too. Otherwise as the default delegate.
#pragma once

#include <memory>

#include "platform/engine/ref.h"
#include "ui/states/animator_delegate.h"
#include "ui/states/default_ui_component_state.h"

namespace Mirelo::IslandScene {

class IslandUIView;

class IslandUIViewAnimatorDelegate : public AnimatorDelegate<DefaultUIComponentState> {
  public:
    // Scene setting: the screen whose island is shown and hidden.
    Engine::Ref<IslandUIView> islandUIView;

    using AnimatorDelegate::AnimationDidComplete;
    using AnimatorDelegate::AnimationWillStart;

    void AnimationWillStart(const std::shared_ptr<const DefaultUIComponentState>& state,
                            Engine::GameObject& gameObject) override;
    void AnimationDidComplete(const std::shared_ptr<const DefaultUIComponentState>& state,
                              Engine::GameObject& gameObject) override;
};

}  // namespace Mirelo::IslandScene
