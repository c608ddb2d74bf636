// IUserStatusSync: what the user and island stores need from the server sync:
// a fresh user record from the server, handed to UserManager::Update. The
// server sync implements it, and the container hands that service out under
// this interface as well, so the stores need not know the sync itself.
#pragma once

#include <cstdint>
#include <optional>

#include "host_link/api/api_provider.h"
#include "platform/rx/observable.h"

namespace Mirelo {

class IUserStatusSync {
  public:
    virtual ~IUserStatusSync() = default;

    // Ends on the main thread once the server's record is published. On an
    // error: passed on when `isRethrow`, else the local record is reloaded
    // (UserManager::Init) and the stream ends normally. A missing config
    // means the server client's default.
    virtual Rx::Observable<Rx::Unit> SyncUserStatus(
        int64_t userId, bool isRethrow, std::optional<Utility::APIProvider::Config> config) = 0;
};

}  // namespace Mirelo
