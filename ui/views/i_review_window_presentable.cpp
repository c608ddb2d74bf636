#include "ui/views/i_review_window_presentable.h"

#include <cstdint>

#include "core/container/di_container.h"
#include "host_link/bridge/bridge_holder.h"

namespace Mirelo::Utility {

namespace {

Bridge::BridgeHolder& BridgeOf(DIContainer* container) {
    return *(container ? *container : DIContainer::instance()).GetObject<Bridge::BridgeHolder>();
}

// The store the host reported last (its stream replays it at once).
Bridge::Client::StoreType DeviceStoreType(Bridge::BridgeHolder& bridge) {
    Bridge::Client::StoreType storeType{};
    bridge.GetClient()
        .SetDeviceInfoEvent()
        .Take(1)
        .Subscribe([&storeType](const Bridge::Client::DeviceInfo& info) {
            storeType = info.storeType;
        })
        .Dispose();
    return storeType;
}

}  // namespace

void IReviewWindowPresentableExtensions::PresentReviewWindowIfNeeded(IReviewWindowPresentable& self,
                                                                     DIContainer* container) {
    if (self.CanScoreApp()) BridgeOf(container).GetHost().ScoreApp();
}

void IReviewWindowPresentableExtensions::PresentReviewWindowIfNeeded(
    IReviewWindowPresentable& self, Bridge::Client::StoreType limitStoreType,
    DIContainer* container) {
    if (!self.CanScoreApp()) return;
    Bridge::BridgeHolder& bridge = BridgeOf(container);
    const auto shared = static_cast<uint8_t>(limitStoreType) &
                        static_cast<uint8_t>(DeviceStoreType(bridge));
    if (shared != 0) bridge.GetHost().ScoreApp();
}

}  // namespace Mirelo::Utility
