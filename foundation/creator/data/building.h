// One row of the island-planning sheet "Building": one building of an island. The
// island-creation tooling reads it; the game never does. Columns and cell
// conversions: row_columns.h.
#pragma once

#include <string>

#include "foundation/creator/data/row_columns.h"

namespace Mirelo::IslandCreator::Data {

class Building {
  public:
    Building() = default;
    // Throws CellFormatError for a cell that does not fit its column.
    Building(int index, const Row& row) : Id(index) { ReadColumns(*this, row); }

    // The row's index in its sheet; not a column.
    int Id = -1;

    int gId = -1;
    std::string name;
    int islandGid = -1;
    std::string islandName;
    int maxLevel = -1;
    std::string imageKey;
    std::string buildingNameKey;
    std::string buildingDescriptionKey;
    std::string alreadySettingBuildingLevelCount;

    static auto Columns() {
        using R = Building;
        return std::make_tuple(
            MakeColumn("gId", &R::gId), MakeColumn("name", &R::name),
            MakeColumn("islandGid", &R::islandGid), MakeColumn("islandName", &R::islandName),
            MakeColumn("maxLevel", &R::maxLevel), MakeColumn("imageKey", &R::imageKey),
            MakeColumn("buildingNameKey", &R::buildingNameKey),
            MakeColumn("buildingDescriptionKey", &R::buildingDescriptionKey),
            MakeColumn("alreadySettingBuildingLevelCount", &R::alreadySettingBuildingLevelCount));
    }
};

}  // namespace Mirelo::IslandCreator::Data
