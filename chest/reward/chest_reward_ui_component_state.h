// ChestRewardUIComponentState: the reveal screen's own animation states, and
// ChestRewardUIAnimatorDelegate, the delegate of the screen's UIComponent: a
// change activates the screen before it starts; a finished Open or NextCard
// settles in Idle, a finished Close deactivates the screen.
#pragma once

#include <memory>
#include <string>

#include "ui/states/animator_delegate.h"
#include "ui/states/ui_component_state.h"

namespace Mirelo::ChestScene {

// The view passes these numbers to its animator as plain ints and Of() looks states up by them, so
// a changed number must be changed on the animator's side as well.
enum class ChestRewardUIComponentStateRawValue {
    Idle = 0,
    Open = 1,
    Close = 2,
    NextCard = 3,
    IdleUnopened = 4
};

// A raw value paired with a name. Code uses the shared instances below instead of building its
// own, and Of() leads back to them from an int.
class ChestRewardUIComponentState : public UIComponentState<ChestRewardUIComponentStateRawValue> {
  public:
    using RawValue = ChestRewardUIComponentStateRawValue;

    // Takes any int, also one outside the enum. The overload below is needed because an enum class
    // does not convert to int by itself.
    ChestRewardUIComponentState(int rawValue, std::string name)
        : UIComponentState(rawValue, std::move(name)) {}
    ChestRewardUIComponentState(RawValue state, std::string name)
        : UIComponentState(state, std::move(name)) {}

    // Only declared here, since the class is still incomplete at this point and make_shared needs
    // the whole type.
    static const std::shared_ptr<const ChestRewardUIComponentState> Idle;
    static const std::shared_ptr<const ChestRewardUIComponentState> Open;
    static const std::shared_ptr<const ChestRewardUIComponentState> Close;
    static const std::shared_ptr<const ChestRewardUIComponentState> NextCard;
    static const std::shared_ptr<const ChestRewardUIComponentState> IdleUnopened;

    // The shared state of that raw value; none for a value outside the set.
    static std::shared_ptr<const ChestRewardUIComponentState> Of(int rawValue);
};

// Inline, so that each source file including this header shares one object per state instead of
// defining its own.
inline const std::shared_ptr<const ChestRewardUIComponentState> ChestRewardUIComponentState::Idle =
    std::make_shared<const ChestRewardUIComponentState>(RawValue::Idle, "idle");
inline const std::shared_ptr<const ChestRewardUIComponentState> ChestRewardUIComponentState::Open =
    std::make_shared<const ChestRewardUIComponentState>(RawValue::Open, "open");
inline const std::shared_ptr<const ChestRewardUIComponentState> ChestRewardUIComponentState::Close =
    std::make_shared<const ChestRewardUIComponentState>(RawValue::Close, "close");
inline const std::shared_ptr<const ChestRewardUIComponentState>
    ChestRewardUIComponentState::NextCard =
        std::make_shared<const ChestRewardUIComponentState>(RawValue::NextCard, "next_card");
inline const std::shared_ptr<const ChestRewardUIComponentState>
    ChestRewardUIComponentState::IdleUnopened = std::make_shared<const ChestRewardUIComponentState>(
        RawValue::IdleUnopened, "idle_unopened");

inline std::shared_ptr<const ChestRewardUIComponentState> ChestRewardUIComponentState::Of(
    int rawValue) {
    // A new state must be added to this list too, or Of() will not find it. For example, 3 gives
    // NextCard and 5 gives nullptr.
    for (const auto& state : {Idle, Open, Close, NextCard, IdleUnopened})
        if (state->rawValue() == rawValue) return state;
    return nullptr;
}

// Overriding one overload hides the others of that name in the base class; the using lines keep
// them callable.
class ChestRewardUIAnimatorDelegate : public AnimatorDelegate<ChestRewardUIComponentState> {
  public:
    using AnimatorDelegate::AnimationDidComplete;
    using AnimatorDelegate::AnimationWillStart;

    void AnimationWillStart(const std::shared_ptr<const ChestRewardUIComponentState>& state,
                            Engine::GameObject& gameObject) override;
    void AnimationDidComplete(const std::shared_ptr<const ChestRewardUIComponentState>& state,
                              Engine::GameObject& gameObject) override;
};

}  // namespace Mirelo::ChestScene
