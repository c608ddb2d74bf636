// One row of the island-planning sheet "Story": one story of an island: its character and the
// building level it waits for. The island-creation tooling reads it; the game never does. Columns
// and cell conversions: row_columns.h.
#pragma once

#include <string>

#include "foundation/creator/data/row_columns.h"

namespace Mirelo::IslandCreator::Data {

class Story {
  public:
    Story() = default;
    // Throws CellFormatError for a cell that does not fit its column.
    Story(int index, const Row& row) : Id(index) { ReadColumns(*this, row); }

    // The row's index in its sheet; not a column.
    int Id = -1;

    int gId = -1;
    std::string stroyName;
    int characterGid = -1;
    std::string characterName;
    std::string buildingName;
    int buildingLevel = -1;
    int buildingGid = -1;

    static auto Columns() {
        using R = Story;
        return std::make_tuple(MakeColumn("gId", &R::gId), MakeColumn("stroyName", &R::stroyName),
                               MakeColumn("characterGid", &R::characterGid),
                               MakeColumn("characterName", &R::characterName),
                               MakeColumn("buildingName", &R::buildingName),
                               MakeColumn("buildingLevel", &R::buildingLevel),
                               MakeColumn("buildingGid", &R::buildingGid));
    }
};

}  // namespace Mirelo::IslandCreator::Data
