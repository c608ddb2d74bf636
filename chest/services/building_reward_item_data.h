// BuildingRewardItemData: the parts of one building won from a chest, with
// how far the building's next level was before them.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "chest/services/i_reward_item_data.h"
#include "platform/gfx/fwd.h"

namespace Mirelo::ChestScene {

class BuildingRewardItemData : public IRewardItemData {
  public:
    BuildingRewardItemData(int buildingId, int oldCount, int maxCount, bool isNew, int count,
                           std::shared_ptr<Gfx::Sprite> icon)
        : buildingId(buildingId),
          icon(std::move(icon)),
          oldCount(oldCount),
          maxCount(maxCount),
          _isNew(isNew),
          _count(count) {}

    RewardItemType type() const override { return RewardItemType::BuildingPart; }
    // The building was never started: level 0 and no parts before this chest.
    bool isNew() const override { return _isNew; }
    void SetIsNew(bool value) { _isNew = value; }
    // Parts won.
    int count() const override { return _count; }
    void SetCount(int value) { _count = value; }

    // "building_{buildingId}_name" and "building_{buildingId}_description".
    std::string GetNameKey() const;
    std::string GetDescriptionKey() const;

    int buildingId;                     // the building's gid
    std::shared_ptr<Gfx::Sprite> icon;  // "building_icon_{gid}" of the island's sheet, or none
    int oldCount;                       // parts held toward the next level before this chest
    int maxCount;                       // parts that level requires

  private:
    bool _isNew;
    int _count;
};

}  // namespace Mirelo::ChestScene
