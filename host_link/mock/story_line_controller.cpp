/*
 * Serves two routes over the shared mock data: adding a progress to a story line, and listing
 * story lines. Each route checks its input completely before it touches the data, so a 400 answer
 * changes nothing. A request that fits neither route falls through to the unknown-request answer.
 */
#include "host_link/mock/story_line_controller.h"

#include "platform/json/json.h"

namespace Mirelo::Utility::API::Mock {

using Method = Request::Method;

std::string StoryLineController::HandleRequest(const Request& request) {
    // The pattern leaves the last segment open; the substring test then narrows it.
    if (Matches(request, Method::POST, {"story_lines", "*", "*"}) &&
        request.Component(3).find("story_line_progresses") != std::string::npos) {
        std::optional<int> id = ParseInt(request.Component(2));
        if (!id || !request.body) return ComposeResponse(400, "invalid param");
        AddStoryLineProgressBody body;
        try {
            body = Json::FromJson<AddStoryLineProgressBody>(*request.body);
        } catch (const Json::JsonError&) {
            return ComposeResponse(400, "invalid param");
        }
        // Valid JSON can still lack a payload, so this check follows the parse.
        if (!body.payload || body.choice_node == -1) return ComposeResponse(400, "invalid param");
        auto progresses = _data->AddStoryLineProgress(*id, body.choice_node, *body.payload);
        if (!progresses) return ComposeResponse(404, "Story line not found");
        return Ok(*progresses, 201);
    }
    if (Matches(request, Method::GET, {"story_lines"})) {
        // Stays empty when the parameter is absent, which asks for all story lines. A present but
        // empty "island_id=" fails to parse and answers 400.
        std::optional<int> islandId;
        if (auto param = request.UrlParam("island_id")) {
            islandId = ParseInt(*param);
            if (!islandId) return ComposeResponse(400, "invalid param");
        }
        return Ok(_data->StoryLines(islandId));
    }
    return UnknownRequest();
}

}  // namespace Mirelo::Utility::API::Mock
