// AssetSource: what a loader is given for one key. Also the rule that maps a
// key to content, shared by the catalog and by resources.
//
// Keys are '/'-separated paths relative to the content root:
//   "island_1_island/data/data.asset"  names the file of that path;
//   "general/audio_sets"               names a folder: its file "index.json"
//                                      is the asset's file, and the files
//                                      beside it (clips, sheet images) are
//                                      reached through Resolve();
//   "placeholder_island_1[icon]"       names the sub-asset "icon" inside the
//                                      asset "placeholder_island_1" (only for
//                                      types registered with sub-assets).
// A key is never absolute and has no empty, "." or ".." segment.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Assets {

struct AssetSource {
    // The key as asked, sub-asset part included.
    std::string key;
    // The key without the sub-asset part.
    std::string mainKey;
    // The name in brackets; empty when the key has none.
    std::string subAsset;
    // The asset's file; empty when no file answers the key (only loaders that
    // do not need a file, such as object templates, see that).
    std::filesystem::path path;

    bool HasFile() const { return !path.empty(); }
    // The whole file. Throws AssetLoadError naming the key when unreadable.
    std::string ReadText() const;
    std::vector<uint8_t> ReadBytes() const;
    // A file beside the asset's file (inside a folder key's folder).
    std::filesystem::path Resolve(std::string_view relative) const;
};

struct ParsedKey {
    std::string mainKey;
    std::string subAsset;
};

// Splits off the sub-asset part and checks the key's form. nullopt with the
// reason in `why` for a key that cannot name content.
std::optional<ParsedKey> ParseKey(std::string_view key, std::string* why = nullptr);

// The file that answers `mainKey` under `root` (the file itself, or a
// folder's index.json); empty when there is none.
std::filesystem::path ResolveKeyFile(const std::filesystem::path& root, std::string_view mainKey);

// For resources, whose paths carry no extension: the file itself, else the
// first file (by name) in its folder whose name is the path's last segment
// followed by an extension, else a folder's index.json; empty when none.
std::filesystem::path ResolveResourceFile(const std::filesystem::path& root, std::string_view path);

}  // namespace Assets
