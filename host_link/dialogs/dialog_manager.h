// DialogManager: asks the host to show a dialog, over the request channel
// as a "DIALOG" request whose payload is the record itself. The stream sends
// when subscribed and emits the reply's `confirm` once (false when the reply
// lacks it), then completes; a reply that is not a JSON object ends it with
// the reader's error. No time limit and no default answer: a host that never
// answers leaves the stream waiting. The record is taken as JSON when Show
// is called.
#pragma once

#include "host_link/dialogs/dialog.h"
#include "host_link/request/async_request_manager.h"
#include "platform/json/record.h"
#include "platform/rx/observable.h"

namespace Mirelo::Utility {

class DialogManager {
  public:
    // The host's reply.
    struct Payload {
        bool confirm = false;

        static auto JsonFields() { return Json::Fields(Json::Field("confirm", &Payload::confirm)); }
    };

    explicit DialogManager(AsyncRequestManager& asyncRequestManager);
    virtual ~DialogManager() = default;
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    // True when the user took the accepting button.
    virtual ::Rx::Observable<bool> Show(const Dialog& dialog);

  private:
    AsyncRequestManager& _asyncRequestManager;
};

}  // namespace Mirelo::Utility
