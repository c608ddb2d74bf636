/*
 * Formats a building's progress as text and merges another progress into it. The merge leaves the
 * gid alone, because the island record indexes its progresses by that gid.
 */
#include "foundation/save_system/building_progress.h"

namespace Mirelo::SaveSystem {

std::string BuildingProgress::ToString() const {
    std::string text = "{\n";
    text += "buildingGid: " + std::to_string(buildingGid) + ",\n";
    text += "level: " + std::to_string(level) + "\n";
    text += "available parts amount: " + std::to_string(availablePartsAmount) + "\n";
    text += "skins: [";
    // The separator follows the last skin too: skins 4 and 7 print as "[4, 7, ]".
    for (int skin : skins)
        text += std::to_string(skin) + ", ";
    text += "]\n";
    text += "}";
    return text;
}

void BuildingProgress::Update(const BuildingProgress& progress) {
    level = progress.level;
    maxLevel = progress.maxLevel;
    availablePartsAmount = progress.availablePartsAmount;
    skins = progress.skins;
}

}  // namespace Mirelo::SaveSystem
