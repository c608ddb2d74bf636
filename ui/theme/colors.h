// Colors: the design-system palette. A data asset (content key
// "colors/data/colors.asset") whose file is the palette text: one JSON object
// whose keys are the general colour types ("primary_blue", ...) and the
// island ids in decimal ("1", "2", ...), each mapping shade or option names
// to a colour object {"r", "g", "b", "a"} of integers 0 to 255.
//
// The text is parsed on the first lookup and kept for the asset's life.
// Entries that do not have that form are left out with a logged error, and
// text that is not such an object gives an empty palette (logged once). A
// lookup that finds nothing logs an error and answers opaque red, so a screen
// shows red rather than failing; so does a lookup with no palette installed.
//
// Main thread only; nothing is locked.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/asset_source.h"
#include "platform/gfx/texture.h"
#include "ui/theme/i_theme.h"

namespace Mirelo {

class Colors : public std::enable_shared_from_this<Colors> {
    struct Passkey {
        explicit Passkey() = default;
    };

  public:
    static constexpr std::string_view kAssetKey = "colors/data/colors.asset";
    // What a failed lookup answers.
    static constexpr Gfx::Color32 kMissingColor{255, 0, 0, 255};

    // The catalog's loader: the file's text, unparsed.
    static std::shared_ptr<Colors> LoadAsset(const Assets::AssetSource& source);
    static std::shared_ptr<Colors> FromJson(std::string colorJsonString);

    Colors(Passkey, std::string colorJsonString);
    Colors(const Colors&) = delete;
    Colors& operator=(const Colors&) = delete;

    // The palette text.
    const std::string colorJsonString;

    // Installs this palette: instance() becomes it (kept alive while
    // installed) and LightTheme() the "LightTheme" theme.
    void OnEnable();

    // The installed palette, or null.
    static Colors* instance();
    // Replaces the installed palette; null uninstalls it.
    static void SetInstance(std::shared_ptr<Colors> palette);
    // The theme screens use; the "LightTheme" theme also before a palette
    // has been installed, so it is never null.
    static ITheme& LightTheme();

    // The installed palette's colour of `colorType` in shade `colorOption`.
    static Gfx::Color32 GetGeneralColor(std::string_view colorType, std::string_view colorOption);
    // The installed palette's colour `colorOption` of the island.
    static Gfx::Color32 GetIslandColor(int32_t islandId, std::string_view colorOption);

  private:
    using Shades = std::map<std::string, Gfx::Color32, std::less<>>;
    using Data = std::map<std::string, Shades, std::less<>>;

    // Parses on first use.
    const Data& data();
    static Data Parse(const std::string& text);

    std::optional<Data> _data;
};

}  // namespace Mirelo
