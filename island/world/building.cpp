/*
 * Passes each call on to the level model's renderers or skin slots. A renderer takes its material
 * when its state is set, so SetUpgradeMaterial has to come before Upgrade.
 */
#include "island/world/building.h"

namespace Mirelo::IslandScene {

void Building::SetUpgradeMaterial(std::shared_ptr<Gfx::Material> material) {
    for (const auto& ref : components())
        if (auto* c = ref.Get()) c->SetUpgradeMaterial(material);
}

void Building::Upgrade() {
    for (const auto& ref : components())
        if (auto* c = ref.Get()) c->SetState(BuildingComponent::State::Upgrading);
}

void Building::EndUpgrade() {
    for (const auto& ref : components())
        if (auto* c = ref.Get()) c->SetState(BuildingComponent::State::Normal);
}

// Slots without this skin keep what they show; nothing is reset first.
void Building::AddSkin(int skin) {
    for (BuildingSkin& slot : buildingSkinSlots)
        if (slot.ContainSkin(skin)) slot.SetSkin(skin);
}

void Building::SetSkins(const std::vector<int>& skins) {
    for (BuildingSkin& slot : buildingSkinSlots) {
        // Runs even when no id fits the slot, so a skin from an earlier call does not linger.
        slot.Init();
        for (int id : skins)
            if (slot.ContainSkin(id)) slot.SetSkin(id);
    }
}

const std::vector<Engine::Ref<BuildingComponent>>& Building::components() {
    // Once some are found the list is final: renderers added to the model later are not picked up.
    if (!_componentsFound) {
        for (BuildingComponent* c : GetComponentsInChildren<BuildingComponent>(true))
            _components.emplace_back(c);
        // Looked for again next time while there is none.
        _componentsFound = !_components.empty();
    }
    return _components;
}

}  // namespace Mirelo::IslandScene
