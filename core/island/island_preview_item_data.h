// The preview of an island that the selection screens show: the player's
// saved screenshot of it (or none) with the island's placeholder picture,
// and, for an island on sale, its product id and gem price.
#pragma once

#include <string>

#include "core/island/island_screen_shot.h"
#include "foundation/save_system/island_product.h"

namespace Mirelo {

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
