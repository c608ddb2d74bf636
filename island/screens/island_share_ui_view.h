// IslandShareUIView: the island snapshot camera: a viewfinder window over
// the island, a capture button and a close button. While open the island
// camera is in capture mode. A capture plays the photo sound and a flash,
// renders what the window frames (1029 x 978) with the capture camera, saves
// it as the JPEG share file and hands it to the host's share sheet; the view
// closes when the host answers (also with a reply it cannot read). It opens 0.2 s (unscaled) after its model
// asks and is never on a navigation stack. Main thread.
#pragma once

#include "island/screens/island_share_ui_view_model.h"
#include "platform/engine/ref.h"
#include "platform/rx/serial_disposable.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_handle.h"
#include "ui/buttons/zt_button.h"
#include "ui/views/ui_view.h"

namespace UiKit {
class Image;
class RectTransform;
}  // namespace UiKit

namespace Mirelo {
class ScreenshotCameraController;
}

namespace Mirelo::IslandScene {

class IslandCameraController;

class IslandShareUIView : public Utility::UIView<IslandShareUIViewModel> {
  public:
    static constexpr double kOpenDelaySeconds = 0.2;
    static constexpr int kPictureWidth = 1029;
    static constexpr int kPictureHeight = 978;
    // World units the capture camera sits below the island camera.
    static constexpr float kCaptureOffsetY = 0.06f;

    // Scene settings.
    Engine::Ref<IslandCameraController> islandCameraController;
    Engine::Ref<ScreenshotCameraController> screenshotCameraController;
    Engine::Ref<ZtButton> btnClose;
    Engine::Ref<ZtButton> btnCapture;
    Engine::Ref<UiKit::Image> imageFlash;
    float flashFadeInDuration = 0.2f;
    float flashFadeOutDuration = 0.2f;
    Tween::Ease flashFadeInEase = Tween::Ease::OutQuart;
    Tween::Ease flashFadeOutEase = Tween::Ease::InQuart;
    Engine::Ref<UiKit::RectTransform> cameraWindow;

    void Start() override;
    void OnDestroy() override;
    void UpdateUI() override;
    void Open() override;
    void Close() override;

    // What the capture button does (throttled in Start).
    void Capture();
    // The flash; one unit when it has faded out.
    Rx::Observable<Rx::Unit> PlayFlash();

    float captureCameraScaleFactor() const { return _captureCameraScaleFactor; }

  private:
    void TakeShot();

    float _captureCameraScaleFactor = 1;
    Tween::TweenHandle _flashTween;
    Rx::SerialDisposable _capture;
};

}  // namespace Mirelo::IslandScene
