// One row of the island-planning sheet "Inhabitant": one inhabitant of an island and the building
// level that brings it. The island-creation tooling reads it; the game never does. Columns and cell
// conversions: row_columns.h.
#pragma once

#include <string>

#include "foundation/creator/data/row_columns.h"

namespace Mirelo::IslandCreator::Data {

class Inhabitant {
  public:
    Inhabitant() = default;
    // Throws CellFormatError for a cell that does not fit its column.
    Inhabitant(int index, const Row& row) : Id(index) { ReadColumns(*this, row); }

    // The row's index in its sheet; not a column.
    int Id = -1;

    int gId = -1;
    std::string name;
    int islandGid = -1;
    int unlockedBuildingGid = -1;
    std::string unlockedBuildingName;
    int unlockedBuildingLevel = -1;
    std::string nameKey;
    std::string descriptionKey;
    std::string imageKey;

    static auto Columns() {
        using R = Inhabitant;
        return std::make_tuple(MakeColumn("gId", &R::gId), MakeColumn("name", &R::name),
                               MakeColumn("islandGid", &R::islandGid),
                               MakeColumn("unlockedBuildingGid", &R::unlockedBuildingGid),
                               MakeColumn("unlockedBuildingName", &R::unlockedBuildingName),
                               MakeColumn("unlockedBuildingLevel", &R::unlockedBuildingLevel),
                               MakeColumn("nameKey", &R::nameKey),
                               MakeColumn("descriptionKey", &R::descriptionKey),
                               MakeColumn("imageKey", &R::imageKey));
    }
};

}  // namespace Mirelo::IslandCreator::Data
