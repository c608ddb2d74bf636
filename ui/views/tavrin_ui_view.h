// TavrinUIView<V>: the routed-screen base the Chest scene's views derive
// from. Its animator is the IAnimator component on its own object, and it
// rewrites its texts (UpdateUI) on the main thread whenever the host's
// language code changes, once shortly after Init too, since the code
// stream replays the current one. The subscription ends with the object.
#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "ui/views/i_animator.h"
#include "ui/views/navigation_ui_view.h"

namespace Mirelo {
class DIContainer;
}

namespace Tavrinex::Navigation {

namespace Detail {
// Subscribes `update` to the host's language code (from the container's
// bridge) on the main thread, for as long as `view`'s object lives.
void SubscribeLanguageCode(Engine::Component& view, Mirelo::DIContainer* container,
                           std::function<void()> update);
// The IAnimator on the view's object; warns "Can not get IAnimator" without one.
AnimatorRef FindAnimator(Engine::Component& view);
}  // namespace Detail

template <class V>
class TavrinUIView : public UIView<V> {
  public:
    void Init() override {
        UIView<V>::Init();
        Detail::SubscribeLanguageCode(*this, _container, [this] { this->UpdateUI(); });
    }

    AnimatorRef GetAnimator() override { return Detail::FindAnimator(*this); }

    // Services come from this container instead of the process-wide one;
    // set before Init.
    void SetContainer(Mirelo::DIContainer* container) { _container = container; }

  private:
    Mirelo::DIContainer* _container = nullptr;
};

}  // namespace Tavrinex::Navigation
