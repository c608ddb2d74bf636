// Test helper: the Debian fonts the text tests use (installed by
// scripts/setup.sh), loaded once per test program. A missing font fails the
// calling test with a message naming the font and its package.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/text/font_asset.h"

namespace Text::TestFonts {

inline std::string PathOf(const std::string& file, const std::string& folder) {
    return "/usr/share/fonts/truetype/" + folder + "/" + file;
}

inline std::shared_ptr<FontAsset> Load(const std::string& file, const std::string& folder,
                                       const std::string& package) {
    static std::map<std::string, std::shared_ptr<FontAsset>> loaded;
    const std::string path = PathOf(file, folder);
    if (auto it = loaded.find(path); it != loaded.end()) return it->second;
    if (!std::filesystem::exists(path)) {
        ADD_FAILURE() << "test font missing: " << file << " (expected at " << path
                      << "; Debian package " << package << ", installed by scripts/setup.sh)";
        return nullptr;
    }
    auto font = FontAsset::CreateFromFile(path);
    loaded.emplace(path, font);
    return font;
}

inline std::string NotoSansPath() {
    return PathOf("NotoSans-Regular.ttf", "noto");
}
inline std::shared_ptr<FontAsset> NotoSans() {
    return Load("NotoSans-Regular.ttf", "noto", "fonts-noto-core");
}
// A Noto Sans of the caller's own, for tests that change its fallback list.
inline std::shared_ptr<FontAsset> FreshNotoSans() {
    if (!NotoSans()) return nullptr;
    return FontAsset::CreateFromFile(NotoSansPath());
}
inline std::shared_ptr<FontAsset> NotoSansArabic() {
    return Load("NotoSansArabic-Regular.ttf", "noto", "fonts-noto-core");
}
inline std::shared_ptr<FontAsset> NotoSansThai() {
    return Load("NotoSansThai-Regular.ttf", "noto", "fonts-noto-core");
}
inline std::shared_ptr<FontAsset> NotoSansHebrew() {
    return Load("NotoSansHebrew-Regular.ttf", "noto", "fonts-noto-core");
}
// TLWG Loma: Thai with the positioned private-use glyphs U+F700..U+F71A.
inline std::shared_ptr<FontAsset> Loma() {
    return Load("Loma.ttf", "tlwg", "fonts-thai-tlwg");
}

}  // namespace Text::TestFonts
