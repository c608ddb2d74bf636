// BuildingComponent: one renderer of a building's level model. While its
// model animates it shows the shared upgrade material in place of its own,
// so every upgrading building shows the same blend.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/gfx/fwd.h"
#include "platform/gfx/scene/fwd.h"

namespace Mirelo::IslandScene {

class BuildingComponent : public Engine::Component {
  public:
    enum class State { Normal = 0, Upgrading = 1 };

    void SetUpgradeMaterial(std::shared_ptr<Gfx::Material> material) {
        _upgradeMaterial = std::move(material);
    }
    // The first call records the renderer's own material (no renderer on the
    // object: nothing happens); Upgrading puts the upgrade material on it,
    // Normal the recorded one back.
    void SetState(State state);

  private:
    std::shared_ptr<Gfx::Material> _upgradeMaterial;
    std::shared_ptr<Gfx::Material> _originalMaterial;
    Engine::Ref<Gfx::Renderer> _renderer;
    bool _originalRecorded = false;
};

}  // namespace Mirelo::IslandScene
