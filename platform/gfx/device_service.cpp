/*
 * Gives a runtime its Device, either borrowed from the one that exists or made from the shared
 * default options.
 */
#include "platform/gfx/device_service.h"

#include <mutex>

namespace Gfx {

namespace {

std::mutex g_optionsMutex;
DeviceOptions g_defaultOptions;

}  // namespace

DeviceService::DeviceService(Engine::Runtime&) {
    _device = Device::TryCurrent();
    if (!_device) {
        // _owned stays null for a borrowed Device, so the defaulted destructor ends only a Device
        // made here.
        _owned = std::make_unique<Device>(DefaultOptions());
        _device = _owned.get();
    }
}

DeviceService::~DeviceService() = default;

void DeviceService::SetDefaultOptions(const DeviceOptions& options) {
    std::lock_guard lock(g_optionsMutex);
    g_defaultOptions = options;
}

DeviceOptions DeviceService::DefaultOptions() {
    std::lock_guard lock(g_optionsMutex);
    return g_defaultOptions;
}

}  // namespace Gfx
