#include "home/history/history_ui_view_model.h"

#include "core/container/di_container.h"
#include "core/startup/i_scene_manager.h"
#include "platform/engine/log.h"

namespace Mirelo::HomeScene {

void HistoryUIViewModel::SwitchToHome() {
    ISceneManager* scenes = nullptr;
    try {
        scenes = container().GetObject<ISceneManager>();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               "[HistoryUIViewModel :] no scene switching");
    }
    if (scenes) scenes->SwitchScene(0).Subscribe();
}

}  // namespace Mirelo::HomeScene
