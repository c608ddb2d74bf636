// BridgeHolder: the root of the host link. It builds, in this order, the host
// side (a ProxyHost over the AndroidHost, which fetches the host's bridge
// object), the VeloClient that republishes host calls as streams, and the
// AndroidClient that the host calls, which registers itself with the host.
// Made once by the service container; nothing in it is ever replaced.
#pragma once

#include <memory>

#include "host_link/bridge/client/android_client.h"
#include "host_link/bridge/client/velo_client.h"
#include "host_link/bridge/host/i_host.h"
#include "host_link/bridge/host/proxy_host.h"

namespace Mirelo::Bridge {

class BridgeHolder {
  public:
    // `asyncRequestManager` is the VeloClient's lazy reference to the request
    // channel (see VeloClient).
    explicit BridgeHolder(Client::VeloClient::LazyResponseReceiver asyncRequestManager = {});
    ~BridgeHolder();
    BridgeHolder(const BridgeHolder&) = delete;
    BridgeHolder& operator=(const BridgeHolder&) = delete;

    // All game-to-host calls; also the request channel's sender.
    Host::IHost& GetHost() const { return *_host; }
    Host::ProxyHost& host() const { return *_host; }
    // Host-to-game calls as streams.
    Client::VeloClient& GetClient() const { return *_client; }
    // The object the host calls.
    Client::AndroidClient& AndroidClient() const { return *_androidClient; }

  private:
    // Destroyed in reverse: the AndroidClient stops taking calls first.
    std::unique_ptr<Host::ProxyHost> _host;
    std::unique_ptr<Client::VeloClient> _client;
    std::unique_ptr<Client::AndroidClient> _androidClient;
};

}  // namespace Mirelo::Bridge
