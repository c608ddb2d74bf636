/*
 * Sends a dialog record over the request channel and reads the answer flag out of the reply text.
 */
#include "host_link/dialogs/dialog_manager.h"

#include <string>

#include "platform/json/json.h"

namespace Mirelo::Utility {

DialogManager::DialogManager(AsyncRequestManager& asyncRequestManager)
    : _asyncRequestManager(asyncRequestManager) {}

::Rx::Observable<bool> DialogManager::Show(const Dialog& dialog) {
    // ToJson runs here and not on subscription, so the dialog may be a temporary.
    return _asyncRequestManager
        .SendRequest(AsyncRequest(std::string(AsyncRequestType::DIALOG), dialog.ToJson()))
        .Select([](const std::string& reply) { return Json::FromJson<Payload>(reply).confirm; });
}

}  // namespace Mirelo::Utility
