// One row of the island-planning sheet "DiaryTitle": the text key of a diary title. The
// island-creation tooling reads it; the game never does. Columns and cell
// conversions: row_columns.h.
#pragma once

#include <string>

#include "foundation/creator/data/row_columns.h"

namespace Mirelo::IslandCreator::Data {

class DiaryTitle {
  public:
    DiaryTitle() = default;
    // Throws CellFormatError for a cell that does not fit its column.
    DiaryTitle(int index, const Row& row) : Id(index) { ReadColumns(*this, row); }

    // The row's index in its sheet; not a column.
    int Id = -1;

    std::string diaryTitleName;
    std::string diaryTitleKey;

    static auto Columns() {
        using R = DiaryTitle;
        return std::make_tuple(MakeColumn("diaryTitleName", &R::diaryTitleName),
                               MakeColumn("diaryTitleKey", &R::diaryTitleKey));
    }
};

}  // namespace Mirelo::IslandCreator::Data
