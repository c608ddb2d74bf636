// One row of the island-planning sheet "EnvironmentMusic": one ambience track of an island and its
// fade cycle. The island-creation tooling reads it; the game never does. Columns and cell
// conversions: row_columns.h.
#pragma once

#include <string>
#include <string_view>

#include "foundation/creator/data/row_columns.h"

namespace Mirelo::IslandCreator::Data {

class EnvironmentMusic {
  public:
    EnvironmentMusic() = default;
    // Throws CellFormatError for a cell that does not fit its column.
    EnvironmentMusic(int index, const Row& row) : Id(index) { ReadColumns(*this, row); }

    // The row's index in its sheet; not a column.
    int Id = -1;

    int islandGid = -1;
    std::string islandName;
    std::string music;
    bool isLoop = false;
    double startDelay = 0;
    bool isFadeLoop = false;
    double fadeLoopDelay = 0;
    double fadeOutDelay = 0;
    double fadeInOutDuration = 0;
    std::string fadeInOutEase;

    static double StringToDouble(std::string_view text) { return Cells::StringToDouble(text); }

    static auto Columns() {
        using R = EnvironmentMusic;
        return std::make_tuple(
            MakeColumn("islandGid", &R::islandGid), MakeColumn("islandName", &R::islandName),
            MakeColumn("music", &R::music), MakeColumn("isLoop", &R::isLoop),
            MakeColumn("startDelay", &R::startDelay), MakeColumn("isFadeLoop", &R::isFadeLoop),
            MakeColumn("fadeLoopDelay", &R::fadeLoopDelay),
            MakeColumn("fadeOutDelay", &R::fadeOutDelay),
            MakeColumn("fadeInOutDuration", &R::fadeInOutDuration),
            MakeColumn("fadeInOutEase", &R::fadeInOutEase));
    }
};

}  // namespace Mirelo::IslandCreator::Data
