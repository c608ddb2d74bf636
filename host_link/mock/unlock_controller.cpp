/*
 * Answers two chest routes with preset values, so repeated calls give the same numbers and opening
 * a chest uses up no keys. One answer is a typed record, the other a JSON object built key by key.
 */
#include "host_link/mock/unlock_controller.h"

namespace Mirelo::Utility::API::Mock {

using Method = Request::Method;

std::string UnlockController::HandleRequest(const Request& request) {
    if (Matches(request, Method::PUT, {"unlocks", "open_gem_chest_with_key"})) {
        // Fields not set below keep the defaults of ChestResponse.
        ChestResponse chest;
        chest.next_chest_with_key_at = MockData::chestNextAt;
        chest.keys_left = 99;
        chest.water_energy = 99;
        chest.gem_amount = 99;
        return Ok(chest);
    }
    if (Matches(request, Method::GET, {"unlocks", "chest_with_key_status"})) {
        Json::Value status = Json::Value::object();
        // A literal of its own, separate from the MockData::chestNextAt used above; changing one
        // leaves the other as it is.
        status["next_chest_with_key_at"] = "2021-02-01T08:00:54.641Z";
        status["keys_left"] = 99;
        status["water_energy"] = 4;
        status["island_gids_with_chest_with_key"] = Json::Value::array({1});
        status["chest_with_key_interval"] = 36000;
        status["water_energy_per_key"] = 5;
        status["island_gids_with_building_parts_left"] = Json::Value::array({1});
        status["island_gids_with_diaries_left"] = Json::Value::array({1, 2, 3});
        return Ok(status);
    }
    return UnknownRequest();
}

}  // namespace Mirelo::Utility::API::Mock
