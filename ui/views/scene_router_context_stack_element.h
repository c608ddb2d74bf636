// SceneRouterContextStackElement: puts a router context's scene visit on a
// back-navigation stack. It refuses the back key while any router of the
// context is attached, and takes itself off its stack once the context
// reports that its scene has unloaded (a pop when it is the top, a plain
// removal when it lies lower, nothing when it is on no stack any more).
// Lives in a shared pointer (std::make_shared); main thread only.
#pragma once

#include <memory>

#include "platform/rx/composite_disposable.h"
#include "ui/navigation/i_stack_root_element.h"
#include "ui/routing/scene_router_context.h"

namespace Tavrinex::Navigation {

class SceneRouterContextStackElement
    : public Mirelo::Navigation::IStackRootElement,
      public std::enable_shared_from_this<SceneRouterContextStackElement> {
  public:
    explicit SceneRouterContextStackElement(std::shared_ptr<SceneRouterContext> context);

    void BecomeFocusedElement() override {}
    void ResignFocus(bool /*isPopped*/) override {}
    // No router of the context is attached.
    bool CanBePopped() override;
    void PrepareForPopping() override {}

    std::shared_ptr<SceneRouterContext> context;
    Rx::CompositeDisposable disposeBag;

  private:
    void OnSceneUnloaded();
};

}  // namespace Tavrinex::Navigation
