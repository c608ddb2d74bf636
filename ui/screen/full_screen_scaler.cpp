/*
 * Scales its object to the camera's size relative to the default screen. Start subscribes to
 * aspect and orthographic size changes, and either one leads to UpdateScale, which reads the
 * camera size afresh and ignores the value delivered.
 */
#include "ui/screen/full_screen_scaler.h"

#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/rx/add_to.h"

namespace Mirelo {

void FullScreenScaler::Start() {
    _renderer = GetComponent<Gfx::SpriteRenderer>();
    ScreenAspectManager* screen = _lazyScreenAspectManager.Value();
    if (!screen) {
        Engine::Log::Error("[FullScreenScaler] no screen metrics; " + DebugName() +
                           " keeps its scale");
        return;
    }
    auto update = [this](float) { UpdateScale(); };
    // The callback captures a bare this, so AddTo ties both subscriptions to the component's life.
    Rx::AddTo(screen->AspectDidChange().ObserveOnMainThread().Subscribe(update), *this);
    Rx::AddTo(screen->OrthographicSizeDidChange().ObserveOnMainThread().Subscribe(update), *this);
}

void FullScreenScaler::UpdateScale() {
    if (Gfx::SpriteRenderer* renderer = _renderer.Get())
        renderer->transform().SetLocalScale({1, 1, 1});
    ScreenAspectManager* screen = _lazyScreenAspectManager.Value();
    if (!screen) return;
    const Engine::Vector2 camera = screen->CurrentCameraSize();
    // A camera 1.2 times the default width and 1.5 times the default height gives 1.2 on both axes
    // for FitWidth, 1.5 for FitHeight, and 1.2 by 1.5, a distorted picture, for FitWidthAndHeight.
    const float px = camera.x / ScreenAspectManager::DEFAULT_SCREEN_WIDTH;
    const float py = camera.y / ScreenAspectManager::DEFAULT_SCREEN_HEIGHT;
    switch (_fullScreenType) {
        case FullScreenType::FitWidth:
            transform().SetLocalScale({px, px, 1});
            break;
        case FullScreenType::FitHeight:
            transform().SetLocalScale({py, py, 1});
            break;
        case FullScreenType::FitWidthAndHeight:
            transform().SetLocalScale({px, py, 1});
            break;
        case FullScreenType::None:
            break;
    }
}

}  // namespace Mirelo
