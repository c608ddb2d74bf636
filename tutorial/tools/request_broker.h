// How the tutorial overlays reach the host: IRequestBroker sends one
// ToolBox::Request and yields the host's answer. AsyncRequestBroker sends it
// over the request channel (AsyncRequestManager) as the request named after
// its kind with the payload {"data": data}, and reads the reply
// {"result": bool} (false when the key is missing).
#pragma once

#include <functional>
#include <memory>

#include "core/container/lazy.h"
#include "host_link/request/async_request_manager.h"
#include "host_link/utility/async_request.h"
#include "platform/json/record.h"
#include "platform/rx/observable.h"
#include "tutorial/tools/tool_box.h"

namespace Mirelo::Tutorial::Tools {

class IRequestBroker {
  public:
    virtual ~IRequestBroker() = default;
    virtual Rx::Observable<bool> SendRequest(const ToolBox::Request& request) = 0;
};

class AsyncRequestBroker : public IRequestBroker {
  public:
    struct RequestAdapter {
        RequestAdapter() = delete;
        static Utility::AsyncRequest Convert(const ToolBox::Request& request);
    };

    // The host's answer to an overlay.
    struct Response {
        bool result = false;
        static auto JsonFields() { return Json::Fields(Json::Field("result", &Response::result)); }
    };

    // The request channel of the process-wide container, resolved on first use.
    AsyncRequestBroker();
    // The channel of `container`, which must outlive the broker's first send.
    explicit AsyncRequestBroker(DIContainer& container);

    // The reply once, then completion; the reply's thread (a host thread).
    Rx::Observable<bool> SendRequest(const ToolBox::Request& request) override;

  private:
    Lazy<Utility::AsyncRequestManager> _lAsyncRequestManager;
};

}  // namespace Mirelo::Tutorial::Tools
