/*
 * Holds the camera view and the latest host device record, and derives layout sizes from them on
 * request. SetCamera feeds the camera side, while BindCallbacks brings host records over to the
 * main thread. The pixel and scale getters read the running screen on each call and cache nothing,
 * so their results can change without any stream pushing a value.
 */
#include "ui/screen/screen_aspect_manager.h"

#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/gfx/device.h"
#include "platform/gfx/device_service.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene/camera.h"
#include "platform/input/touch.h"
#include "platform/uikit/ui_system.h"

namespace Mirelo {

namespace {
constexpr const char* kPrefix = "[ScreenAspectManager] ";
}  // namespace

// The lambda keeps a reference to the container, which must therefore still exist at the first
// lookup.
ScreenAspectManager::ScreenAspectManager(DIContainer& container)
    : _lazyBridgeHolder([&container] { return container.GetObject<Bridge::BridgeHolder>(); }) {}

ScreenAspectManager::~ScreenAspectManager() {
    // The host callback captures this, so it has to be cut off before the members are destroyed.
    setDeviceInfoObservable.Dispose();
}

void ScreenAspectManager::Register(DIContainer& container) {
    container.Register<ScreenAspectManager>(
        [&container] { return std::make_shared<ScreenAspectManager>(container); });
    // The same instance under its interface; the container owns it once.
    container.Register<IScreenAspectManager>([&container] {
        // Built on an empty owner, this pointer does not count as a reference: holding it does not
        // keep the manager alive.
        return std::shared_ptr<IScreenAspectManager>(std::shared_ptr<void>(),
                                                     container.GetObject<ScreenAspectManager>());
    });
}

void ScreenAspectManager::SetCamera(const Gfx::Camera& camera) {
    const float size = camera.orthographicSize();
    const float aspect = camera.aspect();
    // Orthographic size is half the view's height, so size 5 at aspect 0.75 gives 7.5 x 10. It is
    // stored before the pushes so that subscribers read the new view; a direct aspect subscriber
    // still sees the previous OrthographicSize().
    _cameraSize = {2 * size * aspect, 2 * size};
    _aspectRP.SetValueAndForceNotify(aspect);
    _orthographicSizeRP.SetValueAndForceNotify(size);
}

void ScreenAspectManager::BindCallbacks() {
    // Dropping the old binding first prevents two subscriptions from writing the same record. It
    // also means that a failed bind leaves the manager unbound.
    UnbindCallbacks();
    Bridge::BridgeHolder* holder = _lazyBridgeHolder.Value();
    if (!holder) {
        Engine::Log::Error(std::string(kPrefix) +
                           "no host bridge; device information keeps its current value");
        return;
    }
    setDeviceInfoObservable =
        holder->GetClient().SetDeviceInfoEvent().ObserveOnMainThread().Subscribe(
            [this](const DeviceInfo& info) { _deviceInfo.SetValue(info); });
}

void ScreenAspectManager::UnbindCallbacks() {
    setDeviceInfoObservable.Dispose();
    setDeviceInfoObservable = Rx::Disposable();
}

Engine::Vector2 ScreenAspectManager::PreferScale() const {
    return {_cameraSize.x / DEFAULT_SCREEN_WIDTH, _cameraSize.y / DEFAULT_SCREEN_HEIGHT};
}

// A host value of 0 at 480 DPI gives 480 / 160 = 3. NaN fails the comparison and infinity the
// finite check. Zero and negative values must not get through, because callers divide by the
// result.
float ScreenAspectManager::EffectiveScaleFactor(const DeviceInfo& info, float dpi) {
    if (info.scaleFactor > 0 && std::isfinite(info.scaleFactor)) return info.scaleFactor;
    // Without a usable host value the screen density stands in; a screen that
    // does not know its density counts as one pixel per layout point.
    if (dpi > 0 && std::isfinite(dpi)) return dpi / BASELINE_DPI;
    return 1.0f;
}

float ScreenAspectManager::ScaleFactor() const {
    return EffectiveScaleFactor(_deviceInfo.Value(), CurrentScreen().dpi);
}

float ScreenAspectManager::PixelPerUnit() const {
    return CurrentScreen().height / DEFAULT_SCREEN_HEIGHT;
}

float ScreenAspectManager::UnscaledPixelPerUnit() const {
    return PixelPerUnit() / ScaleFactor();
}

// With 2340 pixels of height and a factor of 3 there are 234 pixels and 78 layout points per world
// unit, so the scale is 1 / 78, about 0.0128.
Engine::Vector2 ScreenAspectManager::PerferedWorldSpaceCanvasScale() const {
    const float perUnit = UnscaledPixelPerUnit();
    return {1 / perUnit, 1 / perUnit};
}

Engine::Vector2Int ScreenAspectManager::UnscaledScreenSize() const {
    const Screen screen = CurrentScreen();
    const float scale = ScaleFactor();
    // At a factor of 2.75, 1080 pixels give 392.7 points, stored as 392.
    return {static_cast<int>(screen.width / scale), static_cast<int>(screen.height / scale)};
}

// The mesh is a snapshot of the view; a later SetCamera does not resize it.
std::shared_ptr<Gfx::Mesh> ScreenAspectManager::FullscreenMesh() const {
    const float w = _cameraSize.x;
    const float h = _cameraSize.y;
    auto mesh = std::make_shared<Gfx::Mesh>("FullscreenMesh");
    mesh->SetVertices(
        {{-w / 2, -h / 2, 15}, {-w / 2, h / 2, 15}, {w / 2, -h / 2, 15}, {w / 2, h / 2, 15}});
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    mesh->SetTriangles({0, 1, 2, 2, 3, 1});
    return mesh;
}

// The size comes from the UI system, else the graphics device, else the default device options, so
// there is an answer even with no engine running. Without a runtime or touch service the DPI stays
// 0, which EffectiveScaleFactor treats as unknown.
ScreenAspectManager::Screen ScreenAspectManager::CurrentScreen() {
    Screen screen;
    Engine::Vector2 size;
    if (UiKit::UiSystem* ui = UiKit::UiSystem::TryCurrent()) {
        size = ui->screenSize();
    } else if (Gfx::Device* device = Gfx::Device::TryCurrent()) {
        size = {float(device->screenWidth()), float(device->screenHeight())};
    } else {
        const Gfx::DeviceOptions options = Gfx::DeviceService::DefaultOptions();
        size = {float(options.screenWidth), float(options.screenHeight)};
    }
    screen.width = size.x;
    screen.height = size.y;
    if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent())
        if (Input::Touch* touch = runtime->FindService<Input::Touch>())
            screen.dpi = touch->screen().dpi;
    return screen;
}

}  // namespace Mirelo
