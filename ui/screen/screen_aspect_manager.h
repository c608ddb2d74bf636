// ScreenAspectManager: the one service that knows both the world-unit view of
// the main camera (against a 5.625 x 10 portrait reference view) and the
// host's device: its scale factor between pixels and layout points, its
// safe-area paddings and its store build. Layout code derives sizes from it.
//
// The camera values change only through SetCamera, the device information
// only through the host binding made by BindCallbacks. Everything here runs
// on the main thread; host values are moved there before they are stored.
#pragma once

#include <memory>

#include "core/container/di_container.h"
#include "core/container/lazy.h"
#include "core/startup/i_screen_aspect_manager.h"
#include "host_link/bridge/bridge_holder.h"
#include "host_link/bridge/client/device_info.h"
#include "platform/engine/math.h"
#include "platform/rx/disposable.h"
#include "platform/rx/reactive_property.h"

namespace Gfx {
class Camera;
class Mesh;
}  // namespace Gfx

namespace Mirelo {

class ScreenAspectManager : public IScreenAspectManager {
  public:
    using DeviceInfo = Bridge::Client::DeviceInfo;

    static constexpr float DEFAULT_SCREEN_WIDTH = 5.625f;
    static constexpr float DEFAULT_SCREEN_HEIGHT = 10.0f;
    // The density of a screen whose pixels are layout points.
    static constexpr float BASELINE_DPI = 160.0f;

    // The screen in pixels and its density (0 when unknown).
    struct Screen {
        float width = 0;
        float height = 0;
        float dpi = 0;
    };

    // The BridgeHolder is taken from `container` when BindCallbacks first runs.
    explicit ScreenAspectManager(DIContainer& container);
    ~ScreenAspectManager() override;
    ScreenAspectManager(const ScreenAspectManager&) = delete;
    ScreenAspectManager& operator=(const ScreenAspectManager&) = delete;

    // Registers the manager and its IScreenAspectManager key in `container`.
    static void Register(DIContainer& container);

    // Takes the camera's view: its size, then its aspect, then its
    // orthographic size, each pushed even when unchanged.
    void SetCamera(const Gfx::Camera& camera);

    // Replay the current value, then every push.
    Rx::ReadOnlyReactiveProperty<float> AspectDidChange() const { return _aspectRP.AsReadOnly(); }
    Rx::ReadOnlyReactiveProperty<float> OrthographicSizeDidChange() const {
        return _orthographicSizeRP.AsReadOnly();
    }
    float Aspect() const { return _aspectRP.Value(); }
    float OrthographicSize() const { return _orthographicSizeRP.Value(); }

    // All zeros until the host binding has delivered its first value.
    DeviceInfo GetDeviceInfo() const { return _deviceInfo.Value(); }
    // The current value, then each changed value.
    Rx::ReadOnlyReactiveProperty<DeviceInfo> DeviceInfoDidChange() const {
        return _deviceInfo.AsReadOnly();
    }

    // Follows the host's device information (stored on the main thread). A
    // second call replaces the first binding.
    void BindCallbacks() override;
    void UnbindCallbacks() override;

    // Visible width and height, in world units, of the camera last set.
    Engine::Vector2 CurrentCameraSize() const { return _cameraSize; }
    // The camera view measured in reference views.
    Engine::Vector2 PreferScale() const;
    // The host's factor when above 0, else the screen's DPI / 160, else 1.
    float ScaleFactor() const;
    float PixelPerUnit() const;
    // Layout points per world unit.
    float UnscaledPixelPerUnit() const;
    // Makes a world-space canvas measured in layout points match world units.
    Engine::Vector2 PerferedWorldSpaceCanvasScale() const;
    // The screen in layout points, each side truncated.
    Engine::Vector2Int UnscaledScreenSize() const;
    // A quad over the camera view at depth 15.
    std::shared_ptr<Gfx::Mesh> FullscreenMesh() const;

    // The scale factor that a device record gives on a screen of that DPI.
    static float EffectiveScaleFactor(const DeviceInfo& info, float dpi);
    // The running engine's screen: the UI's screen size, the touch input's DPI.
    static Screen CurrentScreen();

  private:
    Lazy<Bridge::BridgeHolder> _lazyBridgeHolder;
    Engine::Vector2 _cameraSize;
    Rx::ReactiveProperty<float> _orthographicSizeRP{0.0f};
    Rx::ReactiveProperty<float> _aspectRP{0.0f};
    Rx::ReactiveProperty<DeviceInfo> _deviceInfo{DeviceInfo{}};
    Rx::Disposable setDeviceInfoObservable;
};

}  // namespace Mirelo
