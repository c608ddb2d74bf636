/*
 * Binds each semantic colour to one fixed pair of type and shade and asks Colors for it on each
 * call. The class stores nothing, so one instance can serve many callers.
 */
#include "ui/theme/light_theme.h"

#include "ui/theme/colors.h"
#include "ui/theme/general_color_option.h"
#include "ui/theme/general_color_type.h"

namespace Mirelo {

using Option = GeneralColorOption;
using Type = GeneralColorType;

Gfx::Color32 LightTheme::BrandPrimary() const {
    return Colors::GetGeneralColor(Type::PrimaryBlue, Option::C_500);
}
// Shares its type with BrandPrimary and ButtonAction, at shade 800 against their 500 and 600, so a
// change to primary_blue can recolour all three.
Gfx::Color32 LightTheme::BrandPrimaryDark() const {
    return Colors::GetGeneralColor(Type::PrimaryBlue, Option::C_800);
}
Gfx::Color32 LightTheme::ButtonReward() const {
    return Colors::GetGeneralColor(Type::SecondaryYellow, Option::C_600);
}
Gfx::Color32 LightTheme::ButtonAction() const {
    return Colors::GetGeneralColor(Type::PrimaryBlue, Option::C_600);
}
Gfx::Color32 LightTheme::ButtonDisable() const {
    return Colors::GetGeneralColor(Type::SecondaryGray, Option::C_400);
}
Gfx::Color32 LightTheme::BGGray() const {
    return Colors::GetGeneralColor(Type::SecondaryGray, Option::C_100);
}
// GeneralColorType has no plain white, so this takes the 1000 end of white_alpha.
Gfx::Color32 LightTheme::BGWhite() const {
    return Colors::GetGeneralColor(Type::WhiteAlpha, Option::C_1000);
}
Gfx::Color32 LightTheme::TextError() const {
    return Colors::GetGeneralColor(Type::SecondaryRed, Option::C_700);
}

}  // namespace Mirelo
