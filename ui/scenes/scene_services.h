// SceneServices: the scene-switching service's registration with the
// process-wide container (the concrete SceneManager and its ISceneManager
// key, one instance).
#pragma once

namespace Mirelo {

class DIContainer;

struct SceneServices {
    SceneServices() = delete;

    // Registers SceneManager, built from `container`, under both keys.
    static void Register(DIContainer& container);
};

}  // namespace Mirelo
