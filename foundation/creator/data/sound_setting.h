// One row of the island-planning sheet "SoundSetting": the music and ambience volumes of an island.
// The island-creation tooling reads it; the game never does. Columns and cell conversions:
// row_columns.h.
#pragma once

#include <string>
#include <string_view>

#include "foundation/creator/data/row_columns.h"

namespace Mirelo::IslandCreator::Data {

class SoundSetting {
  public:
    SoundSetting() = default;
    // Throws CellFormatError for a cell that does not fit its column.
    SoundSetting(int index, const Row& row) : Id(index) { ReadColumns(*this, row); }

    // The row's index in its sheet; not a column.
    int Id = -1;

    int islandGid = -1;
    std::string islandName;
    double bgmVolume = 0;
    double windVolume = 0;
    double waveVolume = 0;
    double birdVolume = 0;
    double lakeVolume = 0;
    double bellVolume = 0;

    static double StringToDouble(std::string_view text) { return Cells::StringToDouble(text); }

    static auto Columns() {
        using R = SoundSetting;
        return std::make_tuple(
            MakeColumn("islandGid", &R::islandGid), MakeColumn("islandName", &R::islandName),
            MakeColumn("bgmVolume", &R::bgmVolume), MakeColumn("windVolume", &R::windVolume),
            MakeColumn("waveVolume", &R::waveVolume), MakeColumn("birdVolume", &R::birdVolume),
            MakeColumn("lakeVolume", &R::lakeVolume), MakeColumn("bellVolume", &R::bellVolume));
    }
};

}  // namespace Mirelo::IslandCreator::Data
