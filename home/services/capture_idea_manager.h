// CaptureIdeaManager: the home scene's link to the host's capture-idea
// ritual. Built once by the service container with the bridge's client and
// host, which it only keeps.
#pragma once

#include "host_link/bridge/client/velo_client.h"
#include "host_link/bridge/host/i_host.h"

namespace Mirelo::HomeScene {

class CaptureIdeaManager {
  public:
    // Both must outlive this manager.
    CaptureIdeaManager(Bridge::Client::VeloClient& client, Bridge::Host::IHost& host)
        : client(client), host(host) {}
    CaptureIdeaManager(const CaptureIdeaManager&) = delete;
    CaptureIdeaManager& operator=(const CaptureIdeaManager&) = delete;

  private:
    [[maybe_unused]] Bridge::Client::VeloClient& client;
    [[maybe_unused]] Bridge::Host::IHost& host;
};

}  // namespace Mirelo::HomeScene
