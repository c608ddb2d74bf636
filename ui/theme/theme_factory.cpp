/*
 * Keeps one table of named theme objects and finds a theme by scanning it in order, handing out a
 * reference to the shared object.
 */
#include "ui/theme/theme_factory.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ui/theme/light_theme.h"

namespace Mirelo {

namespace {

using Themes = std::vector<std::pair<std::string, std::unique_ptr<ITheme>>>;

// The table is never deleted, so theme references stay valid even while other statics are
// destroyed at exit.
const Themes& themes() {
    static const Themes* const _themes = [] {
        auto* t = new Themes();
        t->emplace_back("LightTheme", std::make_unique<LightTheme>());
        return t;
    }();
    return *_themes;
}

}  // namespace

ITheme& ThemeFactory::CreateTheme(std::string_view name) {
    for (const auto& [themeName, theme] : themes())
        if (themeName == name) return *theme;
    throw std::invalid_argument("No match theme: " + std::string(name));
}

}  // namespace Mirelo
