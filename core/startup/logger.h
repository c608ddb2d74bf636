// Logger: the scene component that forwards the engine's log to the host.
// While it is enabled, every message logged on the main thread, of every
// type and unfiltered, becomes one IHost::Log call (type name, message,
// stack trace). Messages of other threads are not forwarded.
//
// A host log call that itself logs (a failing Java call reports its error)
// would come back here: nothing logged on a thread while its own host call
// runs there is forwarded, and an exception from the host call is dropped,
// so one message makes at most one host call and logging never throws.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/log.h"

namespace Mirelo {

class DIContainer;

namespace Bridge::Host {
class IHost;
}

class Logger : public Engine::Component {
  public:
    // The host comes from the process-wide container's BridgeHolder.
    Logger();
    // The host comes from `container`'s BridgeHolder; it must outlive this.
    explicit Logger(DIContainer& container);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The engine-log handler: one host call, when the host can be reached.
    void Log(const std::string& condition, const std::string& stackTrace, Engine::LogType logType);

  private:
    Bridge::Host::IHost* Host();

    DIContainer* _container = nullptr;
    Bridge::Host::IHost* _host = nullptr;
    Engine::Log::Subscription _subscription;
};

}  // namespace Mirelo
