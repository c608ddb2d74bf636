// The incoming side of the request channel: the host's answer to one request,
// under the guid the request went out with.
#pragma once

#include <string>

#include "platform/json/guid.h"

namespace Mirelo::Utility {

class IAsyncResponseReceiver {
  public:
    virtual ~IAsyncResponseReceiver() = default;
    virtual void ReceiveResponse(const Json::Guid& guid, const std::string& payload) = 0;
};

}  // namespace Mirelo::Utility
