// GeneralColorType: the palette's general colour types, as the keys the
// palette text uses.
#pragma once

#include <string_view>

namespace Mirelo {

// Supplies the seventeen colour keys that form one half of a palette lookup; the other half is a
// GeneralColorOption shade, and LightTheme passes the two together to Colors::GetGeneralColor. The
// keys are string views over literals, so they can be copied freely and stay valid for the whole
// run. Types and shades share the type string_view, so the compiler doesn't notice when the two
// are swapped.
struct GeneralColorType {
    static constexpr std::string_view PrimaryBlue = "primary_blue";
    static constexpr std::string_view SecondaryRed = "secondary_red";
    static constexpr std::string_view WhiteAlpha = "white_alpha";
    static constexpr std::string_view BlackAlpha = "black_alpha";
    static constexpr std::string_view Gray = "gray";
    static constexpr std::string_view Red = "red";
    static constexpr std::string_view Orange = "orange";
    static constexpr std::string_view Yellow = "yellow";
    static constexpr std::string_view Green = "green";
    static constexpr std::string_view Cyan = "cyan";
    static constexpr std::string_view Blue = "blue";
    static constexpr std::string_view DeepBlue = "deep_blue";
    static constexpr std::string_view Violet = "violet";
    static constexpr std::string_view Purple = "purple";
    static constexpr std::string_view Pink = "pink";
    static constexpr std::string_view SecondaryGray = "secondary_gray";
    static constexpr std::string_view SecondaryYellow = "secondary_yellow";

    // Follows the declaration order, so the secondary gray and yellow come last rather than beside
    // SecondaryRed. A constant left out here still compiles, but a loop over All would pass over
    // it.
    static constexpr std::string_view All[] = {
        PrimaryBlue, SecondaryRed, WhiteAlpha, BlackAlpha,    Gray,           Red,
        Orange,      Yellow,       Green,      Cyan,          Blue,           DeepBlue,
        Violet,      Purple,       Pink,       SecondaryGray, SecondaryYellow};
};

}  // namespace Mirelo
