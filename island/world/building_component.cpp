#include "island/world/building_component.h"

#include "platform/gfx/scene/renderer.h"

namespace Mirelo::IslandScene {

void BuildingComponent::SetState(State state) {
    if (!_originalRecorded) {
        _renderer = GetComponent<Gfx::Renderer>();
        if (!_renderer) return;
        _originalMaterial = _renderer->sharedMaterial();
        _originalRecorded = true;
    }
    Gfx::Renderer* renderer = _renderer.Get();
    if (!renderer) return;
    // Without an upgrade material the model keeps its look rather than vanishing.
    const bool upgrading = state == State::Upgrading && _upgradeMaterial;
    renderer->SetSharedMaterial(upgrading ? _upgradeMaterial : _originalMaterial);
}

}  // namespace Mirelo::IslandScene
