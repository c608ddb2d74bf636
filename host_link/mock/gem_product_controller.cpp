/*
 * Lists island products and handles purchases. A purchase is checked in stages, id and body first,
 * then the JSON, then the price, and the shared data is changed only after these pass.
 */
#include "host_link/mock/gem_product_controller.h"

#include "platform/json/json.h"

namespace Mirelo::Utility::API::Mock {

using Method = Request::Method;

std::string GemProductController::HandleRequest(const Request& request) {
    if (Matches(request, Method::POST, {"gem_products", "*", "purchases"})) {
        std::optional<int> id = ParseInt(request.Component(2));
        if (!id || !request.body) return ComposeResponse(400, "invalid param");
        PurchaseProductReqBody body;
        try {
            // A JSON error is turned into a 400 here because HandleRequest promises not to throw
            // for bad input.
            body = Json::FromJson<PurchaseProductReqBody>(*request.body);
        } catch (const Json::JsonError&) {
            return ComposeResponse(400, "invalid param");
        }
        // A field the body leaves out still holds its default of -1, so this catches JSON that
        // parsed without a price.
        if (body.expected_price == -1) return ComposeResponse(400, "invalid param");
        if (!_data->Purchase(*id)) return ComposeResponse(404, "Product not found");
        return Ok(PurchaseProductResBody{999});
    }
    if (Matches(request, Method::GET, {"gem_products", "islands"})) {
        Json::Value answer = Json::Value::object();
        answer["products"] = Json::ToValue(_data->IslandProducts());
        answer["unlocked_product_ids"] = Json::ToValue(_data->UnlockedProductIds());
        return Ok(answer);
    }
    return UnknownRequest();
}

}  // namespace Mirelo::Utility::API::Mock
