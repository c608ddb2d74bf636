/*
 * Turns a textual key into a file under a root folder and hands loaders that file's contents.
 * ParseKey checks and splits the key first; ResolveKeyFile, or ResolveResourceFile for paths
 * without an extension, then joins the main part to the root. The path found sits in an
 * AssetSource, whose readers report failures under the full key. An empty path is the common sign
 * that nothing answers.
 */
#include "platform/assets/asset_source.h"

#include <algorithm>
#include <system_error>

#include "platform/assets/asset_error.h"
#include "platform/engine/file_util.h"

namespace fs = std::filesystem;

namespace Assets {

namespace {

constexpr std::string_view kIndexFile = "index.json";

// The error_code overload makes a missing or inaccessible path answer false, where the plain one
// could throw.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

}  // namespace

std::string AssetSource::ReadText() const {
    if (path.empty()) throw AssetNotFoundError(key, "it has no file");
    try {
        // The path was resolved earlier, so the file can have vanished since; an empty optional
        // reports that.
        auto text = Engine::ReadFileText(path.string());
        if (!text) throw AssetNotFoundError(key, "the file '" + path.string() + "' is gone");
        return std::move(*text);
    } catch (const Engine::FileError& error) {
        throw AssetLoadError(key, "text", error.what());
    }
}

std::vector<uint8_t> AssetSource::ReadBytes() const {
    if (path.empty()) throw AssetNotFoundError(key, "it has no file");
    try {
        auto bytes = Engine::ReadFileBytes(path.string());
        if (!bytes) throw AssetNotFoundError(key, "the file '" + path.string() + "' is gone");
        return std::move(*bytes);
    } catch (const Engine::FileError& error) {
        throw AssetLoadError(key, "bytes", error.what());
    }
}

// Works from the folder of the resolved file: with general/audio_sets/index.json, "tap.txt"
// becomes general/audio_sets/tap.txt.
fs::path AssetSource::Resolve(std::string_view relative) const {
    return path.parent_path() / fs::path(relative);
}

std::optional<ParsedKey> ParseKey(std::string_view key, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<ParsedKey> {
        if (why) *why = reason;
        return std::nullopt;
    };
    ParsedKey parsed;
    std::string_view main = key;
    if (auto open = key.find('['); open != std::string_view::npos) {
        // The only ']' must be the last character and '[' may occur once, so "a[b]c", "a[b" and
        // "a[b][c]" are all refused.
        if (key.back() != ']' || key.find('[', open + 1) != std::string_view::npos ||
            key.find(']') != key.size() - 1)
            return fail("a sub-asset is written 'key[name]'");
        // For "sheet[icon]", open is 5 and the size 11, so 11 - 5 - 2 = 4 characters from index 6
        // give "icon".
        parsed.subAsset = std::string(key.substr(open + 1, key.size() - open - 2));
        if (parsed.subAsset.empty()) return fail("the sub-asset name is empty");
        main = key.substr(0, open);
    } else if (key.find(']') != std::string_view::npos) {
        return fail("a sub-asset is written 'key[name]'");
    }
    if (main.empty()) return fail("the key is empty");
    if (main.front() == '/') return fail("a key is relative to the content root");
    if (main.find('\\') != std::string_view::npos || main.find('\0') != std::string_view::npos)
        return fail("a key separates folders with '/' only");
    size_t start = 0;
    // The bound includes main.size() so that a trailing slash yields one more, empty segment: "a/"
    // is refused at start 2. Without one, start ends at size + 1 and the loop stops.
    while (start <= main.size()) {
        size_t end = main.find('/', start);
        if (end == std::string_view::npos) end = main.size();
        std::string_view segment = main.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return fail("a key has no empty, '.' or '..' segment");
        start = end + 1;
    }
    parsed.mainKey = std::string(main);
    return parsed;
}

fs::path ResolveKeyFile(const fs::path& root, std::string_view mainKey) {
    fs::path target = root / fs::path(mainKey);
    if (IsFile(target)) return target;
    if (IsFolder(target) && IsFile(target / kIndexFile)) return target / kIndexFile;
    return {};
}

fs::path ResolveResourceFile(const fs::path& root, std::string_view path) {
    fs::path target = root / fs::path(path);
    if (IsFile(target)) return target;
    fs::path folder = target.parent_path();
    std::string prefix = target.filename().string() + ".";
    std::vector<fs::path> matches;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The dot in the prefix keeps "icon" from matching "icons.png", and the size test skips a
        // bare "icon.".
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            IsFile(it->path()))
            matches.push_back(it->path());
    }
    // Directory order is unspecified, so the smallest path is taken to make the choice repeatable:
    // icon.json wins over icon.png.
    if (!matches.empty()) return *std::min_element(matches.begin(), matches.end());
    if (IsFolder(target) && IsFile(target / kIndexFile)) return target / kIndexFile;
    return {};
}

}  // namespace Assets
