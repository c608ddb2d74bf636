// IRewardItemData: one reward of a chest opening as the chest screens pass it
// around (an opening gives a list of them). The concrete record is found by
// `type()` before its own fields are read:
//
//   if (item->type() == RewardItemType::BuildingPart)
//       auto& part = static_cast<const BuildingRewardItemData&>(*item);
#pragma once

#include <memory>
#include <vector>

namespace Mirelo::ChestScene {

enum class RewardItemType {
    BuildingPart = 0,
    Diary = 1,
    Gem = 2,
};

class IRewardItemData {
  public:
    virtual ~IRewardItemData() = default;

    virtual RewardItemType type() const = 0;
    virtual bool isNew() const = 0;
    virtual int count() const = 0;
};

// The rewards of one opening, in the order they are revealed.
using RewardItems = std::vector<std::shared_ptr<IRewardItemData>>;

}  // namespace Mirelo::ChestScene
