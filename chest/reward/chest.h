// Chest: the chest picture of the reward reveal. It opens once, then nods
// for every card it hands out, and carries a badge with the number of cards
// still to come. Its looks are the states of its UIComponent; the
// ChestAnimatorDelegate on the same object moves a finished Open or NextCard
// on to IdleOpened and reports the end of the opening (ChestDidOpen).
//
// ChestStateAnimator is the animator of the chest built in code: a short
// scale pulse per change. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "ui/states/animator_delegate.h"
#include "ui/states/easer_state_animator.h"
#include "ui/states/ui_component_state.h"

namespace Mirelo {
class UIComponent;
class ZtText;
}  // namespace Mirelo

namespace Mirelo::ChestScene {

enum class ChestUIComponentStateRawValue { IdleClosed = 0, Open = 1, IdleOpened = 2, NextCard = 3 };

class ChestUIComponentState : public UIComponentState<ChestUIComponentStateRawValue> {
  public:
    using RawValue = ChestUIComponentStateRawValue;

    ChestUIComponentState(int rawValue, std::string name)
        : UIComponentState(rawValue, std::move(name)) {}
    ChestUIComponentState(RawValue state, std::string name)
        : UIComponentState(state, std::move(name)) {}

    static const std::shared_ptr<const ChestUIComponentState> IdleClosed;
    static const std::shared_ptr<const ChestUIComponentState> Open;
    static const std::shared_ptr<const ChestUIComponentState> IdleOpened;
    static const std::shared_ptr<const ChestUIComponentState> NextCard;
};

inline const std::shared_ptr<const ChestUIComponentState> ChestUIComponentState::IdleClosed =
    std::make_shared<const ChestUIComponentState>(RawValue::IdleClosed, "idle_closed");
inline const std::shared_ptr<const ChestUIComponentState> ChestUIComponentState::Open =
    std::make_shared<const ChestUIComponentState>(RawValue::Open, "open");
inline const std::shared_ptr<const ChestUIComponentState> ChestUIComponentState::IdleOpened =
    std::make_shared<const ChestUIComponentState>(RawValue::IdleOpened, "idle_opened");
inline const std::shared_ptr<const ChestUIComponentState> ChestUIComponentState::NextCard =
    std::make_shared<const ChestUIComponentState>(RawValue::NextCard, "next_card");

class ChestAnimatorDelegate : public AnimatorDelegate<ChestUIComponentState> {
  public:
    using AnimatorDelegate::AnimationDidComplete;
    using AnimatorDelegate::AnimationWillStart;

    void AnimationWillStart(const std::shared_ptr<const ChestUIComponentState>& state,
                            Engine::GameObject& gameObject) override;
    void AnimationDidComplete(const std::shared_ptr<const ChestUIComponentState>& state,
                              Engine::GameObject& gameObject) override;

    Rx::Observable<Rx::Unit> ChestDidOpen() const { return _chestDidOpenSubject; }

  private:
    Rx::Subject<Rx::Unit> _chestDidOpenSubject;
};

class ChestStateAnimator : public EaserStateAnimator<ChestUIComponentState> {
  public:
    float openSeconds = 0.4f;
    float nextCardSeconds = 0.15f;

  protected:
    Tween::TweenHandle CreateStateTween(std::shared_ptr<const ChestUIComponentState> fromState,
                                        std::shared_ptr<const ChestUIComponentState> toState,
                                        bool animated) override;
};

class Chest : public Engine::Component {
  public:
    // Template settings.
    Engine::Ref<UIComponent> uiComponent;
    Engine::Ref<ChestAnimatorDelegate> animatorDelegate;
    Engine::Ref<Engine::GameObject> rootRemainCount;
    Engine::Ref<ZtText> textRemainCount;

    // The remaining-count badge's active state.
    bool EnableRemainCount() const;
    void SetEnableRemainCount(bool value);

    void Open();
    void NextCard();
    void SetRemainCount(int count);
    void SetTextColor(Engine::Color color);
    // Once per opening, when the open animation has ended.
    Rx::Observable<Rx::Unit> ChestDidOpen() const;
};

}  // namespace Mirelo::ChestScene
