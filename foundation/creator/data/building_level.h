// One row of the island-planning sheet "BuildingLevel": one level of a building. The
// island-creation tooling reads it; the game never does. Columns and cell
// conversions: row_columns.h.
#pragma once

#include <string>

#include "foundation/creator/data/row_columns.h"

namespace Mirelo::IslandCreator::Data {

class BuildingLevel {
  public:
    BuildingLevel() = default;
    // Throws CellFormatError for a cell that does not fit its column.
    BuildingLevel(int index, const Row& row) : Id(index) { ReadColumns(*this, row); }

    // The row's index in its sheet; not a column.
    int Id = -1;

    std::string buildingName;
    int buildingLevel = -1;

    static auto Columns() {
        using R = BuildingLevel;
        return std::make_tuple(MakeColumn("buildingName", &R::buildingName),
                               MakeColumn("buildingLevel", &R::buildingLevel));
    }
};

}  // namespace Mirelo::IslandCreator::Data
