// GemRewardItemData: the gems won from a chest. Gems are never new.
#pragma once

#include "chest/services/i_reward_item_data.h"

namespace Mirelo::ChestScene {

class GemRewardItemData : public IRewardItemData {
  public:
    explicit GemRewardItemData(int amount) : _count(amount) {}

    RewardItemType type() const override { return RewardItemType::Gem; }
    bool isNew() const override { return false; }
    // The gem amount.
    int count() const override { return _count; }
    void SetCount(int value) { _count = value; }

  private:
    int _count;
};

}  // namespace Mirelo::ChestScene
