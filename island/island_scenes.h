// IslandScenes: the scene builder of this folder, "Island": its root screen
// with the scene model on one object beside the island world (buildings and
// inhabitants controllers). The island the screen places is drawn by the
// main camera, which is the island camera (pan, zoom, scripted moves); the
// screen's canvas lies over it, transparent but for the scene's name at the
// top. The island's other screens (IslandScreens) and pop-ups (IslandPopups)
// are built beside it and handed to the screen. The development host (or a
// test) registers it before the first scene switch.
#pragma once

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::IslandScene {

struct IslandScenes {
    IslandScenes() = delete;

    // The scene's objects take their services from `container` (the
    // process-wide one when null), which must outlive them.
    static void Register(DIContainer* container = nullptr);
    static void Unregister();
};

}  // namespace Mirelo::IslandScene
