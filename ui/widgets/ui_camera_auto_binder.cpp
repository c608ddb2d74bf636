/*
 * Looks for a main camera every frame until the canvas has one, and leaves a camera already set
 * alone.
 */
#include "ui/widgets/ui_camera_auto_binder.h"

#include "platform/gfx/scene/camera.h"

namespace Mirelo {

void UICameraAutoBinder::Update() {
    if (!_lazyCanvas) _lazyCanvas = GetComponent<UiKit::Canvas>();
    auto* canvas = _lazyCanvas.Get();
    if (!canvas || canvas->worldCamera()) return;
    if (auto* camera = Gfx::Camera::main()) canvas->SetWorldCamera(camera);
}

}  // namespace Mirelo
