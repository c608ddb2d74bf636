// One authored building of an island: its id (the building gid of the save
// records and the server), its current size, its size per level and its
// skins. The island scene changes `size` at run time (ApplyLevelSize); the
// change lasts while the island's asset stays loaded.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/data/building_size.h"
#include "foundation/data/building_skin_data.h"
#include "platform/json/record.h"

namespace Mirelo::Data {

class BuildingData {
  public:
    int id = 0;
    BuildingSize size = BuildingSize::S10;
    // Entry L-1 is the size at level L; absent when not authored.
    std::optional<std::vector<BuildingSize>> levelSizeDatas;
    std::vector<std::shared_ptr<BuildingSkinData>> buildingSkins;

    // Set by the island's loader, not authored; nothing reads it.
    int islandId = 0;

    // "building_{0}_name" and "building_{0}_description" with the id.
    std::string GetNameKey() const;
    std::string GetDescriptionKey() const;

    // Shown at `level`: `size` takes levelSizeDatas[level - 1] when that entry
    // exists and stays as it is otherwise. True when it took an entry.
    bool ApplyLevelSize(int level);

    // The skin with that id; null when the building has none.
    std::shared_ptr<BuildingSkinData> FindSkin(int skinId) const;

    // Reads {"id", "size", "levelSizeDatas", "buildingSkins"}; sizes by name
    // ("S20") or number. Two skins with one id are a mapping error.
    static std::shared_ptr<BuildingData> FromValue(const Json::Value& value);
};

}  // namespace Mirelo::Data
