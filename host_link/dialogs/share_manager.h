// ShareManager: asks the host to open its share sheet, over the request
// channel as a "SHARE" request whose payload is the record itself. The
// stream sends when subscribed and emits the reply's `confirm` once (false
// when the reply lacks it), then completes; a reply that is not a JSON
// object ends it with the reader's error. No time limit and no default
// answer. MockShareManager answers true at once without the host, for
// development.
#pragma once

#include "host_link/dialogs/share.h"
#include "host_link/request/async_request_manager.h"
#include "platform/json/record.h"
#include "platform/rx/observable.h"

namespace Mirelo::Utility {

class ShareManager {
  public:
    // The host's reply.
    struct Payload {
        bool confirm = false;

        static auto JsonFields() { return Json::Fields(Json::Field("confirm", &Payload::confirm)); }
    };

    explicit ShareManager(AsyncRequestManager& asyncRequestManager);
    virtual ~ShareManager() = default;
    ShareManager(const ShareManager&) = delete;
    ShareManager& operator=(const ShareManager&) = delete;

    // True when the user confirmed the share.
    virtual ::Rx::Observable<bool> Share(const Utility::Share& share);

  private:
    AsyncRequestManager& _asyncRequestManager;
};

// Logs the record and answers true, sending nothing.
class MockShareManager : public ShareManager {
  public:
    using ShareManager::ShareManager;
    ::Rx::Observable<bool> Share(const Utility::Share& share) override;
};

}  // namespace Mirelo::Utility
