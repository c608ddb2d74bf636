/*
 * Serves the island, inhabitant and diary page routes from the shared data, split first by HTTP
 * method. The PUT side follows one pattern: match the route, parse the id, apply the change, and
 * turn a false or empty result into 404. The GET side mixes whole-uri comparisons with segment
 * matching, and looks the island up before building a list that belongs to it. A request that
 * passes through its half without a match gets the common 404.
 */
#include "host_link/mock/island_controller.h"

namespace Mirelo::Utility::API::Mock {

using Method = Request::Method;

namespace {
const std::string empty;
}  // namespace

std::string IslandController::HandleRequest(const Request& request) {
    if (request.method == Method::PUT) return HandlePut(request);
    if (request.method == Method::GET) return HandleGet(request);
    return UnknownRequest();
}

std::string IslandController::HandlePut(const Request& request) {
    // Runs only after a route has matched. The PUT routes below all carry the id in component 2:
    // in /islands/7/mark_as_seen component 1 is "islands" and component 2 is "7".
    auto id = [&] { return ParseInt(request.Component(2)); };
    const std::string invalid = "Invalid parameter";
    const std::string noIsland = "Island not found";

    if (Matches(request, Method::PUT, {"islands", "*", "open_chest_with_key"})) {
        auto gid = id();
        if (!gid) return ComposeResponse(400, invalid);
        auto chest = _data->OpenChest(*gid);
        // Empty means the island is unknown, not that the chest held nothing: an island without
        // buildings or locked pages still gets a 200.
        if (!chest) return ComposeResponse(404, noIsland);
        return Ok(*chest);
    }
    if (Matches(request, Method::PUT, {"islands", "*", "mark_as_seen"})) {
        auto gid = id();
        if (!gid) return ComposeResponse(400, invalid);
        if (!_data->MarkIslandAsSeen(*gid)) return ComposeResponse(404, noIsland);
        return ComposeResponse(200, empty);
    }
    if (Matches(request, Method::PUT, {"islands", "*", "mark_as_current"})) {
        auto gid = id();
        if (!gid) return ComposeResponse(400, invalid);
        // A failed call leaves the previous current island in place.
        if (!_data->MarkIslandAsCurrent(*gid)) return ComposeResponse(404, noIsland);
        return ComposeResponse(200, empty);
    }
    if (Matches(request, Method::PUT, {"inhabitants", "*", "mark_as_seen"})) {
        auto gid = id();
        if (!gid) return ComposeResponse(400, invalid);
        if (!_data->MarkInhabitantAsSeen(*gid)) return ComposeResponse(404, "Inhabitant not found");
        return ComposeResponse(200, empty);
    }
    if (Matches(request, Method::PUT, {"diary_pages", "*", "mark_as_seen"})) {
        auto gid = id();
        if (!gid) return ComposeResponse(400, invalid);
        if (!_data->MarkDiaryPageAsSeen(*gid)) return ComposeResponse(404, "Diary page not found");
        return ComposeResponse(200, empty);
    }
    if (Matches(request, Method::PUT, {"islands", "*", "mark_as_finished"})) {
        auto gid = id();
        if (!gid) return ComposeResponse(400, invalid);
        if (!_data->MarkIslandAsFinished(*gid)) return ComposeResponse(404, noIsland);
        return ComposeResponse(200, empty);
    }
    return UnknownRequest();
}

std::string IslandController::HandleGet(const Request& request) {
    if (request.uri == "/islands") return Ok(_data->islands());
    if (Matches(request, Method::GET, {"inhabitants", "seen"})) {
        auto param = request.UrlParam("island_id");
        // A missing parameter is treated like an unparsable one, since there is no list for all
        // islands here.
        std::optional<int> gid = param ? ParseInt(*param) : std::nullopt;
        if (!gid) return ComposeResponse(400, "Invalid parameter");
        // SeenInhabitantGids gives an empty list for an unknown island too, so this lookup is what
        // tells "no such island" from "nobody seen yet".
        if (!_data->FindIsland(*gid)) return ComposeResponse(404, "Island not found");
        return Ok(_data->SeenInhabitantGids(*gid));
    }
    if (request.uri == "/islands/unlocked") return Ok(_data->UnlockedIslandGids());
    if (request.uri == "/islands/unlocked?with_created_at=true")
        return Ok(_data->UnlockedIslandInfos());
    // Three segments are needed, so /islands/seen cannot be taken for an island id here.
    if (Matches(request, Method::GET, {"islands", "*", "status"})) {
        std::optional<int> gid = ParseInt(request.Component(2));
        if (!gid) return ComposeResponse(400, "invalid param");
        auto status = _data->Status(*gid);
        if (!status) return ComposeResponse(404, "island not found");
        return Ok(*status);
    }
    if (Matches(request, Method::GET, {"islands", "seen"})) return Ok(_data->SeenIslandGids());
    if (Matches(request, Method::GET, {"islands", "finished"}))
        return Ok(_data->FinishedIslandGids());
    // Having no current island is not an error on this route and still answers 200.
    if (Matches(request, Method::GET, {"islands", "current"})) return Ok(_data->CurrentIsland());
    if (Matches(request, Method::GET, {"islands", "*", "diary_pages", "seen"})) {
        std::optional<int> gid = ParseInt(request.Component(2));
        if (!gid) return ComposeResponse(400, "invalid param");
        // As with inhabitants, the list alone could not show that the island is unknown.
        if (!_data->FindIsland(*gid)) return ComposeResponse(404, "island not found");
        return Ok(_data->SeenDiaryPageGids(*gid));
    }
    return UnknownRequest();
}

}  // namespace Mirelo::Utility::API::Mock
