// One authored inhabitant of an island: its id (the inhabitant gid of the
// save records and the server), whether the new-resident pop-up shows when it
// first appears, and the building level at which it moves in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/data/building_data.h"
#include "platform/json/record.h"

namespace Mirelo::Data {

class InhabitantData {
  public:
    struct Requirement {
        // One of the island's buildings; null when none is authored.
        std::shared_ptr<BuildingData> building;
        int requiredLevel = 0;
    };

    int id = 0;
    bool shouldShowNewResidentUI = true;
    Requirement requirement;

    // Set by the island's loader, not authored; nothing reads it.
    int islandId = 0;

    // "cha_{0}_name" and "cha_{0}_description" with the id.
    std::string GetNameKey() const;
    std::string GetDescriptionKey() const;

    // Reads {"id", "shouldShowNewResidentUI", "requirement": {"building":
    // <building id>, "requiredLevel"}}. The building is one of `buildings`;
    // an id that none of them has is a mapping error.
    static std::shared_ptr<InhabitantData> FromValue(
        const Json::Value& value, const std::vector<std::shared_ptr<BuildingData>>& buildings);
};

}  // namespace Mirelo::Data
