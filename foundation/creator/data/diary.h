// One row of the island-planning sheet "Diary": one diary page of an inhabitant. The
// island-creation tooling reads it; the game never does. Columns and cell
// conversions: row_columns.h.
#pragma once

#include <string>

#include "foundation/creator/data/row_columns.h"

namespace Mirelo::IslandCreator::Data {

class Diary {
  public:
    Diary() = default;
    // Throws CellFormatError for a cell that does not fit its column.
    Diary(int index, const Row& row) : Id(index) { ReadColumns(*this, row); }

    // The row's index in its sheet; not a column.
    int Id = -1;

    int gId = -1;
    int diaryGid = -1;
    std::string name;
    int characterGid = -1;
    std::string characterName;
    std::string diaryTitleKey;
    std::string diaryContentKey;

    static auto Columns() {
        using R = Diary;
        return std::make_tuple(MakeColumn("gId", &R::gId), MakeColumn("diaryGid", &R::diaryGid),
                               MakeColumn("name", &R::name),
                               MakeColumn("characterGid", &R::characterGid),
                               MakeColumn("characterName", &R::characterName),
                               MakeColumn("diaryTitleKey", &R::diaryTitleKey),
                               MakeColumn("diaryContentKey", &R::diaryContentKey));
    }
};

}  // namespace Mirelo::IslandCreator::Data
