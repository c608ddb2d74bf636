/*
 * Passes share records to the host and reads the answer flag from the reply; the mock gives a
 * fixed answer instead.
 */
#include "host_link/dialogs/share_manager.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/json/json.h"

namespace Mirelo::Utility {

ShareManager::ShareManager(AsyncRequestManager& asyncRequestManager)
    : _asyncRequestManager(asyncRequestManager) {}

::Rx::Observable<bool> ShareManager::Share(const Utility::Share& share) {
    return _asyncRequestManager
        .SendRequest(AsyncRequest(std::string(AsyncRequestType::SHARE), share.ToJson()))
        .Select([](const std::string& reply) { return Json::FromJson<Payload>(reply).confirm; });
}

::Rx::Observable<bool> MockShareManager::Share(const Utility::Share& share) {
    // The line is logged by the call itself, so it appears even when nobody subscribes.
    Engine::Log::Info("[MockShareManager :] " + Json::Dump(share.ToJson()));
    return ::Rx::Return(true);
}

}  // namespace Mirelo::Utility
