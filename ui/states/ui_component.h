// UIComponent: a scene component whose appearance is one of a small set of
// named states. It only records states; two companions on its own object do
// the work: an IStateAnimator animates each change and reports when the state
// is reached, and an IUIAnimatorDelegate is told before each change starts and
// after it completes. Every completed change is published on the event bus as
// "UIComponentStateDidChange" {context: Engine::Ref<UIComponent> to this
// component, args: [the raw value reached, int]}.
//
// SetState(state, animated):
//   previousState <- state; when there is an animator: the delegate (if any)
//   gets AnimationWillStart, the state is kept in stateNameDictionary under
//   its raw value, the animator's completion handler is pointed at this
//   component and the animator is told; state <- the new state, last, in
//   every case. The same state set again replays its change.
// OnAnimatorComplete(rawValue), from the animator's handler or from a clip's
// animation event "OnAnimatorComplete" with the raw value as its argument:
//   without a delegate nothing happens; otherwise the delegate gets the state
//   kept for that raw value (or a fresh, unkept one made by stateType from the
//   raw value and the object's name) and the event is published.
//
// Animator and delegate are the first component of that interface on the
// object, looked up on first use and cached; while there is none (or the
// cached one was destroyed) every use looks again. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/container/lazy.h"
#include "platform/anim/animation_event_receiver.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "ui/states/i_state_animator.h"
#include "ui/states/i_ui_animator_delegate.h"
#include "ui/states/i_ui_component.h"
#include "ui/states/i_ui_component_state.h"

namespace Mirelo {

class DIContainer;

namespace Events {
class EventStore;
}

class UIComponent : public Engine::Component,
                    public IUIComponent,
                    public Anim::IAnimationEventReceiver {
  public:
    // Makes a state of the component's state class from (raw value, name).
    using StateFactory = std::function<UIComponentStatePtr(int rawValue, const std::string& name)>;

    // The event bus comes from the process-wide container.
    UIComponent();
    // The event bus comes from `container`, which must outlive this.
    explicit UIComponent(DIContainer& container);
    ~UIComponent() override;

    // Scene setting: the state class made for a completion whose raw value
    // this component never set. DefaultUIComponentState unless set.
    StateFactory stateType;
    template <class S>
    void SetStateType() {
        stateType = [](int rawValue, const std::string& name) -> UIComponentStatePtr {
            return std::make_shared<const S>(rawValue, name);
        };
    }

    // Every state set while the component had an animator, by raw value; a
    // later state with the same raw value replaces the entry.
    std::map<int, UIComponentStatePtr> stateNameDictionary;

    // The state last set, and the one before it; none at first.
    const UIComponentStatePtr& state() const { return _state; }
    const UIComponentStatePtr& previousState() const { return _previousState; }

    IStateAnimator* GetAnimator();
    IUIAnimatorDelegate* GetDelegate();

    // A null state is refused with std::invalid_argument.
    void SetState(UIComponentStatePtr state, bool animated) override;
    void OnAnimatorComplete(int rawValue);

    // Takes the clips' "OnAnimatorComplete" events.
    bool OnAnimationEvent(std::string_view functionName, int intParameter) override;

  protected:
    // The event bus this component publishes on.
    Events::EventStore* eventStore() { return _lazyEventStore.Value(); }

  private:
    Lazy<Events::EventStore> _lazyEventStore;
    Engine::Ref<IStateAnimator> _animator;
    Engine::Ref<IUIAnimatorDelegate> _componentDelegate;
    UIComponentStatePtr _state;
    UIComponentStatePtr _previousState;
};

}  // namespace Mirelo
