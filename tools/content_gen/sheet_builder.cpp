/*
 * Sprites gather through Add, which rejects repeated names and sprites too wide for a row, so
 * Build can place whatever has been stored. Build sorts indices rather than the sprites
 * themselves, fills rows from the top left, pastes each image and describes it in the JSON index.
 * It changes no member, so it can be called again after further sprites are added.
 */
#include "tools/content_gen/sheet_builder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "platform/gfx/image_codec.h"

namespace ContentGen {

SheetBuilder::SheetBuilder(std::string imageFile, int width, int padding)
    : _imageFile(std::move(imageFile)), _width(width), _padding(padding) {}

void SheetBuilder::Add(SheetSprite sprite) {
    // Padding is needed on both sides: at width 1024 and padding 2 the widest sprite accepted is
    // 1020.
    if (sprite.image.width() + 2 * _padding > _width)
        throw std::invalid_argument("sprite '" + sprite.name + "' is wider than the sheet");
    for (const SheetSprite& s : _sprites) {
        if (s.name == sprite.name)
            throw std::invalid_argument("sprite '" + sprite.name + "' is added twice");
    }
    _sprites.push_back(std::move(sprite));
}

void SheetBuilder::Add(std::string name, Canvas image, Point pivot) {
    Add(SheetSprite{std::move(name), std::move(image), pivot, std::nullopt});
}

PackedSheet SheetBuilder::Build() const {
    std::vector<size_t> order(_sprites.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const SheetSprite& sa = _sprites[a];
        const SheetSprite& sb = _sprites[b];
        if (sa.image.height() != sb.image.height()) return sa.image.height() > sb.image.height();
        return sa.name < sb.name;
    });

    struct Place {
        int x = 0, y = 0;
    };
    std::vector<Place> places(_sprites.size());
    // The pen (x, y) is the next free corner and shelf is the tallest image in the current row. At
    // width 1024 and padding 2, two 500-wide sprites go at x 2 and 504; a third would end past
    // 1024, so it starts a new row.
    int x = _padding, y = _padding, shelf = 0;
    for (size_t i : order) {
        const Canvas& image = _sprites[i].image;
        if (x + image.width() + _padding > _width) {
            x = _padding;
            y += shelf + _padding;
            shelf = 0;
        }
        // Stored by the sprite's own index, not its sorted rank, so the loop below can walk in the
        // order of adding.
        places[i] = {x, y};
        x += image.width() + _padding;
        shelf = std::max(shelf, image.height());
    }
    // Heights in steps of 4 keep the texture rows aligned for any upload path.
    int height = std::max(4, (y + shelf + _padding + 3) / 4 * 4);

    // One row of 101-pixel sprites with padding 2 needs 105 rows and gets 108.
    Canvas sheet(_width, height);
    nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
    for (size_t i = 0; i < _sprites.size(); ++i) {
        const SheetSprite& s = _sprites[i];
        sheet.Paste(s.image, places[i].x, places[i].y);
        nlohmann::ordered_json entry = {{"name", s.name},
                                        {"x", places[i].x},
                                        {"y", places[i].y},
                                        {"width", s.image.width()},
                                        {"height", s.image.height()}};
        // Left out when centred, so an entry without a pivot stands for (0.5, 0.5).
        if (s.pivot.x != 0.5f || s.pivot.y != 0.5f) entry["pivot"] = {s.pivot.x, s.pivot.y};
        if (s.border) entry["border"] = *s.border;
        sprites.push_back(std::move(entry));
    }
    nlohmann::ordered_json index = {
        {"image", _imageFile}, {"pixelsPerUnit", 100}, {"sprites", std::move(sprites)}};

    PackedSheet packed;
    packed.width = _width;
    packed.height = height;
    packed.png = Gfx::EncodePng(sheet.PixelsBottomUp(), _width, height, Gfx::TextureFormat::RGBA8,
                                _imageFile);
    packed.indexJson = index.dump(2) + "\n";
    return packed;
}

}  // namespace ContentGen
