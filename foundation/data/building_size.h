// The footprint classes of a building, smallest first. The island scene
// sizes its camera zoom and effects by them.
#pragma once

#include <optional>
#include <string_view>

namespace Mirelo::Data {

enum class BuildingSize { S10 = 0, S20 = 1, S30 = 2, S40 = 3, S50 = 4 };

// "S10" ... "S50"; "" for a value outside the enumeration.
std::string_view BuildingSizeName(BuildingSize size);
// The inverse of BuildingSizeName, ignoring case; nullopt for any other text.
std::optional<BuildingSize> BuildingSizeFromName(std::string_view name);

}  // namespace Mirelo::Data
