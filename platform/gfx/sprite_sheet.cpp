/*
 * Builds a named set of sprites from an image and a JSON index that describes its rectangles.
 * LoadFiles reads the index, uses it to locate the image, and passes both to Load, which decodes
 * the image, applies the sheet-wide settings and then validates and adds the sprites one by one.
 * Sprites go into a list, with a map from name to list position for Find. A failed check throws
 * before the sheet is returned, so callers do not receive a partly filled one.
 */
#include "platform/gfx/sprite_sheet.h"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "platform/engine/file_util.h"
#include "platform/gfx/gfx_error.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"

namespace Gfx {

namespace {

using Json = nlohmann::json;

// A number written as 4.0 is refused, because the JSON library stores it as floating point.
int RequireInt(const std::string& sheet, const Json& sprite, const std::string& spriteName,
               const char* key) {
    auto it = sprite.find(key);
    if (it == sprite.end() || !it->is_number_integer()) {
        throw SpriteSheetError(sheet,
                               "sprite '" + spriteName + "' needs an integer \"" + key + "\"");
    }
    int64_t value = it->get<int64_t>();
    // The upper limit of 1048576 also keeps sums in range: x + width is at most 2097152, which
    // fits an int, so the bounds check in Load cannot overflow.
    if (value < 0 || value > (int64_t(1) << 20)) {
        throw SpriteSheetError(sheet, "sprite '" + spriteName + "' has \"" + key + "\" " +
                                          std::to_string(value) + " out of range");
    }
    return int(value);
}

// Only a missing key gives the fallback. A key that is present with another type, null included,
// is an error.
float OptionalNumber(const std::string& sheet, const Json& object, const char* key, float fallback,
                     const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number()) {
        throw SpriteSheetError(sheet, where + " has a \"" + key + "\" that is not a number");
    }
    return it->get<float>();
}

// An array of exactly `count` numbers.
std::vector<float> NumberArray(const std::string& sheet, const Json& value, size_t count,
                               const std::string& what) {
    if (!value.is_array() || value.size() != count) {
        throw SpriteSheetError(sheet, what + " needs " + std::to_string(count) + " numbers");
    }
    std::vector<float> out;
    for (const Json& item : value) {
        if (!item.is_number()) throw SpriteSheetError(sheet, what + " needs numbers");
        out.push_back(item.get<float>());
    }
    return out;
}

}  // namespace

