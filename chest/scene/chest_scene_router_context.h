// ChestSceneRouterContext: the router context of the "Chest" scene. Every
// chest router attaches here; the first to attach loads the scene on top of
// the current one and the last to detach unloads it. Once the root router has
// run, the context also hands the screen routers the scene's backdrop, its
// music player and the backdrop's view model.
#pragma once

#include <memory>

#include "platform/engine/ref.h"
#include "ui/routing/scene_router_context.h"

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::ChestScene {

class ChestCommonUIView;
class ChestCommonUIViewModel;
class ChestMusicPlayer;

class ChestSceneRouterContext : public Tavrinex::Navigation::SceneRouterContext {
  public:
    static constexpr const char* kSceneName = "Chest";

    // The chest screens take their services from `container` (the
    // process-wide one when null), which must outlive them.
    explicit ChestSceneRouterContext(DIContainer* container = nullptr);

    // Set by the root router when it runs.
    Engine::Ref<ChestCommonUIView> chestSceneCommon;

    // Null until the root router has run (or after the scene has gone).
    ChestMusicPlayer* chestMusicPlayer() const;
    std::shared_ptr<ChestCommonUIViewModel> chestCommonUIViewModel() const;

    DIContainer& container() const;

  private:
    DIContainer* _container;
};

}  // namespace Mirelo::ChestScene
