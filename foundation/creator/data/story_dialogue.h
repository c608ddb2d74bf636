// One row of the island-planning sheet "StoryDialogue": one line of a story, with the two answers
// of an option. The island-creation tooling reads it; the game never does. Columns and cell
// conversions: row_columns.h.
#pragma once

#include <string>

#include "foundation/creator/data/row_columns.h"

namespace Mirelo::IslandCreator::Data {

class StoryDialogue {
  public:
    StoryDialogue() = default;
    // Throws CellFormatError for a cell that does not fit its column.
    StoryDialogue(int index, const Row& row) : Id(index) { ReadColumns(*this, row); }

    // The row's index in its sheet; not a column.
    int Id = -1;

    std::string storyName;
    int stroyGid = -1;
    std::string characterName;
    int dialogueSortIndex = -1;
    std::string content;
    std::string contentKey;
    std::string optionDialogue01;
    std::string optionDialogue02;
    std::string optionDialogue01Key;
    std::string optionDialogue02Key;

    static auto Columns() {
        using R = StoryDialogue;
        return std::make_tuple(
            MakeColumn("storyName", &R::storyName), MakeColumn("stroyGid", &R::stroyGid),
            MakeColumn("characterName", &R::characterName),
            MakeColumn("dialogueSortIndex", &R::dialogueSortIndex),
            MakeColumn("content", &R::content), MakeColumn("contentKey", &R::contentKey),
            MakeColumn("optionDialogue01", &R::optionDialogue01),
            MakeColumn("optionDialogue02", &R::optionDialogue02),
            MakeColumn("optionDialogue01Key", &R::optionDialogue01Key),
            MakeColumn("optionDialogue02Key", &R::optionDialogue02Key));
    }
};

}  // namespace Mirelo::IslandCreator::Data
