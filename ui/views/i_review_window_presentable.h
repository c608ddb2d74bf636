// IReviewWindowPresentable: a view model that may ask the host for the
// store-review prompt. It decides whether now is a good moment
// (CanScoreApp); IReviewWindowPresentableExtensions asks the host then.
#pragma once

#include "host_link/bridge/client/device_info.h"

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::Utility {

class IReviewWindowPresentable {
  public:
    virtual ~IReviewWindowPresentable() = default;

    virtual bool CanScoreApp() = 0;
};

struct IReviewWindowPresentableExtensions {
    IReviewWindowPresentableExtensions() = delete;

    // IHost::ScoreApp when self.CanScoreApp(). The host comes from `container`
    // (the process-wide one when null).
    static void PresentReviewWindowIfNeeded(IReviewWindowPresentable& self,
                                            DIContainer* container = nullptr);
    // The same, only when the device's store (as the screen metrics hold it)
    // shares a flag with `limitStoreType`. Before the host has told its store
    // (store type 0) it never prompts.
    static void PresentReviewWindowIfNeeded(IReviewWindowPresentable& self,
                                            Bridge::Client::StoreType limitStoreType,
                                            DIContainer* container = nullptr);
};

}  // namespace Mirelo::Utility
