/*
 * Every entry point funnels into the Handle overload that takes a typed Method. The payload forms
 * check shape first, the text form then maps the verb, and only a request that passes both reaches
 * the lock. Under it the uri is parsed into a Request, its resource picks a controller, and
 * exceptions become 400 or 500 envelopes. The controllers built from _data share one MockData, so
 * what one request writes through one controller, a later request can read through another.
 */
#include "host_link/mock/mock_server.h"

#include <exception>
#include <utility>

#include "host_link/mock/mock_data_loader.h"
#include "platform/engine/log.h"
#include "platform/json/json.h"

namespace Mirelo::Utility::API::Mock {

namespace {

std::optional<ApiDetail::Method> MethodFromText(std::string_view text) {
    using M = ApiDetail::Method;
    if (text == "GET") return M::GET;
    if (text == "PUT") return M::PUT;
    if (text == "POST") return M::POST;
    if (text == "DELETE") return M::DELETE;
    return std::nullopt;
}

std::string BadRequest(const std::string& reason) {
    return Controller::ComposeResponse(400, reason);
}

}  // namespace

MockServer::MockServer() : MockServer(MockData()) {}

// _data has to stay declared ahead of the controllers in the class: members are initialised in
// declaration order, and these controllers receive the pointer. _goal and _user take no tables.
MockServer::MockServer(MockData data)
    : _data(std::make_shared<MockData>(std::move(data))),
      _building(_data),
      _gameConstants(_data),
      _gemProduct(_data),
      _island(_data),
      _storyLine(_data),
      _unlock(_data),
      _weeklyReview(_data) {}

std::unique_ptr<MockServer> MockServer::FromAssets(Assets::Catalog& catalog) {
    return std::make_unique<MockServer>(MockDataLoader::LoadMockData(catalog));
}

Controller* MockServer::ControllerFor(std::string_view resource) {
    if (resource == "building_states" || resource == "buildings") return &_building;
    if (resource == "gaming_constants") return &_gameConstants;
    if (resource == "gem_products") return &_gemProduct;
    if (resource == "goals" || resource == "achievements") return &_goal;
    if (resource == "islands" || resource == "inhabitants" || resource == "diary_pages")
        return &_island;
    if (resource == "story_lines") return &_storyLine;
    if (resource == "unlocks") return &_unlock;
    if (resource == "users") return &_user;
    if (resource == "building_parts" || resource == "opened_chests") return &_weeklyReview;
    return nullptr;
}

std::string MockServer::Handle(Method method, std::string uri, std::optional<std::string> body) {
    // Held through parsing and the controller call, so one request's table changes finish before
    // the next begins. The mutex is not recursive: a controller must not call Handle on the same
    // server.
    std::lock_guard lock(_mutex);
    try {
        Request request(method, std::move(uri), std::move(body));
        Controller* controller = ControllerFor(request.resource);
        if (!controller) return Controller::ComposeResponse(404, "unknown request");
        return controller->HandleRequest(request);
    } catch (const InvalidUri& error) {
        // Listed ahead of the general handler, so a bad uri is answered with 400 and is not logged
        // as a fault.
        return BadRequest(error.what());
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("[MockServer :] request failed: ") + error.what());
        return Controller::ComposeResponse(500, std::string("internal error: ") + error.what());
    }
}

std::string MockServer::Handle(std::string_view method, std::string uri,
                               std::optional<std::string> body) {
    std::optional<Method> parsed = MethodFromText(method);
    if (!parsed) return BadRequest("unknown method '" + std::string(method) + "'");
    return Handle(*parsed, std::move(uri), std::move(body));
}

std::string MockServer::HandleNetworkPayload(const Json::Value& payload) {
    if (!payload.is_object()) return BadRequest("invalid request: the payload is not an object");
    auto method = payload.find("method");
    auto uri = payload.find("uri");
    auto body = payload.find("body");
    if (method == payload.end() || !method->is_string())
        return BadRequest("invalid request: 'method' must be a string");
    if (uri == payload.end() || !uri->is_string())
        return BadRequest("invalid request: 'uri' must be a string");
    std::optional<std::string> bodyText;
    // An absent body and a null body both leave bodyText empty, while "" is passed on as a body
    // that is present.
    if (body != payload.end() && !body->is_null()) {
        if (!body->is_string())
            return BadRequest("invalid request: 'body' must be a string or null");
        bodyText = body->get<std::string>();
    }
    // The string_view selects the overload that checks the verb; it points into payload, which
    // outlives the call.
    return Handle(std::string_view(method->get_ref<const std::string&>()), uri->get<std::string>(),
                  std::move(bodyText));
}

std::string MockServer::HandleNetworkPayload(std::string_view payloadJson) {
    Json::Value payload;
    try {
        payload = Json::Parse(payloadJson);
    } catch (const Json::JsonError& error) {
        return BadRequest(std::string("invalid request: ") + error.what());
    }
    return HandleNetworkPayload(payload);
}

}  // namespace Mirelo::Utility::API::Mock
