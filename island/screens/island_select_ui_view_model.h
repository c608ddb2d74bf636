// IslandSelectUIViewModel: the island select screen's logic, as far as scene
// changes go: before it loads the island the user picked it announces
// "IslandWillChange", on which the transition overlay opens.
#pragma once

#include "ui/views/ui_view_model.h"

namespace Mirelo::IslandScene {

class IslandSelectUIViewModel : public Utility::UIViewModel {
  public:
    using UIViewModel::UIViewModel;

    // "IslandWillChange", no context, no arguments.
    void PublishIslandWillChangeEvent();
};

}  // namespace Mirelo::IslandScene
