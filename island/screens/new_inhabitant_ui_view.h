// NewInhabitantUIView: the new-resident pop-up: one card per new inhabitant
// (avatar, name, description, which building level brought it), a close
// button that shows the next card and a share button that shares the round
// avatar picture. Each card opens 0.2 s (unscaled) after the model hands it
// out; its sound and particles follow `delay` seconds later. It opens and
// closes itself and is never on a navigation stack. Main thread.
#pragma once

#include "island/screens/new_inhabitant_ui_view_model.h"
#include "platform/engine/ref.h"
#include "platform/rx/serial_disposable.h"
#include "ui/buttons/zt_button.h"
#include "ui/text/zt_text.h"
#include "ui/views/ui_view.h"

namespace UiKit {
class Image;
}

namespace Mirelo {
class ParticleSystemPlayer;
}

namespace Mirelo::IslandScene {

class IslandCameraController;

class NewInhabitantUIView : public Utility::UIView<NewInhabitantUIViewModel> {
  public:
    // Unscaled seconds from a card handed out to its showing.
    static constexpr double kCardDelaySeconds = 0.2;

    // Scene settings.
    Engine::Ref<ZtText> textTitle;
    Engine::Ref<ZtText> textName;
    Engine::Ref<ZtText> textDescription;
    Engine::Ref<ZtText> textUnlockReason;
    Engine::Ref<UiKit::Image> imageInhabitantBackground;
    Engine::Ref<UiKit::Image> imageInhabitant;
    Engine::Ref<UiKit::Image> descriptionBackground;
    Engine::Ref<UiKit::Image> descriptionHandle;
    Engine::Ref<ZtButton> btnClose;
    Engine::Ref<ZtButton> btnShare;
    Engine::Ref<ParticleSystemPlayer> particle;
    Engine::Ref<IslandCameraController> islandCameraController;
    // Game seconds from a card to its sound and particles.
    float delay = 0.15f;

    void Start() override;
    void OnDestroy() override;
    void UpdateUI() override;

    void SetCharacter(const NewInhabitantUIViewModel::Card& card);
    void RleaseData();

    // What the buttons do (throttled in Start).
    void OnCloseClicked();
    void OnShareClicked();

  private:
    Rx::SerialDisposable _playParticleAnimationDisposable;
    Rx::SerialDisposable _share;
};

}  // namespace Mirelo::IslandScene
