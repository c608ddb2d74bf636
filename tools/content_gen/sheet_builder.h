// SheetBuilder: packs named canvases into one sprite sheet and writes the
// PNG and the JSON index that Gfx::SpriteSheet reads (platform/gfx/
// sprite_sheet.h). Packing is by shelves, tallest sprites first and names
// breaking ties, so the same sprites always land in the same places.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/content_gen/canvas.h"

namespace ContentGen {

struct SheetSprite {
    std::string name;
    Canvas image;
    // (0, 0) bottom-left, (0.5, 0.5) the centre.
    Point pivot{0.5f, 0.5f};
    // Nine-slice insets: left, bottom, right, top.
    std::optional<std::array<int, 4>> border;
};

struct PackedSheet {
    std::vector<uint8_t> png;
    std::string indexJson;
    int width = 0;
    int height = 0;
};

class SheetBuilder {
  public:
    // `imageFile` is the name the index gives for the PNG beside it.
    SheetBuilder(std::string imageFile, int width = 1024, int padding = 2);

    // Throws std::invalid_argument for a name already added or a sprite wider
    // than the sheet.
    void Add(SheetSprite sprite);
    void Add(std::string name, Canvas image, Point pivot = {0.5f, 0.5f});

    const std::vector<SheetSprite>& sprites() const { return _sprites; }
    // The index lists the sprites in the order they were added.
    PackedSheet Build() const;

  private:
    std::string _imageFile;
    int _width;
    int _padding;
    std::vector<SheetSprite> _sprites;
};

}  // namespace ContentGen
