// One row of the island-planning sheet "BuildingStyle": one skin (style) of a building and the
// level it needs. The island-creation tooling reads it; the game never does. Columns and cell
// conversions: row_columns.h.
#pragma once

#include <string>

#include "foundation/creator/data/row_columns.h"

namespace Mirelo::IslandCreator::Data {

class BuildingStyle {
  public:
    BuildingStyle() = default;
    // Throws CellFormatError for a cell that does not fit its column.
    BuildingStyle(int index, const Row& row) : Id(index) { ReadColumns(*this, row); }

    // The row's index in its sheet; not a column.
    int Id = -1;

    int gId = -1;
    std::string buildingStyleName;
    int islandGid = -1;
    int buildingGid = -1;
    std::string buildingName;
    int minLevel = -1;
    std::string imageKey;

    static auto Columns() {
        using R = BuildingStyle;
        return std::make_tuple(
            MakeColumn("gId", &R::gId), MakeColumn("buildingStyleName", &R::buildingStyleName),
            MakeColumn("islandGid", &R::islandGid), MakeColumn("buildingGid", &R::buildingGid),
            MakeColumn("buildingName", &R::buildingName), MakeColumn("minLevel", &R::minLevel),
            MakeColumn("imageKey", &R::imageKey));
    }
};

}  // namespace Mirelo::IslandCreator::Data
