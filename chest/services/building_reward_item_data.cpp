/*
 * Builds a building reward's text keys from its gid: 12 gives "building_12_name" and
 * "building_12_description".
 */
#include "chest/services/building_reward_item_data.h"

namespace Mirelo::ChestScene {

std::string BuildingRewardItemData::GetNameKey() const {
    return "building_" + std::to_string(buildingId) + "_name";
}

std::string BuildingRewardItemData::GetDescriptionKey() const {
    return "building_" + std::to_string(buildingId) + "_description";
}

}  // namespace Mirelo::ChestScene
