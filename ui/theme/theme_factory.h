// ThemeFactory: the named themes, built once on first use and shared.
#pragma once

#include <string_view>

#include "ui/theme/i_theme.h"

namespace Mirelo {

struct ThemeFactory {
    // The shared theme registered under exactly `name` (case-sensitive).
    // Throws std::invalid_argument "No match theme: <name>" for any other.
    static ITheme& CreateTheme(std::string_view name);
};

}  // namespace Mirelo
