/*
 * Converts building sizes to and from their names through one table. Its order must match the
 * enumerator values, since the value is used as the index: S30 is 2 and finds kNames[2].
 */
#include "foundation/data/building_size.h"

#include <array>

#include "platform/json/convert.h"

namespace Mirelo::Data {

namespace {
constexpr std::array<std::string_view, 5> kNames{"S10", "S20", "S30", "S40", "S50"};
}  // namespace

std::string_view BuildingSizeName(BuildingSize size) {
    auto index = static_cast<int>(size);
    return index >= 0 && index < int(kNames.size()) ? kNames[size_t(index)] : std::string_view();
}

std::optional<BuildingSize> BuildingSizeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (Json::Detail::EqualsIgnoreCase(kNames[i], name)) return BuildingSize(int(i));
    return std::nullopt;
}

}  // namespace Mirelo::Data
