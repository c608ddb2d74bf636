// The gfx Device as per-runtime state: Runtime::Current().Service<DeviceService>()
// gives the Device of the running engine, made on first use (on the main
// thread) with the options set by SetDefaultOptions, or the Device that
// already exists (then not owned, and left alone when the runtime ends).
// Main thread only.
#pragma once

#include <memory>

#include "platform/gfx/device.h"

namespace Engine {
class Runtime;
}

namespace Gfx {

class DeviceService {
  public:
    explicit DeviceService(Engine::Runtime& runtime);
    ~DeviceService();

    Device& device() { return *_device; }

    // Options for Devices that later services make; e.g. the screen size.
    static void SetDefaultOptions(const DeviceOptions& options);
    static DeviceOptions DefaultOptions();

  private:
    std::unique_ptr<Device> _owned;
    Device* _device;
};

}  // namespace Gfx
