// HomeUIView: the root screen of the Home scene. At its start it opens the
// home screen, opens its own stack on the global back-navigation stack and
// then reports the scene ready, once. The back key never removes it; gaining
// focus shows the host's bottom panel, losing it (covered or popped) hides it.
//
// The top bar follows the view model's ViewState for the view's life, on the
// main thread. Applying a state cuts short the previous state's fades, fades
// each element in or out as the state says, and runs the state's flow:
// after the fades for most states, at once for a charge. A flow's end asks
// the view model for the next state. A state cut short before its flow
// began leaves a receiving counter at its target.
#pragma once

#include <optional>

#include "home/scenes/home_ui_view_model.h"
#include "home/scenes/home_ui_view_states.h"
#include "home/scenes/new_key_toast.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/rx/disposable.h"
#include "platform/rx/observable.h"
#include "platform/tween/tween.h"
#include "ui/buttons/zt_button.h"
#include "ui/navigation/i_stack_root_element.h"
#include "ui/text/zt_text.h"
#include "ui/views/ui_view.h"
#include "ui/widgets/non_clip_progressbar.h"
#include "ui/widgets/user_gem_amount.h"

namespace Mirelo::HomeScene {

class HomeUIView : public Utility::UIView<HomeUIViewModel>, public Navigation::IStackRootElement {
  public:
    // Scene settings: the top bar. A missing element is skipped.
    Engine::Ref<ZtButton> btnMenu;
    Engine::Ref<ZtButton> btnChest;
    Engine::Ref<NonClipProgressbar> progressbarKey;
    Engine::Ref<ZtText> textDate;
    Engine::Ref<UserGemAmount> userGemAmount;
    Engine::Ref<UserGemAmount> userCharityEnergyAmount;
    Engine::Ref<NewKeyToast> toastNewKey;

    void Start() override;
    void OnDestroy() override;

    bool CanBePopped() override { return false; }
    void PrepareForPopping() override {}
    void BecomeFocusedElement() override;
    void ResignFocus(bool isPopped) override;

    // Applies a top-bar state (none counts as Normal).
    void UpdateViewState(const HomeUIViewStates::HomeUIViewStatePtr& state);
    // The state's flow; none for the Normal state.
    virtual std::optional<Rx::Observable<Rx::Unit>> CreateAnimatorFromViewState(
        const HomeUIViewStates::HomeUIViewStatePtr& state);
    // What follows a finished flow.
    void ViewStateAnimationDidComplete(const HomeUIViewStates::HomeUIViewStatePtr& state);
    // What a state cut short before its flow began leaves behind.
    void OnAnimatorKill(const HomeUIViewStates::HomeUIViewStatePtr& state);

  protected:
    // The flows of the states. Each emits once when it is over; until the
    // screen animates one, it ends at once.
    virtual Rx::Observable<Rx::Unit> StartChargeFlow(Engine::Vector3 position, int energy);
    virtual Rx::Observable<Rx::Unit> StartNewKeyFlow();
    virtual Rx::Observable<Rx::Unit> StartReceiveGemFlow(int current, int target);
    virtual Rx::Observable<Rx::Unit> StartReceiveCharityEnergyFlow(int current, int target,
                                                                   int max);

  private:
    Tween::SequenceHandle _switchSequence;
    Rx::Disposable _completionSubscription;
};

}  // namespace Mirelo::HomeScene
