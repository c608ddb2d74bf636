/*
 * Builds an island's preview item from a product on sale or from a bare island id, and derives its
 * text keys from that id on each call, so island 3 gives "island_3_name" and
 * "island_3_description".
 */
#include "core/island/island_preview_item_data.h"

#include <utility>

namespace Mirelo {

IslandPreviewItemData::IslandPreviewItemData(const SaveSystem::IslandProduct& product,
                                             IslandScreenShot screenshot)
    : islandId(product.islandId),
      screenshot(std::move(screenshot)),
      productId(product.productId),
      price(product.price) {}

IslandPreviewItemData::IslandPreviewItemData(int islandId, IslandScreenShot screenshot)
    : islandId(islandId), screenshot(std::move(screenshot)) {}

std::string IslandPreviewItemData::GetNameKey() const {
    return "island_" + std::to_string(islandId) + "_name";
}

std::string IslandPreviewItemData::GetDescriptionKey() const {
    return "island_" + std::to_string(islandId) + "_description";
}

}  // namespace Mirelo
