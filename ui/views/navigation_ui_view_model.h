// Navigation::UIViewModel: the logic half of a routed screen. Its router
// makes it and hands it to the view; subscriptions that live as long as the
// screen go into its bag, which is disposed with the view model.
#pragma once

#include "platform/rx/composite_disposable.h"

namespace Tavrinex::Navigation {

class UIViewModel {
  public:
    UIViewModel() = default;
    virtual ~UIViewModel() = default;
    UIViewModel(const UIViewModel&) = delete;
    UIViewModel& operator=(const UIViewModel&) = delete;

    Rx::CompositeDisposable compositeDisposable;
};

}  // namespace Tavrinex::Navigation
