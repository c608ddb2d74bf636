// HomeUIViewModel: the scene model of the Home scene ("Home"). It asks the
// host to show or hide its bottom panel for the home screen.
#pragma once

#include <string>

#include "ui/views/ui_view_scene_model.h"

namespace Mirelo::HomeScene {

class HomeUIViewModel : public Utility::UIViewSceneModel {
  public:
    using UIViewSceneModel::UIViewSceneModel;

    std::string SceneName() const override { return "Home"; }

    void SetBottomPanelVisibility(bool visible);
};

}  // namespace Mirelo::HomeScene
