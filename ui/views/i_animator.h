// IAnimator: what plays a routed view's open, close and other animation
// states; Play gives the state once its animation has finished. AnimatorRef
// holds one, either a component on the view's object (held weakly, so a
// destroyed animator reads as none) or a plain object the view built.
#pragma once

#include <memory>
#include <utility>

#include "platform/engine/ref.h"
#include "platform/rx/observable.h"

namespace Tavrinex::Navigation {

class IAnimator {
  public:
    enum AnimatorState : int {
        Idle = 0,
        Open = 1,
        Close = 2,
    };

    virtual ~IAnimator() = default;
    virtual Rx::Observable<int> Play(int state) = 0;
};

class AnimatorRef {
  public:
    AnimatorRef() = default;
    AnimatorRef(std::nullptr_t) {}  // NOLINT: an empty ref reads naturally
    // A component that implements IAnimator.
    AnimatorRef(Engine::Ref<IAnimator> component) : _component(std::move(component)) {}  // NOLINT
    AnimatorRef(std::shared_ptr<IAnimator> owned) : _owned(std::move(owned)) {}          // NOLINT

    IAnimator* Get() const { return _owned ? _owned.get() : _component.Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    IAnimator* operator->() const { return Get(); }

  private:
    Engine::Ref<IAnimator> _component;
    std::shared_ptr<IAnimator> _owned;
};

}  // namespace Tavrinex::Navigation
