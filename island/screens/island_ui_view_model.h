// IslandUIViewModel: the scene model of the Island scene ("Island"). It loads
// the user's current island, announces each island its screen has loaded
// ("IslandDidChange", on which the transition overlay closes) and leaves for
// Home.
#pragma once

#include <string>

#include "core/island/island_manager.h"
#include "platform/rx/observable.h"
#include "ui/views/ui_view_scene_model.h"

namespace Mirelo::IslandScene {

class IslandUIViewModel : public Utility::UIViewSceneModel {
  public:
    using UIViewSceneModel::UIViewSceneModel;

    std::string SceneName() const override { return "Island"; }

    // The island audio set and the user's current island (made current in
    // the island store, its content and UI sheet loaded), both loaded. A
    // failed audio load is logged and the island comes all the same.
    Rx::Observable<IslandManager::IslandRef> LoadCurrentIsland();
    // "IslandDidChange", no context, no arguments.
    void PublishIslandDidChangeEvent();
    // Drops the Island root's stack when it allows it (it does not), then
    // starts the switch to Home.
    void SwitchToHome();
};

}  // namespace Mirelo::IslandScene
