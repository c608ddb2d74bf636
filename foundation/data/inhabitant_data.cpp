/*
 * Builds one inhabitant from its JSON object and derives its text keys from the id. The buildings
 * must have been read before, since the requirement shares a pointer with the passed list instead
 * of holding a building of its own.
 */
#include "foundation/data/inhabitant_data.h"

#include <optional>

#include "foundation/data/content_json.h"

namespace Mirelo::Data {

std::string InhabitantData::GetNameKey() const {
    return "cha_" + std::to_string(id) + "_name";
}

std::string InhabitantData::GetDescriptionKey() const {
    return "cha_" + std::to_string(id) + "_description";
}

std::shared_ptr<InhabitantData> InhabitantData::FromValue(
    const Json::Value& value, const std::vector<std::shared_ptr<BuildingData>>& buildings) {
    using namespace ContentJson;
    auto inhabitant = std::make_shared<InhabitantData>();
    Read(value, "id", inhabitant->id);
    Read(value, "shouldShowNewResidentUI", inhabitant->shouldShowNewResidentUI);
    const Json::Value* requirement = Find(value, "requirement");
    // A missing or null requirement is allowed: the level stays 0 and the building null.
    if (!requirement || requirement->is_null()) return inhabitant;
    Within("requirement", [&] {
        RequireObject(*requirement);
        Read(*requirement, "requiredLevel", inhabitant->requirement.requiredLevel);
        std::optional<int> buildingId;
        Read(*requirement, "building", buildingId);
        // A requirement may name only a level. This return leaves the lambda, not FromValue, so
        // the inhabitant is still returned.
        if (!buildingId) return;
        for (const auto& building : buildings)
            if (building && building->id == *buildingId)
                inhabitant->requirement.building = building;
        if (!inhabitant->requirement.building)
            throw Json::JsonMappingError(
                "building", "the island has no building " + std::to_string(*buildingId));
    });
    return inhabitant;
}

}  // namespace Mirelo::Data
