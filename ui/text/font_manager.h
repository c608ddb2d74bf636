// FontManager: turns the device's font files, as the host lists them, into
// one runtime font asset whose ordered fallback list covers every script the
// host's texts may use. Built once by the service container; every text is
// given its asset at start.
//
// Fallback order: the first file's font (or the Simplified Chinese system
// face when the first file is a "NotoSansCJK" one), then the adjusted Thai
// font, then the Chinese face when a "NotoSansCJK" file came later, then the
// other files in the host's order. Files that cannot be loaded are skipped
// with a logged error. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host_link/bridge/host/i_host.h"
#include "platform/text/font_asset.h"

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::Utility {

class FontManager {
  public:
    // Resource path of the Thai font carrying the positioned mark glyphs
    // U+F700..U+F71A that ThaiFontAdjustfier writes.
    static constexpr const char* kAdjustedThaiFontPath =
        "tempFonts/NotoSansThai-Regular-Adjusted SDF";
    // Sampling size of the Simplified Chinese system face.
    static constexpr float kChineseSamplingPointSize = 90.0f;

    // Builds the asset from host.GetSystemFonts().
    explicit FontManager(Bridge::Host::IHost& host);

    // Registers the manager in `container`, given BridgeHolder's host.
    static void Register(DIContainer& container);

    // Null when the host listed no usable font (texts keep the renderer's
    // default font).
    const std::shared_ptr<Text::FontAsset>& fontAsset() const { return _fontAsset; }

    static std::shared_ptr<Text::FontAsset> CreateFontAssetsByPaths(
        const std::vector<std::string>& paths);
    // The installed font files whose base name (file name up to its first
    // ".") is one of `names`, in the order of the names.
    static std::shared_ptr<Text::FontAsset> CreateFontAssetsByNames(
        const std::vector<std::string>& names);
    // The adjusted Thai font from the resources; null (logged) when missing.
    static std::shared_ptr<Text::FontAsset> GetTempNotoSansAdjustfierFont();

  private:
    std::shared_ptr<Text::FontAsset> _fontAsset;
};

}  // namespace Mirelo::Utility
