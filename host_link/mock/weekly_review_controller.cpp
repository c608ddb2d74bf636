/*
 * Answers two read-only routes with constant lists built anew for each call; neither the query nor
 * the stored data affects them.
 */
#include "host_link/mock/weekly_review_controller.h"

#include <vector>

namespace Mirelo::Utility::API::Mock {

using Method = Request::Method;

std::string WeeklyReviewController::HandleRequest(const Request& request) {
    if (Matches(request, Method::GET, {"building_parts"})) {
        return Ok(std::vector<BuildingParts>{{1, 1, 2}, {1, 2, 1}, {1, 3, 3}, {1, 4, 5}});
    }
    if (Matches(request, Method::GET, {"opened_chests"})) {
        return Ok(std::vector<OpenedChests>{{1, 5}, {2, 15}, {3, 10}, {4, 7}, {5, 100}, {6, 60}});
    }
    return UnknownRequest();
}

}  // namespace Mirelo::Utility::API::Mock
