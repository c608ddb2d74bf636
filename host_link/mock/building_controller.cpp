/*
 * Tries the three building routes in turn and answers the first that fits. Text ids become
 * integers before the shared data is asked, so a bad number gives 400 without a lookup or a
 * change.
 */
#include "host_link/mock/building_controller.h"

namespace Mirelo::Utility::API::Mock {

using Method = Request::Method;

std::string BuildingController::HandleRequest(const Request& request) {
    if (Matches(request, Method::POST, {"building_states", "*", "upgrade"})) {
        std::optional<int> id = ParseInt(request.Component(2));
        if (!id) return ComposeResponse(400, "invalid param");
        if (!_data->UnlockBuildingState(*id))
            return ComposeResponse(404, "Building state not found");
        return ComposeResponse(200, "");
    }
    if (Matches(request, Method::GET, {"buildings"})) {
        // The -1 survives when the parameter is absent, while text that does not parse empties the
        // optional and gives 400.
        std::optional<int> islandId = -1;
        if (auto param = request.UrlParam("island_id")) islandId = ParseInt(*param);
        if (!islandId) return ComposeResponse(400, "invalid param");
        // nullopt lifts the island filter in Buildings, so -1 must not reach it as a gid.
        return Ok(_data->Buildings(*islandId == -1 ? std::nullopt : islandId));
    }
    if (Matches(request, Method::GET, {"building_states"})) {
        auto islandParam = request.UrlParam("island_id");
        auto buildingParam = request.UrlParam("building_id");
        std::optional<int> islandId = islandParam ? ParseInt(*islandParam) : std::nullopt;
        std::optional<int> buildingId = buildingParam ? ParseInt(*buildingParam) : std::nullopt;
        // Both parameters are required, so an absent one and an unparsable one end alike.
        if (!islandId || !buildingId) return ComposeResponse(400, "invalid param");
        return Ok(_data->BuildingStatesOf(*islandId, *buildingId));
    }
    return UnknownRequest();
}

}  // namespace Mirelo::Utility::API::Mock
