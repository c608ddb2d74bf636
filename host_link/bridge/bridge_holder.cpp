/*
 * Builds the host link's three parts and joins them.
 */
#include "host_link/bridge/bridge_holder.h"

#include <utility>

namespace Mirelo::Bridge {

// The AndroidClient receives a reference to the VeloClient, which must therefore exist first.
BridgeHolder::BridgeHolder(Client::VeloClient::LazyResponseReceiver asyncRequestManager)
    : _host(std::make_unique<Host::ProxyHost>()),
      _client(std::make_unique<Client::VeloClient>(std::move(asyncRequestManager))),
      _androidClient(std::make_unique<Client::AndroidClient>(*_client)) {}

BridgeHolder::~BridgeHolder() = default;

}  // namespace Mirelo::Bridge
