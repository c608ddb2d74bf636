/*
 * Finds the container a view model takes its services from, the one it was given or else the
 * process-wide one, and asks it for the bridge on each call.
 */
#include "ui/views/ui_view_model.h"

#include "core/container/di_container.h"
#include "host_link/bridge/bridge_holder.h"

namespace Mirelo::Utility {

UIViewModel::UIViewModel() = default;

UIViewModel::UIViewModel(DIContainer& container) : _container(&container) {}

UIViewModel::~UIViewModel() = default;

DIContainer& UIViewModel::container() const {
    return _container ? *_container : DIContainer::instance();
}

Rx::Observable<std::string> UIViewModel::SetLanguageCode() {
    return container().GetObject<Bridge::BridgeHolder>()->GetClient().SetLanguageCodeEvent();
}

}  // namespace Mirelo::Utility
