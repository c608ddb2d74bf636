// The outgoing side of the request channel: hands one request, under its
// guid, to the host. The host answers later through the incoming side.
#pragma once

#include "host_link/utility/async_request.h"
#include "platform/json/guid.h"

namespace Mirelo::Utility {

class IAsyncRequestSender {
  public:
    virtual ~IAsyncRequestSender() = default;
    virtual void SendRequest(const Json::Guid& guid, const AsyncRequest& request) = 0;
};

}  // namespace Mirelo::Utility