std::shared_ptr<SpriteSheet> SpriteSheet::Load(std::string name,
                                               std::span<const uint8_t> imageBytes,
                                               std::string_view indexJson) {
    // The last argument turns parse exceptions off; a syntax error comes back as a discarded value
    // instead, which the next line turns into a SpriteSheetError.
    Json index = Json::parse(indexJson.begin(), indexJson.end(), nullptr, false);
    if (index.is_discarded()) throw SpriteSheetError(name, "the index is not valid JSON");
    if (!index.is_object()) throw SpriteSheetError(name, "the index is not a JSON object");
    auto spritesIt = index.find("sprites");
    if (spritesIt == index.end() || !spritesIt->is_array()) {
        throw SpriteSheetError(name, "the index has no \"sprites\" array");
    }

    auto sheet = std::shared_ptr<SpriteSheet>(new SpriteSheet());
    sheet->_name = name;
    try {
        // Needed before the sprites are read, since their rectangles are checked against the
        // decoded size. A decoding error is rethrown under the sheet's name.
        sheet->_texture = Texture2D::FromImage(imageBytes, name);
    } catch (const ImageError& error) {
        throw SpriteSheetError(name, error.what());
    }
    Texture2D& texture = *sheet->_texture;

    const float sheetPixelsPerUnit =
        OptionalNumber(name, index, "pixelsPerUnit", 100.0f, "the index");
    // Checked after the conversion to float, so a positive number too small for a float, which
    // turns into 0, is refused as well.
    if (!(sheetPixelsPerUnit > 0.0f)) throw SpriteSheetError(name, "pixelsPerUnit must be above 0");
    if (auto it = index.find("filter"); it != index.end()) {
        // Comparing a JSON value of another type with a string is false, so a number here falls
        // through to the error, and dump can print it whatever its type.
        if (*it == "bilinear") {
            texture.SetFilterMode(FilterMode::Bilinear);
        } else if (*it == "point") {
            texture.SetFilterMode(FilterMode::Point);
        } else {
            throw SpriteSheetError(name, "unknown filter " + it->dump());
        }
    }
    if (auto it = index.find("wrap"); it != index.end()) {
        if (*it == "clamp") {
            texture.SetWrapMode(TextureWrapMode::Clamp);
        } else if (*it == "repeat") {
            texture.SetWrapMode(TextureWrapMode::Repeat);
        } else if (*it == "mirror") {
            texture.SetWrapMode(TextureWrapMode::Mirror);
        } else {
            throw SpriteSheetError(name, "unknown wrap " + it->dump());
        }
    }

    for (const Json& entry : *spritesIt) {
        if (!entry.is_object()) throw SpriteSheetError(name, "a sprite entry is not an object");
        auto nameIt = entry.find("name");
        // The type test has to precede get, which would throw the JSON library's own exception for
        // a value that is not a string.
        if (nameIt == entry.end() || !nameIt->is_string() || nameIt->get<std::string>().empty()) {
            throw SpriteSheetError(name, "a sprite entry has no \"name\"");
        }
        const std::string spriteName = nameIt->get<std::string>();
        // Without this check the emplace below would keep the first position for the name, and the
        // second sprite would be in the list but out of reach of Find.
        if (sheet->_byName.count(spriteName)) {
            throw SpriteSheetError(name, "sprite '" + spriteName + "' is named twice");
        }
        const int x = RequireInt(name, entry, spriteName, "x");
        // Measured down from the image's top edge. In an image 64 high, y 0 with height 16 becomes
        // a rect whose bottom row is 64 - 0 - 16 = 48.
        const int y = RequireInt(name, entry, spriteName, "y");
        const int width = RequireInt(name, entry, spriteName, "width");
        const int height = RequireInt(name, entry, spriteName, "height");
        // The Sprite constructor has a similar check but throws std::invalid_argument; testing
        // here keeps the error a SpriteSheetError and reports the index's own coordinates.
        if (width == 0 || height == 0 || x + width > texture.width() ||
            y + height > texture.height()) {
            throw SpriteSheetError(name, "sprite '" + spriteName + "' (" + std::to_string(x) +
                                             ", " + std::to_string(y) + ", " +
                                             std::to_string(width) + " x " +
                                             std::to_string(height) + ") is not inside the " +
                                             std::to_string(texture.width()) + " x " +
                                             std::to_string(texture.height()) + " image");
        }
        const std::string where = "sprite '" + spriteName + "'";
        Engine::Vector2 pivot{0.5f, 0.5f};
        // Unlike y, the pivot is not turned over: it is a fraction of the rect counted from its
        // bottom-left corner, the form Sprite takes.
        if (auto it = entry.find("pivot"); it != entry.end()) {
            auto p = NumberArray(name, *it, 2, where + " \"pivot\"");
            pivot = {p[0], p[1]};
        }
        Engine::Vector4 border;
        if (auto it = entry.find("border"); it != entry.end()) {
            auto b = NumberArray(name, *it, 4, where + " \"border\"");
            border = {b[0], b[1], b[2], b[3]};
        }
        // A sprite's own value wins over the sheet's, which itself defaults to 100.
        const float ppu = OptionalNumber(name, entry, "pixelsPerUnit", sheetPixelsPerUnit, where);
        if (!(ppu > 0.0f)) throw SpriteSheetError(name, where + " pixelsPerUnit must be above 0");

        // Index rows count from the image's top; texture rows from its bottom.
        Engine::Rect rect{float(x), float(texture.height() - y - height), float(width),
                          float(height)};
        // The size before the push is the position the new sprite will have, so this line must
        // stay ahead of push_back.
        sheet->_byName.emplace(spriteName, sheet->_sprites.size());
        sheet->_sprites.push_back(
            std::make_shared<Sprite>(sheet->_texture, rect, pivot, ppu, spriteName, border));
    }
    return sheet;
}

std::shared_ptr<SpriteSheet> SpriteSheet::LoadFiles(const std::string& indexPath) {
    const std::filesystem::path path(indexPath);
    // The sheet is named after the index file without its directory and extension: "ui/icons.json"
    // gives "icons".
    const std::string name = path.stem().string();
    std::optional<std::string> index;
    try {
        index = Engine::ReadFileText(indexPath);
    } catch (const Engine::FileError& error) {
        throw SpriteSheetError(name, error.what());
    }
    // An empty result and a FileError are separate outcomes of the read, and both end as a
    // SpriteSheetError.
    if (!index) throw SpriteSheetError(name, "no index file " + indexPath);
    // This parse only finds the image name. Load parses the text again and does the checks on the
    // sprites.
    Json parsed = Json::parse(*index, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        throw SpriteSheetError(name, "the index is not a valid JSON object");
    }
    auto imageIt = parsed.find("image");
    if (imageIt == parsed.end() || !imageIt->is_string()) {
        throw SpriteSheetError(name, "the index names no \"image\"");
    }
    // The image name is relative to the index file, not the working directory: "ui/icons.json"
    // naming "icons.png" reads "ui/icons.png".
    const std::string imagePath = (path.parent_path() / imageIt->get<std::string>()).string();
    std::optional<std::vector<uint8_t>> image;
    try {
        image = Engine::ReadFileBytes(imagePath);
    } catch (const Engine::FileError& error) {
        throw SpriteSheetError(name, error.what());
    }
    if (!image) throw SpriteSheetError(name, "no image file " + imagePath);
    return Load(name, *image, *index);
}

std::shared_ptr<Sprite> SpriteSheet::Find(std::string_view spriteName) const {
    auto it = _byName.find(std::string(spriteName));
    // An unknown name gives null, not an exception. The returned pointer shares ownership, so the
    // sprite and its texture stay alive after the sheet is gone.
    return it == _byName.end() ? nullptr : _sprites[it->second];
}

}  // namespace Gfx
