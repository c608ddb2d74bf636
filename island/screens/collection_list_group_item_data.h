// The tile records of the island's collection: one per building (its
// progress and the costs of its next level, as saved when the collection
// opened) and one per inhabitant (unlocked or not). They are snapshots; the
// pages that show them never read the save record again.
#pragma once

#include <memory>
#include <optional>

#include "foundation/data/building_data.h"
#include "foundation/data/inhabitant_data.h"
#include "foundation/save_system/building_progress.h"
#include "foundation/save_system/building_state.h"
#include "platform/gfx/fwd.h"

namespace Mirelo::IslandScene {

class ICollectionListGroupItemData {
  public:
    virtual ~ICollectionListGroupItemData() = default;
};

using CollectionItemRef = std::shared_ptr<const ICollectionListGroupItemData>;

class CollectionListGroupBuildingItemData : public ICollectionListGroupItemData {
  public:
    CollectionListGroupBuildingItemData(std::shared_ptr<Data::BuildingData> building,
                                        SaveSystem::BuildingProgress progress,
                                        std::optional<SaveSystem::BuildingState> state,
                                        std::shared_ptr<Gfx::Sprite> icon)
        : building(std::move(building)),
          progress(progress),
          state(std::move(state)),
          icon(std::move(icon)) {}

    // The parts and gems the next level asks; 0 without a saved state.
    int requiredBuildingPartsAmount() const {
        return state ? state->requiredBuildingPartsAmount : 0;
    }
    int requiredGemAmount() const { return state ? state->requiredGemAmount : 0; }

    std::shared_ptr<Data::BuildingData> building;
    SaveSystem::BuildingProgress progress;
    // The state of the next level (of the level itself at the maximum). None
    // when the record holds no state of the building at all (an island not
    // synced yet): nothing can be built then.
    std::optional<SaveSystem::BuildingState> state;
    std::shared_ptr<Gfx::Sprite> icon;
};

class CollectionListGroupInhabitantItemData : public ICollectionListGroupItemData {
  public:
    CollectionListGroupInhabitantItemData(std::shared_ptr<Data::InhabitantData> inhabitant,
                                          int islandId, bool isUnlocked,
                                          std::shared_ptr<Gfx::Sprite> icon,
                                          std::shared_ptr<Gfx::Sprite> avatar)
        : inhabitant(std::move(inhabitant)),
          islandId(islandId),
          icon(std::move(icon)),
          avatar(std::move(avatar)),
          isUnlocked(isUnlocked) {}

    std::shared_ptr<Data::InhabitantData> inhabitant;
    int islandId = 0;
    std::shared_ptr<Gfx::Sprite> icon;
    std::shared_ptr<Gfx::Sprite> avatar;
    bool isUnlocked = false;
};

using BuildingItemRef = std::shared_ptr<const CollectionListGroupBuildingItemData>;
using InhabitantItemRef = std::shared_ptr<const CollectionListGroupInhabitantItemData>;

}  // namespace Mirelo::IslandScene
