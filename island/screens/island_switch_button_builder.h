// IslandSwitchButtonBuilder: builds the island screen's switch-island button
// in code on the screen's HUD canvas, at the bottom between the diary and
// development buttons: a text button whose label is the island's name, with
// the location icon before it.
#pragma once

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Mirelo {
class DIContainer;
class ZtText;
class ZtTextButton;
}  // namespace Mirelo

namespace Mirelo::IslandScene {

struct IslandSwitchButtonBuilder {
    IslandSwitchButtonBuilder() = delete;

    struct Parts {
        ZtTextButton* button = nullptr;
        ZtText* islandName = nullptr;
        Engine::Transform* location = nullptr;
    };

    // The button under `hud` and its parts; the caller hands them to the
    // island screen (btnSwitchIsland, textIslandName, imageLocationTransform).
    static Parts Build(Engine::GameObject& hud, DIContainer& container);
};

}  // namespace Mirelo::IslandScene
