/*
 * Passes each state change from the component to its delegate and animator, and each completion
 * back to the delegate and then to the event bus. SetState prepares the dictionary entry and the
 * handler before it starts the animator, because a completion may arrive inside that call. Clip
 * events and the animator's handler meet in OnAnimatorComplete, which uses the dictionary to turn
 * a raw value back into a state.
 */
#include "ui/states/ui_component.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

#include "core/container/di_container.h"
#include "foundation/events/event.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store.h"
#include "platform/engine/game_object.h"
#include "ui/states/default_ui_component_state.h"

namespace Mirelo {

namespace {
constexpr std::string_view kOnAnimatorComplete = "OnAnimatorComplete";
}

UIComponent::UIComponent() : UIComponent(DIContainer::instance()) {}

UIComponent::UIComponent(DIContainer& container) : _lazyEventStore(container) {
    SetStateType<DefaultUIComponentState>();
}

UIComponent::~UIComponent() = default;

IStateAnimator* UIComponent::GetAnimator() {
    if (IStateAnimator* cached = _animator.Get()) return cached;
    _animator = gameObject().GetComponent<IStateAnimator>();
    return _animator.Get();
}

IUIAnimatorDelegate* UIComponent::GetDelegate() {
    if (IUIAnimatorDelegate* cached = _componentDelegate.Get()) return cached;
    _componentDelegate = gameObject().GetComponent<IUIAnimatorDelegate>();
    return _componentDelegate.Get();
}

void UIComponent::SetState(UIComponentStatePtr newState, bool animated) {
    if (!newState) throw std::invalid_argument("UIComponent::SetState needs a state");
    // From here until the last line, state() and previousState() both return the old state, which
    // is what the delegate and animator see.
    _previousState = _state;
    if (IStateAnimator* animator = GetAnimator()) {
        if (IUIAnimatorDelegate* componentDelegate = GetDelegate())
            componentDelegate->AnimationWillStart(newState, gameObject());
        stateNameDictionary[newState->rawValue()] = newState;
        // The handler may outlive this component inside a running tween.
        animator->SetCompletionHandler([self = Engine::Ref<UIComponent>(this)](int rawValue) {
            if (UIComponent* component = self.Get()) component->OnAnimatorComplete(rawValue);
        });
        // If the change completes inside this call and the delegate sets a follow-up state, that
        // nested state is overwritten below. With Open outside and Idle nested, state() ends as
        // Open.
        animator->SetState(newState, animated);
    }
    _state = std::move(newState);
}

void UIComponent::OnAnimatorComplete(int rawValue) {
    IUIAnimatorDelegate* componentDelegate = GetDelegate();
    if (!componentDelegate) return;
    UIComponentStatePtr reached;
    if (auto it = stateNameDictionary.find(rawValue); it != stateNameDictionary.end())
        reached = it->second;
    else if (stateType)
        reached = stateType(rawValue, gameObject().name());
    // The delegate goes first, so a follow-up change that completes within this call publishes its
    // event before this one. The state passed is null if the raw value is unknown and stateType is
    // empty.
    componentDelegate->AnimationDidComplete(reached, gameObject());
    if (Events::EventStore* bus = eventStore()) {
        Events::Event event{.name = Events::EventNames::UIComponentStateDidChange,
                            .context = Engine::Ref<UIComponent>(this),
                            .args = {static_cast<int32_t>(rawValue)}};
        bus->Publish(event);
    }
}

bool UIComponent::OnAnimationEvent(std::string_view functionName, int intParameter) {
    if (functionName != kOnAnimatorComplete) return false;
    OnAnimatorComplete(intParameter);
    return true;
}

}  // namespace Mirelo
