// A sprite sheet: one PNG (or JPEG) image and a JSON index of the named
// sprites cut from it. All its sprites share the sheet's texture.
//
// The index (written by content tools beside the image, e.g. "home.png" and
// "home.json"):
//
//   {
//     "image": "home.png",        // the image file, beside the index (LoadFiles)
//     "pixelsPerUnit": 100,       // optional, default 100
//     "filter": "bilinear",       // optional: "bilinear" (default) or "point"
//     "wrap": "clamp",            // optional: "clamp" (default), "repeat" or "mirror"
//     "sprites": [
//       { "name": "ball", "x": 0, "y": 0, "width": 64, "height": 64,
//         "pivot": [0.5, 0.5],      // optional, default centre; (0, 0) bottom-left
//         "border": [8, 8, 8, 8],   // optional nine-slice insets: left, bottom, right, top
//         "pixelsPerUnit": 200 }    // optional, overrides the sheet's
//     ]
//   }
//
// x and y are whole pixels from the image's top-left corner, y down, as image
// editors and packers show them. Names are unique. Unknown keys are ignored.
//
// Loading needs no GL; the texture uploads when first drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gfx/fwd.h"

namespace Gfx {

class SpriteSheet {
  public:
    // Throws SpriteSheetError naming the sheet when the image does not decode
    // or the index is not valid JSON of the form above, a sprite is malformed,
    // named twice or not inside the image.
    static std::shared_ptr<SpriteSheet> Load(std::string name, std::span<const uint8_t> imageBytes,
                                             std::string_view indexJson);
    // Reads the index file and the image it names (relative to the index's
    // folder); the sheet is named after the index file without extension.
    static std::shared_ptr<SpriteSheet> LoadFiles(const std::string& indexPath);

    const std::string& name() const { return _name; }
    const std::shared_ptr<Texture2D>& texture() const { return _texture; }
    // In index order.
    const std::vector<std::shared_ptr<Sprite>>& sprites() const { return _sprites; }
    // Null for an unknown name.
    std::shared_ptr<Sprite> Find(std::string_view spriteName) const;

  private:
    std::string _name;
    std::shared_ptr<Texture2D> _texture;
    std::vector<std::shared_ptr<Sprite>> _sprites;
    std::unordered_map<std::string, size_t> _byName;
};

}  // namespace Gfx
