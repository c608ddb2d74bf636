// AnimatorDelegate<T>: the base of animator delegates that work with one state
// class T. The untyped calls cast the state to T and call the typed forms; a
// state of another class fails with StateCastException, and no state passes
// as none.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "ui/states/i_ui_animator_delegate.h"
#include "ui/states/state_cast.h"
#include "ui/states/ui_component.h"

namespace Mirelo {

template <class T>
class AnimatorDelegate : public Engine::Component, public IUIAnimatorDelegate {
  public:
    void AnimationWillStart(const UIComponentStatePtr& state,
                            Engine::GameObject& gameObject) override {
        AnimationWillStart(StateCast<T>(state), gameObject);
    }
    void AnimationDidComplete(const UIComponentStatePtr& state,
                              Engine::GameObject& gameObject) override {
        AnimationDidComplete(StateCast<T>(state), gameObject);
    }

    virtual void AnimationWillStart(const std::shared_ptr<const T>& state,
                                    Engine::GameObject& gameObject) = 0;
    virtual void AnimationDidComplete(const std::shared_ptr<const T>& state,
                                      Engine::GameObject& gameObject) = 0;

    // Takes the state component of the object.
    void Awake() override { _component = GetComponent<UIComponent>(); }

  protected:
    AnimatorDelegate() = default;

    // The UIComponent on the same object, taken at wake; looked up again
    // while missing. Null when the object has none.
    UIComponent* component() {
        if (!_component) _component = GetComponent<UIComponent>();
        return _component.Get();
    }

  private:
    Engine::Ref<UIComponent> _component;
};

}  // namespace Mirelo
