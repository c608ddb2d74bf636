// GeneralColorOption: the shades of a general colour type, lightest first.
#pragma once

#include <string_view>

namespace Mirelo {

// Supplies the twelve shade keys as text constants, which theme code pairs with a GeneralColorType
// key when it asks Colors for a colour. The keys mostly step by hundreds, but 50 and 650 fall
// between, so a shade's place can't be worked out from its number.
struct GeneralColorOption {
    static constexpr std::string_view C_50 = "50";
    static constexpr std::string_view C_100 = "100";
    static constexpr std::string_view C_200 = "200";
    static constexpr std::string_view C_300 = "300";
    static constexpr std::string_view C_400 = "400";
    static constexpr std::string_view C_500 = "500";
    static constexpr std::string_view C_600 = "600";
    static constexpr std::string_view C_650 = "650";
    static constexpr std::string_view C_700 = "700";
    static constexpr std::string_view C_800 = "800";
    static constexpr std::string_view C_900 = "900";
    static constexpr std::string_view C_1000 = "1000";

    // Nothing ties this array to the constants above, so a new shade must be added here too. The
    // order is numeric, not textual: as strings, "1000" would sort before "200".
    static constexpr std::string_view All[] = {C_50,  C_100, C_200, C_300, C_400, C_500,
                                               C_600, C_650, C_700, C_800, C_900, C_1000};
};

}  // namespace Mirelo
