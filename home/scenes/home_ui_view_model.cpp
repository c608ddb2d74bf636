#include "home/scenes/home_ui_view_model.h"

#include "core/container/di_container.h"
#include "host_link/bridge/bridge_holder.h"

namespace Mirelo::HomeScene {

void HomeUIViewModel::SetBottomPanelVisibility(bool visible) {
    container().GetObject<Bridge::BridgeHolder>()->GetHost().SetBottomPanelVisibility(visible);
}

}  // namespace Mirelo::HomeScene
