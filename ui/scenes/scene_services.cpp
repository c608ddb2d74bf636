/*
 * Makes one scene manager reachable by its concrete type and by its interface.
 */
#include "ui/scenes/scene_services.h"

#include <memory>

#include "core/container/di_container.h"
#include "ui/scenes/scene_manager.h"

namespace Mirelo {

void SceneServices::Register(DIContainer& container) {
    container.Register<SceneManager>(
        [&container] { return std::make_shared<SceneManager>(container); });
    container.Register<ISceneManager>([&container] {
        // The empty owner makes this pointer non-owning, so the interface key adds no share in the
        // manager's lifetime.
        return std::shared_ptr<ISceneManager>(std::shared_ptr<void>(),
                                              container.GetObject<SceneManager>());
    });
}

}  // namespace Mirelo
