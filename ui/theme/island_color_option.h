// IslandColorOption: the colours each island has in the palette, under the
// island's id.
#pragma once

#include <string_view>

namespace Mirelo {

struct IslandColorOption {
    static constexpr std::string_view PrimaryDeep = "primarydeep";
    static constexpr std::string_view Primary = "primary";
    static constexpr std::string_view PrimaryLight = "primarylight";
    static constexpr std::string_view Collection = "collection";
    static constexpr std::string_view BtnFill = "btnfill";
    static constexpr std::string_view BtnOutline = "btnoutline";

    static constexpr std::string_view All[] = {PrimaryDeep, Primary, PrimaryLight,
                                               Collection,  BtnFill, BtnOutline};
};

}  // namespace Mirelo
