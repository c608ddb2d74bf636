/*
 * Asks the host for the review prompt once the view model agrees and, in the second form, the
 * device's store matches. Both forms take their services from one container, picked by Resolve.
 * The model is asked first, so a refusal looks up no service.
 */
#include "ui/views/i_review_window_presentable.h"

#include <cstdint>

#include "core/container/di_container.h"
#include "host_link/bridge/bridge_holder.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo::Utility {

namespace {

DIContainer& Resolve(DIContainer* container) {
    return container ? *container : DIContainer::instance();
}

Bridge::Host::IHost& HostOf(DIContainer* container) {
    return Resolve(container).GetObject<Bridge::BridgeHolder>()->GetHost();
}

}  // namespace

void IReviewWindowPresentableExtensions::PresentReviewWindowIfNeeded(IReviewWindowPresentable& self,
                                                                     DIContainer* container) {
    if (self.CanScoreApp()) HostOf(container).ScoreApp();
}

void IReviewWindowPresentableExtensions::PresentReviewWindowIfNeeded(
    IReviewWindowPresentable& self, Bridge::Client::StoreType limitStoreType,
    DIContainer* container) {
    if (!self.CanScoreApp()) return;
    ScreenAspectManager* screen = Resolve(container).GetObject<ScreenAspectManager>();
    // Without a screen manager the store is 0, which shares no bit with a limit, so nothing is
    // prompted.
    const auto deviceStore =
        screen ? screen->GetDeviceInfo().storeType : Bridge::Client::StoreType{};
    // Store types act as bit flags: limit 6 against store 2 leaves 2 and prompts, while limit 2
    // against store 4 leaves 0.
    const auto shared = static_cast<uint8_t>(limitStoreType) & static_cast<uint8_t>(deviceStore);
    if (shared != 0) HostOf(container).ScoreApp();
}

}  // namespace Mirelo::Utility
