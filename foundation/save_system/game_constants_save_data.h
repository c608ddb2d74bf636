// The two game constants the server sets, saved once per device as
// "<persistent data>/Mirelo.SaveSystem.GameConstantsSaveData/0.json".
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/save_system/i_persistent_data.h"
#include "platform/json/record.h"

namespace Mirelo::SaveSystem {

class GameConstantsSaveData : public IEntity<GameConstantsSaveData> {
  public:
    static constexpr std::string_view FullTypeName = "Mirelo.SaveSystem.GameConstantsSaveData";

    GameConstantsSaveData() = default;
    GameConstantsSaveData(int waterEnergyPerKey, int chestWithKeyInterval)
        : waterEnergyPerKey(waterEnergyPerKey), chestWithKeyInterval(chestWithKeyInterval) {}

    void Update(GameConstantsSaveData& data) override {
        waterEnergyPerKey = data.waterEnergyPerKey;
        chestWithKeyInterval = data.chestWithKeyInterval;
    }
    int64_t saveKey() const override { return 0; }
    void BuildIndex() override {}

    int waterEnergyPerKey = 5;         // energy needed for one key
    int chestWithKeyInterval = 36000;  // seconds between two chests opened with a key

    static auto JsonFields() {
        using G = GameConstantsSaveData;
        return Json::Fields(Json::Field("waterEnergyPerKey", &G::waterEnergyPerKey),
                            Json::Field("chestWithKeyInterval", &G::chestWithKeyInterval),
                            Json::Property("saveKey", &G::saveKey));
    }
};

}  // namespace Mirelo::SaveSystem
