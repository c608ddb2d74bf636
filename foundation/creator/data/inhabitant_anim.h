// One row of the island-planning sheet "InhabitantAnim": the timing of one animation state of an
// inhabitant. The island-creation tooling reads it; the game never does. Columns and cell
// conversions: row_columns.h.
#pragma once

#include <string>
#include <string_view>

#include "foundation/creator/data/row_columns.h"

namespace Mirelo::IslandCreator::Data {

class InhabitantAnim {
  public:
    InhabitantAnim() = default;
    // Throws CellFormatError for a cell that does not fit its column.
    InhabitantAnim(int index, const Row& row) : Id(index) { ReadColumns(*this, row); }

    // The row's index in its sheet; not a column.
    int Id = -1;

    std::string name;
    int islandGid = -1;
    int inhabitantGid = -1;
    std::string inhabitantKey;
    std::string inhabitantName;
    bool isAllowJump = false;
    std::string animState;
    std::string settingName;
    float loopMin = 0;
    float loopMax = 0;
    float noLoopMin = 0;
    float noLoopMax = 0;
    float stillMin = 0;
    float stillMax = 0;

    static double StringToDouble(std::string_view text) { return Cells::StringToDouble(text); }

    static auto Columns() {
        using R = InhabitantAnim;
        return std::make_tuple(
            MakeColumn("name", &R::name), MakeColumn("islandGid", &R::islandGid),
            MakeColumn("inhabitantGid", &R::inhabitantGid),
            MakeColumn("inhabitantKey", &R::inhabitantKey),
            MakeColumn("inhabitantName", &R::inhabitantName),
            MakeColumn("isAllowJump", &R::isAllowJump), MakeColumn("animState", &R::animState),
            MakeColumn("settingName", &R::settingName), MakeColumn("loopMin", &R::loopMin),
            MakeColumn("loopMax", &R::loopMax), MakeColumn("noLoopMin", &R::noLoopMin),
            MakeColumn("noLoopMax", &R::noLoopMax), MakeColumn("stillMin", &R::stillMin),
            MakeColumn("stillMax", &R::stillMax));
    }
};

}  // namespace Mirelo::IslandCreator::Data
