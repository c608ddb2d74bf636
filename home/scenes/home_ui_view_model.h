// HomeUIViewModel: the scene model of the Home scene ("Home"). It asks the
// host to show or hide its bottom panel for the home screen, and it holds the
// top bar's state (ViewState) and decides which state changes are allowed:
// every change is taken but a charge while the new-key toast shows.
#pragma once

#include <string>

#include "home/scenes/home_ui_view_states.h"
#include "platform/rx/reactive_property.h"
#include "ui/views/ui_view_scene_model.h"

namespace Mirelo::HomeScene {

class HomeUIViewModel : public Utility::UIViewSceneModel {
  public:
    using UIViewSceneModel::UIViewSceneModel;

    std::string SceneName() const override { return "Home"; }

    void SetBottomPanelVisibility(bool visible);

    // The top bar's state; a NormalState at first. Every change notifies.
    Rx::ReadOnlyReactiveProperty<HomeUIViewStates::HomeUIViewStatePtr> ViewState() const {
        return viewState.AsReadOnly();
    }
    // False, changing nothing, when the change is not allowed.
    bool UpdateViewState(HomeUIViewStates::HomeUIViewStatePtr newState);
    // False only for a charge while the new-key state is current.
    bool CanUpdateCurrentViewState(const HomeUIViewStates::HomeUIViewStatePtr& newState) const;
    // The new-key state, then the earned keys are cleared.
    void ClaimNewKey();
    void BackToNormalState();
    // The energy of a charge that follows start-up or a clean-up of the user's
    // data.
    static bool isLoginResetProgress(int energy) { return energy == -1; }

    // Keys earned by charges and not yet claimed.
    int totalAddKeys = 0;
    // Clears the earned keys through the user store.
    void CleanUpTotalAddKeys();
    // "NewKeyAnimationDidComplete" on the event bus, without context or
    // arguments.
    void NotifyNewKeyAnimationDidComplete();
    // The user's energy before the first charge since start-up; 0 without a
    // user store.
    int latestLoginEnergy();
    // Energy per key; the default without the constants store.
    int EnergyPerKey();

  private:
    Rx::ReactiveProperty<HomeUIViewStates::HomeUIViewStatePtr> viewState{
        std::make_shared<HomeUIViewStates::NormalState>()};
};

}  // namespace Mirelo::HomeScene
