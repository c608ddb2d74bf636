// The preview of an island that the selection screens show: the player's
// saved screenshot of it (or none) with the island's placeholder picture,
// and, for an island on sale, its product id and gem price.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/save_system/island_product.h"
#include "platform/gfx/fwd.h"

namespace Mirelo {

struct IslandScreenShot {
    // The saved JPEG's bytes; empty when the island has no screenshot.
    std::vector<uint8_t> userScreenshotData;
    // The island's placeholder sprite; keeps its sheet loaded while held.
    std::shared_ptr<Gfx::Sprite> defaultScreenshot;
};

struct IslandPreviewItemData {
    IslandPreviewItemData(const SaveSystem::IslandProduct& product, IslandScreenShot screenshot);
    // Not on sale: productId and price 0.
    IslandPreviewItemData(int islandId, IslandScreenShot screenshot);

    // "island_{0}_name" and "island_{0}_description" with the island id.
    std::string GetNameKey() const;
    std::string GetDescriptionKey() const;

    int islandId = 0;
    IslandScreenShot screenshot;
    int productId = 0;
    int price = 0;  // gems
};

}  // namespace Mirelo
