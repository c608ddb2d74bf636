// One row of the island-planning sheet "BuildingLevelSize": a building's size and animations at one
// level. The island-creation tooling reads it; the game never does. Columns and cell conversions:
// row_columns.h.
#pragma once

#include <string>

#include "foundation/creator/data/row_columns.h"

namespace Mirelo::IslandCreator::Data {

class BuildingLevelSize {
  public:
    BuildingLevelSize() = default;
    // Throws CellFormatError for a cell that does not fit its column.
    BuildingLevelSize(int index, const Row& row) : Id(index) { ReadColumns(*this, row); }

    // The row's index in its sheet; not a column.
    int Id = -1;

    std::string buildingName;
    int buildingLevel = -1;
    int islandGid = -1;
    int buildingGid = -1;
    std::string checkAnim;
    std::string levelUpAnim;
    std::string buildingSize;

    static auto Columns() {
        using R = BuildingLevelSize;
        return std::make_tuple(
            MakeColumn("buildingName", &R::buildingName),
            MakeColumn("buildingLevel", &R::buildingLevel), MakeColumn("islandGid", &R::islandGid),
            MakeColumn("buildingGid", &R::buildingGid), MakeColumn("checkAnim", &R::checkAnim),
            MakeColumn("levelUpAnim", &R::levelUpAnim),
            MakeColumn("buildingSize", &R::buildingSize));
    }
};

}  // namespace Mirelo::IslandCreator::Data
