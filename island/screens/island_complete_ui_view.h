// IslandCompleteUIView: the pop-up of a finished island: its saved picture,
// its conclusion and today's date on a card, a share button that renders the
// card (1125 x 1572 JPEG) for the host's share sheet, and the backdrop that
// closes it. Shown once per island: showing it marks the island completed.
//
// TryShowIslandCompletedUIView is cold: each subscription checks and shows;
// its observer hears once when the pop-up is over (popped or covered), at
// once when the island had its pop-up already or cannot show one (no
// placeholder picture: nothing is marked then). Main thread.
#pragma once

#include <memory>
#include <optional>

#include "island/screens/island_complete_ui_view_model.h"
#include "platform/engine/ref.h"
#include "platform/rx/observer.h"
#include "platform/rx/serial_disposable.h"
#include "ui/buttons/zt_button.h"
#include "ui/navigation/stack_element_ref.h"
#include "ui/text/zt_text.h"
#include "ui/views/ui_view.h"

namespace UiKit {
class Image;
}

namespace Mirelo {
class ResponsiveDialogScaler;
class ScreenshotCameraController;
}  // namespace Mirelo

namespace Mirelo::IslandScene {

class ShareView;

class IslandCompleteUIView : public Utility::UIView<IslandCompleteUIViewModel> {
  public:
    static constexpr int kPictureSize = 825;
    static constexpr int kShareWidth = 1125;
    static constexpr int kShareHeight = 1572;

    using Element = Navigation::StackElementRef<Navigation::IStackElement>;

    // Scene settings.
    Engine::Ref<UiKit::Image> imageBackground;
    Engine::Ref<ZtButton> btnBackground;
    Engine::Ref<UiKit::Image> imageScreenshot;
    Engine::Ref<ZtText> textTitle;
    Engine::Ref<ZtText> textDescription;
    Engine::Ref<ZtText> textDate;
    Engine::Ref<ZtButton> btnShare;
    Engine::Ref<ResponsiveDialogScaler> responsiveDialogScaler;
    Engine::Ref<ScreenshotCameraController> screenshotCameraController;
    Engine::Ref<ShareView> shareView;

    // The pop-up is asked for and not yet over.
    bool isShowing = false;

    Rx::Observable<Rx::Unit> TryShowIslandCompletedUIView(Element islandUIView);

    void Start() override;
    void OnDestroy() override;
    void UpdateUI() override;
    void BecomeFocusedElement() override;
    void ResignFocus(bool isPopped) override;

    // What the buttons do (throttled in Start).
    void OnShareClicked();
    void OnBackgroundClicked();

  private:
    void Show(const IslandScreenShot& screenshot, const Rx::Observer<Rx::Unit>& subscriber);
    void Signal();
    std::shared_ptr<Gfx::Sprite> BuildPicture(const IslandScreenShot& screenshot);

    Element _islandUIView;
    std::optional<Rx::Observer<Rx::Unit>> _subscriber;
    Rx::SerialDisposable _screenshot;
    Rx::SerialDisposable _share;
};

}  // namespace Mirelo::IslandScene
