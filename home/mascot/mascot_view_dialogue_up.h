// MascotViewDialogueUp: the bubble used while the mascot stands in the
// middle of the screen. It rises out of the stage root to its place while it
// grows, and on closing moves up by one unit while it shrinks.
#pragma once

#include "home/mascot/mascot_view_dialogue_generic.h"

namespace Mirelo::HomeScene {

class MascotViewDialogueUp : public MascotViewDialogueSized {
  public:
    MascotViewDialogueUp();
    explicit MascotViewDialogueUp(DIContainer& container);

    float moveDuration = 0.2f;
    Tween::Ease moveEase = Tween::Ease::Linear;

    void Open() override;
    void Close() override;

  protected:
    void ApplyTextSettings() override;
    Engine::Vector2 FittedSize(Engine::Vector2 textSize) override;
};

}  // namespace Mirelo::HomeScene
