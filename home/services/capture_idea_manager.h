// CaptureIdeaManager: the home scene's link to the host's capture-idea
// ritual: whether the host wants the user to note an idea now, and the hand
// over to the host when the mascot's invitation is tapped. Built once by the
// service container with the bridge's client and host.
#pragma once

#include "host_link/bridge/client/velo_client.h"
#include "host_link/bridge/host/i_host.h"
#include "platform/rx/reactive_property.h"

namespace Mirelo::HomeScene {

class CaptureIdeaManager {
  public:
    // Both must outlive this manager.
    CaptureIdeaManager(Bridge::Client::VeloClient& client, Bridge::Host::IHost& host)
        : client(client), host(host) {}
    CaptureIdeaManager(const CaptureIdeaManager&) = delete;
    CaptureIdeaManager& operator=(const CaptureIdeaManager&) = delete;

    // A new property on each read, following the host's flag and holding its
    // current value at once.
    Rx::ReadOnlyReactiveProperty<bool> isCaptureIdeaRequired() const {
        return client.IsCaptureIdeaRequired().ToReadOnlyReactiveProperty();
    }

    void StartCapturingIdea() { host.StartCapturingIdea(); }

  private:
    Bridge::Client::VeloClient& client;
    Bridge::Host::IHost& host;
};

}  // namespace Mirelo::HomeScene
