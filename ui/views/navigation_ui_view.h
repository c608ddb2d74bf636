// Navigation::UIView<V>: the scene component of a routed screen, with its
// view model (V, a Navigation::UIViewModel) and its animator. Its router
// calls SetViewModel and then Init once, when it makes or finds the view;
// Open and Close show and hide it, animated when asked and an animator
// exists. A closing animation leaves the object active until the animator
// itself deactivates it.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/rx/observable.h"
#include "ui/views/i_animator.h"
#include "ui/views/navigation_ui_view_model.h"

namespace Tavrinex::Navigation {

template <class V>
class UIView : public Engine::Component {
    static_assert(std::is_base_of_v<UIViewModel, V>, "V must derive from Navigation::UIViewModel");

  public:
    using ViewModelType = V;

    virtual void Init() { animator = GetAnimator(); }
    virtual AnimatorRef GetAnimator() = 0;

    virtual Rx::Observable<int> Open(bool needAnimation) {
        gameObject().SetActive(true);
        UpdateUI();
        if (needAnimation && animator) return animator->Play(IAnimator::Open);
        return Rx::Return(static_cast<int>(IAnimator::Open));
    }

    virtual Rx::Observable<int> Close(bool needAnimation) {
        if (needAnimation && animator) return animator->Play(IAnimator::Close);
        gameObject().SetActive(false);
        return Rx::Return(static_cast<int>(IAnimator::Close));
    }

    virtual void SetViewModel(std::shared_ptr<V> model) { viewModel = std::move(model); }
    // Views write their texts here.
    virtual void UpdateUI() {}

    AnimatorRef animator;
    std::shared_ptr<V> viewModel;
    // The content root; set when the view is built.
    Engine::Ref<Engine::Transform> content;
};

}  // namespace Tavrinex::Navigation
