// MascotViewDialogueDown: the bubble used while the mascot sits at the
// bottom of the screen. It opens in place, growing wider first and taller
// over a longer time, and closes by shrinking to nothing.
#pragma once

#include "home/mascot/mascot_view_dialogue_generic.h"

namespace Mirelo::HomeScene {

class MascotViewDialogueDown : public MascotViewDialogueSized {
  public:
    MascotViewDialogueDown();
    explicit MascotViewDialogueDown(DIContainer& container);

    void Open() override;
    void Close() override;

  protected:
    void ApplyTextSettings() override;
    Engine::Vector2 FittedSize(Engine::Vector2 textSize) override;
};

}  // namespace Mirelo::HomeScene
