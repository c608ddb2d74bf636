#include "core/startup/logger.h"

#include "core/container/di_container.h"
#include "host_link/bridge/bridge_holder.h"
#include "host_link/bridge/host/i_host.h"

namespace Mirelo {

namespace {
// Set while this thread is inside a forward, so what the host call logs is
// not forwarded again.
thread_local bool forwarding = false;
}  // namespace

Logger::Logger() = default;

Logger::Logger(DIContainer& container) : _container(&container) {}

void Logger::OnEnable() {
    _subscription = Engine::Log::AddListener([this](const Engine::LogMessage& message) {
        if (!message.onMainThread) return;
        Log(message.condition, message.stackTrace, message.type);
    });
}

void Logger::OnDisable() {
    _subscription.Reset();
}

void Logger::OnDestroy() {
    _subscription.Reset();
}

void Logger::Log(const std::string& condition, const std::string& stackTrace,
                 Engine::LogType logType) {
    if (forwarding) return;
    forwarding = true;
    try {
        if (Bridge::Host::IHost* host = Host()) host->Log(logType, condition, stackTrace);
    } catch (...) {
        // Dropped: reporting it would log, and the log is what failed.
    }
    forwarding = false;
}

Bridge::Host::IHost* Logger::Host() {
    if (_host) return _host;
    DIContainer& container = _container ? *_container : DIContainer::instance();
    if (Bridge::BridgeHolder* holder = container.GetObject<Bridge::BridgeHolder>())
        _host = &holder->GetHost();
    return _host;
}

}  // namespace Mirelo
