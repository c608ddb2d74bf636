/*
 * Answers the screens' lookups through the backdrop view, read afresh on each call, so results
 * follow the view as it comes and goes and callers must handle null.
 */
#include "chest/scene/chest_scene_router_context.h"

#include "chest/music/chest_music_player.h"
#include "chest/scene/chest_common_ui_view.h"
#include "chest/scene/chest_common_ui_view_model.h"
#include "core/container/di_container.h"

namespace Mirelo::ChestScene {

ChestSceneRouterContext::ChestSceneRouterContext(DIContainer* container)
    : SceneRouterContext(kSceneName), _container(container) {}

// Null also when the view exists but its own music player reference is empty.
ChestMusicPlayer* ChestSceneRouterContext::chestMusicPlayer() const {
    ChestCommonUIView* view = chestSceneCommon.Get();
    return view ? view->chestMusicPlayer.Get() : nullptr;
}

std::shared_ptr<ChestCommonUIViewModel> ChestSceneRouterContext::chestCommonUIViewModel() const {
    ChestCommonUIView* view = chestSceneCommon.Get();
    return view ? view->viewModel : nullptr;
}

// The process-wide container is looked up on use, not in the constructor, so making a context does
// not touch it.
DIContainer& ChestSceneRouterContext::container() const {
    return _container ? *_container : DIContainer::instance();
}

}  // namespace Mirelo::ChestScene
