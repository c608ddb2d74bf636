/*
 * Carries an overlay request to the host and turns the text reply into a bool. A container that
 * throws, or one that gives no manager, is reported through the returned stream instead of an
 * exception.
 */
#include "tutorial/tools/request_broker.h"

#include <exception>
#include <string>

#include "platform/json/json.h"

namespace Mirelo::Tutorial::Tools {

Utility::AsyncRequest AsyncRequestBroker::RequestAdapter::Convert(const ToolBox::Request& request) {
    // The data keeps its JSON form under the one key: a dialogue text Hi goes out as {"data":
    // "Hi"}, and pages go out as an array there.
    Json::Value payload = Json::Value::object();
    payload["data"] = request.data;
    return Utility::AsyncRequest(std::string(TypeExtensions::GetAsyncRequestType(request.type)),
                                 payload);
}

AsyncRequestBroker::AsyncRequestBroker() = default;

AsyncRequestBroker::AsyncRequestBroker(DIContainer& container) : _lAsyncRequestManager(container) {}

Rx::Observable<bool> AsyncRequestBroker::SendRequest(const ToolBox::Request& request) {
    Utility::AsyncRequestManager* manager = nullptr;
    try {
        manager = _lAsyncRequestManager.Value();
    } catch (...) {
        return Rx::Throw<bool>(std::current_exception());
    }
    if (!manager)
        return Rx::Throw<bool>(std::make_exception_ptr(
            std::logic_error("AsyncRequestBroker: there is no request channel")));
    return manager->SendRequest(RequestAdapter::Convert(request))
        .Select([](const std::string& reply) { return Json::FromJson<Response>(reply).result; });
}

}  // namespace Mirelo::Tutorial::Tools
