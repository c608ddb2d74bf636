// IslandScene::Building: the model of one level of a building, with its skin
// slots and its renderers (BuildingComponents, found on first use among all
// its children, inactive ones included). Exactly one level model of a
// building is shown at a time.
#pragma once

#include <memory>
#include <vector>

#include "island/world/building_component.h"
#include "island/world/building_skin.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/gfx/fwd.h"

namespace Mirelo::IslandScene {

class Building : public Engine::Component {
  public:
    std::vector<BuildingSkin> buildingSkinSlots;

    void Show() { gameObject().SetActive(true); }
    void Hide() { gameObject().SetActive(false); }
    void SetUpgradeMaterial(std::shared_ptr<Gfx::Material> material);
    // Every renderer to the upgrade material, and back.
    void Upgrade();
    void EndUpgrade();
    // Every slot that holds the skin shows it.
    void AddSkin(int skin);
    // Every slot starts from its default part; then each id of the list that
    // the slot holds is applied in order, so the last one wins.
    void SetSkins(const std::vector<int>& skins);

  private:
    const std::vector<Engine::Ref<BuildingComponent>>& components();

    std::vector<Engine::Ref<BuildingComponent>> _components;
    bool _componentsFound = false;
};

}  // namespace Mirelo::IslandScene
