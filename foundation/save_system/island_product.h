// One island on sale for gems: the island, the server's product id used to
// buy it and its price.
#pragma once

#include "platform/json/record.h"

namespace Mirelo::SaveSystem {

struct IslandProduct {
    IslandProduct() = default;
    IslandProduct(int islandId, int productId, int price)
        : islandId(islandId), productId(productId), price(price) {}

    int islandId = 0;
    int productId = 0;
    int price = 0;  // gems

    bool operator==(const IslandProduct&) const = default;

    static auto JsonFields() {
        return Json::Fields(Json::Field("islandId", &IslandProduct::islandId),
                            Json::Field("productId", &IslandProduct::productId),
                            Json::Field("price", &IslandProduct::price));
    }
};

}  // namespace Mirelo::SaveSystem
