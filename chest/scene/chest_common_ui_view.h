// ChestCommonUIView: the chest scene's dimmed backdrop, behind every chest
// screen. It fades its canvas group in and out (its own tween animator),
// reports taps on the dim button to its view model and carries the scene's
// music player.
#pragma once

#include <memory>

#include "chest/scene/chest_common_ui_view_model.h"
#include "platform/engine/ref.h"
#include "ui/views/tavrin_ui_view.h"

namespace UiKit {
class CanvasGroup;
}

namespace Mirelo {
class ZtButton;
}

namespace Mirelo::ChestScene {

class ChestMusicPlayer;

class ChestCommonUIView : public Tavrinex::Navigation::TavrinUIView<ChestCommonUIViewModel> {
  public:
    // Taps on the dim button count once per this many seconds.
    static constexpr double kDimThrottleSeconds = 0.55;
    static constexpr float kOpenSeconds = 0.35f;
    static constexpr float kOpenDelay = 0.15f;
    static constexpr float kCloseSeconds = 0.25f;
    static constexpr float kCloseDelay = 0.05f;

    // Set when the scene is built.
    Engine::Ref<ZtButton> btnDimView;
    Engine::Ref<UiKit::CanvasGroup> canvasGroup;
    Engine::Ref<ChestMusicPlayer> chestMusicPlayer;

    Tavrinex::Navigation::AnimatorRef GetAnimator() override;
    Rx::Observable<int> Open(bool needAnimation) override;
    Rx::Observable<int> Close(bool needAnimation) override;
    void UpdateUI() override;

    void Start() override;

  private:
    void SetAlpha(float alpha);
};

}  // namespace Mirelo::ChestScene
