// The gem price list of the islands on sale, saved once per device as
// "<persistent data>/Mirelo.SaveSystem.GemProductSaveData/0.json".
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "foundation/save_system/i_persistent_data.h"
#include "foundation/save_system/island_product.h"
#include "platform/json/record.h"

namespace Mirelo::SaveSystem {

class GemProductSaveData : public IEntity<GemProductSaveData> {
  public:
    static constexpr std::string_view FullTypeName = "Mirelo.SaveSystem.GemProductSaveData";

    GemProductSaveData() = default;

    void Update(GemProductSaveData& saveData) override { islandProducts = saveData.islandProducts; }
    int64_t saveKey() const override { return 0; }
    void BuildIndex() override {}

    std::vector<IslandProduct> islandProducts;

    // A stored null list reads as empty, so readers of the price list never
    // meet a missing one.
    static constexpr Json::RecordOptions JsonOptions{Json::Naming::AsDeclared,
                                                     Json::NullPolicy::Empty};
    static auto JsonFields() {
        using G = GemProductSaveData;
        return Json::Fields(Json::Field("islandProducts", &G::islandProducts),
                            Json::Property("saveKey", &G::saveKey));
    }
};

class GemProductSaveDataNotFoundError : public std::runtime_error {
  public:
    GemProductSaveDataNotFoundError() : std::runtime_error("Gem product save data was not found") {}
};

}  // namespace Mirelo::SaveSystem
