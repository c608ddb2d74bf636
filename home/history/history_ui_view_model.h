// HistoryUIViewModel: the scene model of the History scene ("History"). Its
// screen leaves for Home through scene switching.
#pragma once

#include <string>

#include "ui/views/ui_view_scene_model.h"

namespace Mirelo::HomeScene {

class HistoryUIViewModel : public Utility::UIViewSceneModel {
  public:
    using UIViewSceneModel::UIViewSceneModel;

    std::string SceneName() const override { return "History"; }

    // Starts the switch back to Home (not awaited).
    void SwitchToHome();
};

}  // namespace Mirelo::HomeScene
