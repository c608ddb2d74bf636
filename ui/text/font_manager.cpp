/*
 * Builds one font asset from a list of font file paths: each file is loaded, one becomes the
 * primary and the rest hang on it as ordered fallbacks. The constructor takes the list from the
 * host, the by-names variant finds it among the installed files, and both end in
 * CreateFontAssetsByPaths, which holds the ordering rules. Font loads that throw are caught in the
 * helpers, logged and turned into null, so one bad file costs only itself. The adjusted Thai font
 * takes another route: its builder is registered as a resource and fetched through the resource
 * loader.
 */
#include "ui/text/font_manager.h"

#include <exception>
#include <map>
#include <mutex>
#include <set>

#include "core/container/di_container.h"
#include "host_link/bridge/bridge_holder.h"
#include "platform/assets/resources.h"
#include "platform/engine/log.h"
#include "platform/text/system_fonts.h"
#include "ui/text/font_face_metadata.h"

namespace Mirelo::Utility {

namespace {

constexpr const char* kPrefix = "[FontManager] ";
constexpr const char* kAdjustedThaiFamily = "Loma";
constexpr const char* kAdjustedThaiStyle = "Regular";
constexpr char32_t kFirstPositionedThaiGlyph = 0xF700;

std::shared_ptr<Text::FontAsset> LoadOrLog(const std::string& path) {
    try {
        return Text::FontAsset::CreateFromFile(path);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(kPrefix) + "skipped a font: " + e.what());
        return nullptr;
    }
}

std::shared_ptr<Text::FontAsset> ChineseFamilyAsset() {
    const FontFaceMetadata& face = AndroidFontFaceMeta::simpleChinese;
    try {
        return Text::FontAsset::CreateFromFamily(face.fontFamily, face.styleName,
                                                 FontManager::kChineseSamplingPointSize);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(kPrefix) + "no Chinese system face: " + e.what());
        return nullptr;
    }
}

// The adjusted Thai font is TLWG Loma from the system fonts: it carries the
// positioned marks at U+F700..U+F71A.
std::shared_ptr<Text::FontAsset> BuildAdjustedThaiFont() {
    try {
        auto font = Text::FontAsset::CreateFromFamily(kAdjustedThaiFamily, kAdjustedThaiStyle);
        // Only the first positioned mark is probed, and a font without it is still returned, with
        // a warning.
        if (!font->HasCharacter(kFirstPositionedThaiGlyph))
            Engine::Log::Warning(std::string(kPrefix) + "the adjusted Thai font '" +
                                 font->faceInfo().path + "' lacks the positioned Thai marks");
        return font;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(kPrefix) + "no adjusted Thai font: " + e.what());
        return nullptr;
    }
}

// Stores the builder, not a font, once per process however many chains are built. It has to run
// before the Load of the same path in GetTempNotoSansAdjustfierFont.
void RegisterAdjustedThaiFont() {
    static std::once_flag once;
    std::call_once(once, [] {
        Assets::Resources::Register<Text::FontAsset>(FontManager::kAdjustedThaiFontPath,
                                                     &BuildAdjustedThaiFont);
    });
}

// The cut is at the first dot after the last slash, so "/fonts/Foo.bar.ttf" becomes "Foo".
std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

FontManager::FontManager(Bridge::Host::IHost& host) {
    std::vector<std::string> paths;
    try {
        paths = host.GetSystemFonts();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(kPrefix) + "getSystemFonts failed: " + e.what());
    }
    // After a failed host call the list is still empty, which gives a null asset and so the
    // warning below on top of the error.
    _fontAsset = CreateFontAssetsByPaths(paths);
    if (!_fontAsset)
        Engine::Log::Warning(std::string(kPrefix) +
                             "the host listed no usable font; texts keep the default font");
}

void FontManager::Register(DIContainer& container) {
    container.Register<FontManager>([&container]() -> std::shared_ptr<FontManager> {
        Bridge::BridgeHolder* holder = container.GetObject<Bridge::BridgeHolder>();
        if (!holder) {
            Engine::Log::Error(std::string(kPrefix) + "no host to ask for its fonts");
            return nullptr;
        }
        return std::make_shared<FontManager>(holder->GetHost());
    });
}

std::shared_ptr<Text::FontAsset> FontManager::CreateFontAssetsByPaths(
    const std::vector<std::string>& paths) {
    std::vector<std::shared_ptr<Text::FontAsset>> fallbacks;
    std::shared_ptr<Text::FontAsset> primary;
    std::shared_ptr<Text::FontAsset> chinese;
    std::set<std::string> seen;
    for (const std::string& path : paths) {
        // A repeated path is dropped before loading, so it yields neither a second asset nor a
        // second error.
        if (!seen.insert(path).second) continue;
        std::shared_ptr<Text::FontAsset> font = LoadOrLog(path);
        if (!font) continue;
        // Reached only for a file that loaded. While the system face is unavailable, the next
        // "NotoSansCJK" path tries again; once found, it is not added twice.
        if (!chinese && path.find("NotoSansCJK") != std::string::npos) {
            chinese = ChineseFamilyAsset();
            if (chinese && primary) fallbacks.insert(fallbacks.begin(), chinese);
        }
        // When the very first usable file is a "NotoSansCJK" one, the system face replaces it and
        // the file's own asset is dropped. A later such file keeps its asset, behind the face.
        if (!primary)
            primary = chinese ? chinese : font;
        else
            fallbacks.push_back(font);
    }
    if (!primary) return nullptr;
    // Inserted at the front last, so it precedes the Chinese face: a Latin file then a CJK file
    // give Latin, Thai, Chinese face, CJK file.
    fallbacks.insert(fallbacks.begin(), GetTempNotoSansAdjustfierFont());
    primary->SetFallbackFontAssets(std::move(fallbacks));
    return primary;
}

std::shared_ptr<Text::FontAsset> FontManager::CreateFontAssetsByNames(
    const std::vector<std::string>& names) {
    std::map<std::string, std::string> pathByName;
    // Files sharing a base name share a key, and the one listed last wins.
    for (const std::string& path : Text::SystemFonts::ListFontFiles())
        pathByName[BaseName(path)] = path;
    std::vector<std::string> paths;
    // Names match exactly; unknown ones are left out without a log entry.
    for (const std::string& name : names)
        if (auto it = pathByName.find(name); it != pathByName.end()) paths.push_back(it->second);
    return CreateFontAssetsByPaths(paths);
}

std::shared_ptr<Text::FontAsset> FontManager::GetTempNotoSansAdjustfierFont() {
    RegisterAdjustedThaiFont();
    auto font = Assets::Resources::Load<Text::FontAsset>(kAdjustedThaiFontPath);
    if (!font)
        Engine::Log::Error(std::string(kPrefix) + "the resource '" + kAdjustedThaiFontPath +
                           "' did not load");
    return font;
}

}  // namespace Mirelo::Utility
