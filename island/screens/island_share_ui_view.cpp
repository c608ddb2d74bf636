/*
 * Runs the photo screen over the island: it opens shortly after the model signals it, and switches
 * the island camera to capture mode for as long as it is open. A click on the capture button plays
 * the shutter sound and the flash, then takes a picture with a separate camera, has the model save
 * it and share it, and closes the screen on the reply or on an error. Both stages keep their
 * subscription in _capture, which OnDestroy disposes. Callbacks hold Engine::Ref handles and look
 * the object up again, so one that arrives after its object is gone does nothing.
 */
#include "island/screens/island_share_ui_view.h"

#include "core/audio/audio_bundle_manager.h"
#include "core/audio/game_audio_player.h"
#include "core/audio/general_audio_sets.h"
#include "core/container/di_container.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/event_store.h"
#include "foundation/rx/rx_observable.h"
#include "foundation/utility/easer/easer_helper.h"
#include "island/world/island_camera_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/gfx/scene/camera.h"
#include "platform/gfx/texture_2d.h"
#include "platform/tween/sequence_handle.h"
#include "platform/tween/tween.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "ui/screen/color_scheme.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/screen/screenshot_camera_controller.h"
#include "ui/theme/colors.h"

namespace Mirelo::IslandScene {

// Without a model nothing is wired up. A failure while working out the window scale is only
// logged, and the buttons are still connected.
void IslandShareUIView::Start() {
    IslandShareUIViewModel* model = viewModel();
    if (!model) return;
    try {
        const float screenHeight = static_cast<float>(
            model->services().GetObject<ScreenAspectManager>()->UnscaledScreenSize().y);
        const UiKit::RectTransform* window = cameraWindow.Get();
        const float windowHeight = window ? window->sizeDelta().y : 0;
        // How many times taller the screen is than the photo window: a screen of 1920 with a
        // window of 960 gives 2. TakeShot divides by this factor, so both heights must be above
        // zero; otherwise the factor keeps the value it had.
        if (windowHeight > 0 && screenHeight > 0)
            _captureCameraScaleFactor = screenHeight / windowHeight;
        else
            Engine::Log::Warning("[IslandShareUIView :] no window height; the capture sees the screen");
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[IslandShareUIView :] window scale");
    }
    auto self = Engine::Ref<IslandShareUIView>(this);
    // The delay runs on a scheduler that ignores the time scale, so the screen also opens while
    // game time is slowed or paused.
    _disposables.Add(model->ShareCameraWillShow()
                         .Delay(kOpenDelaySeconds, Rx::Scheduler::MainThreadIgnoreTimeScale())
                         .ObserveOnMainThread()
                         .Subscribe([self](const Rx::Unit&) {
                             if (IslandShareUIView* view = self.Get()) view->Open();
                         }));
    if (ZtButton* close = btnClose.Get())
        _disposables.Add(close->ThrottledClick().ObserveOnMainThread().Subscribe(
            [self](const Rx::Unit&) {
                if (IslandShareUIView* view = self.Get()) view->Close();
            }));
    if (ZtButton* capture = btnCapture.Get())
        _disposables.Add(capture->ThrottledClick().ObserveOnMainThread().Subscribe(
            [self](const Rx::Unit&) {
                if (IslandShareUIView* view = self.Get()) view->Capture();
            }));
    // The flash image stays inactive except while PlayFlash runs, so that it does not lie over the
    // screen.
    if (UiKit::Image* flash = imageFlash.Get()) flash->gameObject().SetActive(false);
    if (_flashTween.IsActive()) _flashTween.Kill(false);
    _flashTween = Tween::TweenHandle();
}

// The capture goes first, so that the end of the flash can no longer start TakeShot on a view
// being torn down. The tween is stopped next, and the base class cleans up last.
void IslandShareUIView::OnDestroy() {
    _capture.Dispose();
    if (_flashTween.IsActive()) _flashTween.Kill(false);
    UIView::OnDestroy();
}

void IslandShareUIView::Open() {
    UIView::Open();
    if (IslandCameraController* camera = islandCameraController.Get())
        camera->ToggleCaptureMode(true);
}

// Has to undo what Open did to the camera. Each way out of the screen must come through here, or
// the island camera would stay in capture mode.
void IslandShareUIView::Close() {
    UIView::Close();
    if (IslandCameraController* camera = islandCameraController.Get())
        camera->ToggleCaptureMode(false);
}

void IslandShareUIView::UpdateUI() {
    if (ZtButton* close = btnClose.Get())
        close->SetButtonColor(ColorScheme::ToColor(Colors::GetGeneralColor("white_alpha", "1000")));
}

// Deferred, so nothing moves until someone subscribes, and each subscription plays a new flash.
// With the view or the image missing it emits a unit at once, so the photo is still taken, just
// without a flash.
Rx::Observable<Rx::Unit> IslandShareUIView::PlayFlash() {
    auto self = Engine::Ref<IslandShareUIView>(this);
    return Rx::Defer([self]() -> Rx::Observable<Rx::Unit> {
        IslandShareUIView* view = self.Get();
        UiKit::Image* flash = view ? view->imageFlash.Get() : nullptr;
        if (!flash) return Rx::Return(Rx::unit);
        auto image = Engine::Ref<UiKit::Image>(flash);
        // The tween reads and writes the alpha through a handle to the image, not to the view. If
        // the image is destroyed halfway, reads give 0 and writes do nothing.
        auto alpha = [image] { return image ? image->color().a : 0.0f; };
        auto setAlpha = [image](float a) {
            if (UiKit::Image* i = image.Get()) {
                Engine::Color c = i->color();
                c.a = a;
                i->SetColor(c);
            }
        };
        // Cleared before the object is activated, otherwise the image could appear with whatever
        // alpha it was left with.
        setAlpha(0);
        flash->gameObject().SetActive(true);
        Tween::SequenceHandle sequence = Tween::Sequence();
        // Alpha goes from 0 to 1 and back to 0, each half with its own duration and easing; then
        // the object is switched off again.
        sequence.Append(Tween::To(alpha, setAlpha, 1.0f, view->flashFadeInDuration)
                            .SetEase(view->flashFadeInEase));
        sequence.Append(Tween::To(alpha, setAlpha, 0.0f, view->flashFadeOutDuration)
                            .SetEase(view->flashFadeOutEase));
        sequence.OnComplete([image] {
            if (UiKit::Image* i = image.Get()) i->gameObject().SetActive(false);
        });
        // The sequence is kept in the field as well as returned as a stream, so that OnDestroy can
        // stop it.
        Utility::Easer::EaserHelper::ReplaceTween(view->_flashTween, sequence);
        return Utility::Rx::RxObservable::FromTween(view->_flashTween);
    });
}

void IslandShareUIView::Capture() {
    IslandShareUIViewModel* model = viewModel();
    if (!model) return;
    // The sound is optional: a missing service is logged and the photo goes ahead.
    try {
        GeneralAudioSets* sounds = model->services().GetObject<AudioBundleManager>()->generalAudioSets();
        GameAudioPlayer* player = GameAudioPlayer::instance();
        if (sounds && player) player->PlaySoundEffect(sounds->Photo());
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[IslandShareUIView :] photo sound");
    }
    auto self = Engine::Ref<IslandShareUIView>(this);
    // TakeShot stores its own subscription in the same _capture from inside this callback, so from
    // then on the field stands for the save and share, no longer for the flash.
    _capture.Set(PlayFlash().ObserveOnMainThread().Subscribe([self](const Rx::Unit&) {
        if (IslandShareUIView* view = self.Get()) view->TakeShot();
    }));
}

// Needs the model, the island camera and the screenshot camera. If one is missing, or no picture
// comes back, it returns without closing, and the user can try again or leave.
void IslandShareUIView::TakeShot() {
    IslandShareUIViewModel* model = viewModel();
    IslandCameraController* island = islandCameraController.Get();
    ScreenshotCameraController* capture = screenshotCameraController.Get();
    Gfx::Camera* islandCamera = island ? island->cam() : nullptr;
    if (!model || !islandCamera || !capture) {
        Engine::Log::Warning("[IslandShareUIView :] no camera to capture with");
        return;
    }
    // A copy of the position: only the screenshot camera is moved, lowered by kCaptureOffsetY,
    // while the island camera stays where the user left it.
    Engine::Vector3 position = islandCamera->transform().position();
    position.y -= kCaptureOffsetY;
    capture->transform().SetPosition(position);
    // A smaller orthographic size shows a smaller part of the world. With a size of 6 and a factor
    // of 2 the capture uses 3, so the picture covers the height of the window, not of the whole
    // screen.
    capture->SetCameraSize(islandCamera->orthographicSize() / _captureCameraScaleFactor);
    std::shared_ptr<Gfx::Texture2D> picture =
        capture->TakeScreenshot({kPictureWidth, kPictureHeight});
    if (!picture) return;
    auto self = Engine::Ref<IslandShareUIView>(this);
    auto modelRef = Engine::Ref<IslandShareUIViewModel>(model);
    _capture.Set(model->SaveShareScreenshot(std::move(picture))
                     .ObserveOnMainThread()
                     .SelectMany([modelRef](const Rx::Unit&) -> Rx::Observable<Rx::Unit> {
                         // If the model is gone the stream ends without a unit, so neither the
                         // share nor the Close below runs.
                         IslandShareUIViewModel* m = modelRef.Get();
                         if (!m) return Rx::Empty<Rx::Unit>();
                         Events::EventStore* events = nullptr;
                         // The event store serves analytics only. A failed lookup leaves events
                         // null and must not keep the picture from being shared.
                         try {
                             events = m->services().GetObject<Events::EventStore>();
                         } catch (...) {
                         }
                         // Logged after the save succeeded and before sharing starts, so a failed
                         // save is not counted, while a share that fails later is.
                         Events::AnalyticsEventExtension::Log("component_action",
                                                              {{"type", "btn"},
                                                               {"location", "snapshot"},
                                                               {"user_action", "click"},
                                                               {"app_action", "take_shot"}},
                                                              events);
                         return m->ShareImage();
                     })
                     .Take(1)
                     .ObserveOnMainThread()
                     .Subscribe(
                         [self](const Rx::Unit&) {
                             // Take(1) ends the stream at the first reply, so the screen closes
                             // once even if the share stream emitted more.
                             if (IslandShareUIView* view = self.Get()) view->Close();
                         },
                         [self](const Rx::Error& error) {
                             // The host did answer: the camera does not stay
                             // open over a reply it could not read.
                             Engine::Log::Exception(error, "[IslandShareUIView :] share");
                             if (IslandShareUIView* view = self.Get()) view->Close();
                         }));
}

}  // namespace Mirelo::IslandScene
