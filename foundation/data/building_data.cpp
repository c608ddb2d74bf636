/*
 * Builds a building from its JSON object and answers lookups on it. FromValue must read the id
 * before the skins, because each skin is stamped with its building's id as it is added. A fault
 * leaves FromValue as an exception, so a half-read building is not returned.
 */
#include "foundation/data/building_data.h"

#include "foundation/data/content_json.h"

namespace Mirelo::Data {

std::string BuildingData::GetNameKey() const {
    return "building_" + std::to_string(id) + "_name";
}

std::string BuildingData::GetDescriptionKey() const {
    return "building_" + std::to_string(id) + "_description";
}

bool BuildingData::ApplyLevelSize(int level) {
    if (!levelSizeDatas || level < 1 || size_t(level) > levelSizeDatas->size()) return false;
    // Levels count from 1: with sizes {S10, S30, S50}, level 2 takes index 1, S30, while levels 0
    // and 4 were already turned away above.
    size = (*levelSizeDatas)[size_t(level - 1)];
    return true;
}

std::shared_ptr<BuildingSkinData> BuildingData::FindSkin(int skinId) const {
    for (const auto& skin : buildingSkins)
        if (skin && skin->id == skinId) return skin;
    return nullptr;
}

std::shared_ptr<BuildingData> BuildingData::FromValue(const Json::Value& value) {
    using namespace ContentJson;
    auto building = std::make_shared<BuildingData>();
    Read(value, "id", building->id);
    if (const Json::Value* size = Find(value, "size"))
        building->size = Within("size", [&] { return ReadBuildingSize(*size); });
    // An authored empty array gives an engaged but empty vector; null counts as absent and leaves
    // the optional unset.
    if (const Json::Value* sizes = Find(value, "levelSizeDatas"); sizes && !sizes->is_null()) {
        building->levelSizeDatas.emplace();
        ForEach(value, "levelSizeDatas", [&](const Json::Value& item) {
            building->levelSizeDatas->push_back(ReadBuildingSize(item));
        });
    }
    ForEach(value, "buildingSkins", [&](const Json::Value& item) {
        auto skin = BuildingSkinData::FromValue(item);
        if (building->FindSkin(skin->id))
            throw Json::JsonMappingError(
                "", "the building has two skins with the id " + std::to_string(skin->id));
        skin->buildingId = building->id;
        building->buildingSkins.push_back(std::move(skin));
    });
    return building;
}

}  // namespace Mirelo::Data
