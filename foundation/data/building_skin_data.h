// One authored skin of a building: an alternative look that a story choice
// grants (story actions refer to it by id).
#pragma once

#include <memory>

#include "platform/json/record.h"

namespace Mirelo::Data {

class BuildingSkinData {
  public:
    int id = 0;

    // Set by the island's loader, not authored; nothing reads them.
    int islandId = 0;
    int buildingId = 0;

    // Reads {"id": 3}.
    static std::shared_ptr<BuildingSkinData> FromValue(const Json::Value& value);
};

}  // namespace Mirelo::Data
